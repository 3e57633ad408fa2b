#include "T_fmBaseZest.h"

#include "DBFILTER/DBLookupFilter.h"
#include "TPARAMS.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/IniFile.h"
#include "data/ClientDataSet.h"
#include "manager/db/StreamDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "print/PrinterSetupDialog.h"
#include "ui/DateTimePicker.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Menu.h"

VELMORA_FORM(T_fmBaseZest);

namespace {
const char* kZestSection = "FRMSETTINGS";
const char* kZestKey = "LSTRODZ";
}  // namespace

T_fmBaseZest::T_fmBaseZest(ui::Component* owner)
    : T_FEDITEXT(owner), dsRodzaje("dsRodzaje")
{
    ui::FormBinder b;
    b.member(Label1, "Label1")
        .member(edDataOD, "edDataOD")
        .member(edDataDO, "edDataDO")
        .member(lfRodzaje, "lfRodzaje")
        .member(pmZestawienie, "pmZestawienie")
        .member(pmiPodglad, "pmiPodglad")
        .member(pmiDrukowanie, "pmiDrukowanie")
        .member(pmiUstawieniaDrukarki, "pmiUstawieniaDrukarki")
        .source("dsRodzaje", &dsRodzaje)
        .handler("FormShow", this, &T_fmBaseZest::FormShow)
        .handler("FormKeyPress", this, &T_fmBaseZest::FormKeyPress)
        .handler("pmiPodgladClick", this, &T_fmBaseZest::pmiPodgladClick)
        .handler("pmiDrukowanieClick", this, &T_fmBaseZest::pmiDrukowanieClick)
        .handler("pmiUstawieniaDrukarkiClick", this, &T_fmBaseZest::pmiUstawieniaDrukarkiClick);
    ui::LoadForm(*this, velmora_forms::T_fmBaseZest, b);
    setViewOnly(true);
}

T_fmBaseZest::~T_fmBaseZest()
{
    dsRodzaje.SetDataSet(nullptr);
}

void T_fmBaseZest::print(bool) {}

std::string T_fmBaseZest::settingsFile() { return Parametry().fileName(); }

void T_fmBaseZest::FormShow(ui::Component*)
{
    if (!rodzaje_)
        rodzaje_ = std::make_unique<mng::StreamDB>();
    rodzaje_->openSQL("SELECT ID_OPLATY, NAZ_OPLATY NAZWA FROM  VM_SLOW");
    dsRodzaje.SetDataSet(&rodzaje_->dataSet());
    const core::TDateTime today = core::Date();
    edDataOD->SetDate(today);
    edDataDO->SetDate(today);
    loadKinds(*lfRodzaje, kZestKey);
}

bool T_fmBaseZest::canClose()
{
    saveKinds(*lfRodzaje, kZestKey);
    dsRodzaje.SetDataSet(nullptr);
    if (rodzaje_ && rodzaje_->isActive())
        rodzaje_->close();
    return true;
}

void T_fmBaseZest::FormKeyPress(ui::Component*, char32_t& key)
{
    if (key == U'\r') {
        key = 0;
        SelectNext(ActiveControl(), true, true);
    } else if (key == 27) {
        key = 0;
        Close();
    }
}

std::string T_fmBaseZest::kindCondition()
{
    if (lfRodzaje->GetSelected() == lfRodzaje->GetItemsCount())
        return {};
    return lfRodzaje->GetStringList();
}

std::string T_fmBaseZest::periodCondition() const
{
    const char* f = "mm'/'dd'/'yyyy";
    return "(DATA >= '" + core::FormatDateTime(f, edDataOD->Date()) + "' AND DATA <= '" +
           core::FormatDateTime(f, edDataDO->Date()) + "')";
}

bool T_fmBaseZest::checkKinds()
{
    if (lfRodzaje->GetSelected() > 0)
        return true;
    mng::showWarning("Nie wybrano rodzajów opłat do zestawienia", "Brak danych");
    return false;
}

void T_fmBaseZest::saveKinds(TDBListFilter& list, const std::string& key)
{
    std::string value = ".";
    for (int i = 0; i < list.GetItemsCount(); ++i)
        if (list.GetCheckedItem(i)) {
            value += std::to_string(i);
            value += '.';
        }
    core::IniFile(settingsFile()).writeString(kZestSection, key, value);
}

void T_fmBaseZest::loadKinds(TDBListFilter& list, const std::string& key)
{
    const std::string value = core::IniFile(settingsFile()).readString(kZestSection, key, "");
    for (int i = 0; i < list.GetItemsCount(); ++i) {
        std::string mark(1, '.');
        mark += std::to_string(i);
        mark += '.';
        list.SetCheckedItem(i, value.find(mark) != std::string::npos);
    }
}

void T_fmBaseZest::pmiPodgladClick(ui::Component*) { print(false); }

void T_fmBaseZest::pmiDrukowanieClick(ui::Component*) { print(true); }

void T_fmBaseZest::pmiUstawieniaDrukarkiClick(ui::Component*)
{
    prn::PrinterSetupDialog dialog;
    dialog.Execute();
}
