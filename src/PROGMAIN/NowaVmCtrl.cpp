#include "NowaVmCtrl.h"

#include "FeeDocument.h"
#include "utils/ptr/Pattern.h"
#include "NOMARIS/PlatformNM.h"
#include "NOMARIS/Podmiot.h"
#include "NowaVmModel.h"
#include "T_NowaVmFRM.h"
#include "components/NumEdit.h"
#include "TmsgGetNumOplat.h"
#include "core/Files.h"
#include "data/Field.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/Label.h"

#include <exception>

std::function<nms::Podmiot()> NowaVmCtrl::selectPayer = [] { return nms::selectKind('N', true); };
std::function<NowaVmCtrl::QueueSettings()> NowaVmCtrl::queueSettings = [] { return QueueSettings(); };

NowaVmCtrl::NowaVmCtrl(bool reducedEdition)
    : reduced_(reducedEdition), form_(std::make_unique<T_NowaVmFRM>()), model_(std::make_unique<NowaVmModel>())
{
    form_->m_RodzajDS.SetDataSet(&model_->getKinds());
    form_->m_ZapiszBB->OnClick = [this](ui::Component* s) { onSave(s); };
    form_->btWybOsobe->OnClick = [this](ui::Component* s) { onChoosePayer(s); };
    form_->btZapiszWielokrotnie->OnClick = [this](ui::Component* s) { onSaveMany(s); };
    form_->btWybOsobe->SetEnabled(true);
    form_->SetCaption("Rejestrowanie nowej opłaty");
}

NowaVmCtrl::~NowaVmCtrl()
{
    // The form's lookup points at the model's kinds: the form goes first.
    form_.reset();
}

void NowaVmCtrl::run()
{
    data_ = dataDok_ = core::Date();
    prepare();
    form_->ShowModal();
}

void NowaVmCtrl::prepare()
{
    T_NowaVmFRM& f = *form_;
    NowaVmModel::defineFee(f.m_OplataCD);
    f.m_OplataCD.Append();
    f.m_OplataCD.FieldByName("DOKUMENT").SetAsString("K");
    f.m_DataDTP->SetDate(data_);
    f.m_DataDokDTP->SetDate(dataDok_);
    f.lbOperator->SetCaption("Operator: " + mng::ManagerDB::instance().getUser().getName());
    f.m_OplataCD.FieldByName("ZWROT").SetAsInteger(0);
}

bool NowaVmCtrl::takeValues()
{
    T_NowaVmFRM& f = *form_;
    if (!f.checkAmounts()) return false;
    data::DataSet& fee = f.m_OplataCD;
    if (fee.State() == data::DataSetState::dsBrowse) fee.Edit();
    data_ = f.m_DataDTP->Date();
    dataDok_ = f.m_DataDokDTP->Date();
    fee.FieldByName("DATA").SetAsDateTime(data_);
    fee.FieldByName("DATA_DOK").SetAsDateTime(dataDok_);
    fee.FieldByName("STAWKA").SetAsCurrency(T_NowaVmFRM::amountOf(*f.m_StawkaNE));
    fee.FieldByName("PODSTAWA").SetAsCurrency(T_NowaVmFRM::amountOf(*f.m_PodstawaNE));
    fee.FieldByName("NAL_STAWKA").SetAsCurrency(T_NowaVmFRM::amountOf(*f.m_NalNE));
    fee.FieldByName("KWOTA").SetAsCurrency(T_NowaVmFRM::amountOf(*f.m_KwotaNE));
    fee.FieldByName("ODSETKI").SetAsCurrency(T_NowaVmFRM::amountOf(*f.m_OdsNE));
    const mng::User user = mng::ManagerDB::instance().getUser();
    fee.FieldByName("OPERATOR").SetAsString(user.getName());
    fee.FieldByName("ID_OPERATOR").SetAsInteger(user.getID());
    const bool kind = f.locateKind();
    fee.FieldByName("NAZ_OPLATY")
        .SetAsString(kind ? f.m_RodzajDS.GetDataSet()->FieldByName("NAZ_OPLATY").AsString() : std::string());
    return true;
}

// The row is stored before anything leaves the program: the queue record and the
// printout carry the numbers that were stored, and a failed insert makes neither.
bool NowaVmCtrl::save()
{
    T_NowaVmFRM& f = *form_;
    if (!takeValues()) return false;
    if (!f.validate()) return false;
    data::DataSet& fee = f.m_OplataCD;
    const bool autoSettled = f.locateKind() && f.m_RodzajDS.GetDataSet()->FieldByName("ROZLICZ").AsInteger() == 1;
    if (autoSettled)
        fee.FieldByName("ID_ROZL").SetAsInteger(1);
    else
        fee.FieldByName("ID_ROZL").Clear();
    const int lp = model_->newLp();
    const int number = model_->newNumber();
    fee.FieldByName("LP").SetAsInteger(lp);
    fee.FieldByName("NUMER_GEN").SetAsInteger(number);
    model_->insert(fee);
    lp_ = lp;
    number_ = number;
    f.lbOstatnia->SetCaption("Ostatnia opłata otrzymała numer " + std::to_string(lp) + " (nr.op.: " +
                             std::to_string(number) + ")");
    if (reduced_) writeCashQueue();
    if (fee.FieldByName("ZWROT").AsInteger() == 1)
        printDocument("ZWROT.RTF", "Wydrukować wniosek o zwrot opłaty ?");
    else
        printDocument("OPLATA.RTF", "Wydrukować potwierdzenie opłaty  ?");
    return true;
}

void NowaVmCtrl::saveMany()
{
    TmsgGetNumOplat dialog(form_.get());
    dialog.ShowModal();
    const int count = dialog.count;
    if (!takeValues() || !form_->validate()) return;
    int failed = 0;
    std::string firstError;
    for (int i = 0; i < count; ++i) {
        try {
            if (!save()) ++failed;
        } catch (const std::exception& e) {
            if (failed++ == 0) firstError = e.what();
        } catch (...) {
            if (failed++ == 0) firstError = "Nieznany błąd";
        }
    }
    if (failed > 0) {
        std::string text = "Nie zapisano " + std::to_string(failed) + " z " + std::to_string(count) + " opłat.";
        if (!firstError.empty()) text += "\nPierwszy błąd: " + firstError;
        mng::showError(text, "Błąd");
    }
}

void NowaVmCtrl::choosePayer()
{
    T_NowaVmFRM& f = *form_;
    nms::Podmiot p = selectPayer();
    data::DataSet& fee = f.m_OplataCD;
    if (fee.State() == data::DataSetState::dsBrowse) fee.Edit();
    if (p.isDefined()) {
        fee.FieldByName("ID_OSOBY").SetAsInteger(p.getOsobaId().getValue());
        fee.FieldByName("ID_ADRESU").SetAsInteger(p.getAdresId().getValue());
        fee.FieldByName("NAZWA").SetAsString(p.getNazwa());
        fee.FieldByName("ADRES").SetAsString(p.getAdresText(false));
        f.m_NazwiskoTE->SetEnabled(false);
        f.m_AdresTE->SetEnabled(false);
    } else {
        f.m_NazwiskoTE->SetEnabled(true);
        f.m_AdresTE->SetEnabled(true);
        for (const char* n : {"ID_OSOBY", "ID_ADRESU", "NAZWA", "ADRES"}) fee.FieldByName(n).Clear();
        f.SetActiveControl(f.m_NazwiskoTE);
    }
}

ptr::Pattern& NowaVmCtrl::pattern()
{
    static ptr::Pattern p;  // made at the first printout, kept for the program's run
    return p;
}

ptr::Pattern& NowaVmCtrl::buildMacros()
{
    FeeDocument::buildMacros(pattern(), form_->m_OplataCD);
    return pattern();
}

bool NowaVmCtrl::printDocument(const std::string& templateName, const std::string& question)
{
    return FeeDocument::offer(pattern(), templateName, question, form_->m_OplataCD);
}

void NowaVmCtrl::writeCashQueue()
{
    const QueueSettings qs = queueSettings();
    data::DataSet& fee = form_->m_OplataCD;
    if (!qs.on || fee.FieldByName("DOKUMENT").AsString() != "K") return;
    const std::string file = qs.folder + "KOLEJKA.DBF";
    if (!core::FileExists(file)) {
        mng::showWarning("Nie znaleziono pliku " + file, "UWAGA !");
        return;
    }
    std::string kod;
    if (form_->locateKind()) kod = form_->m_RodzajDS.GetDataSet()->FieldByName("KODKASY").AsString();
    try {
        NowaVmModel::appendCashQueue(
            file, NowaVmModel::queueRecord(fee, kod, T_NowaVmFRM::amountOf(*form_->m_KwotaNE).toDouble()));
    } catch (const std::exception& e) {
        // The fee is stored: the operator learns that the cash desk did not get it.
        mng::showError("Opłata nr " + std::to_string(lp_) + " została zapisana, ale nie trafiła do kolejki kasy:\n" +
                           e.what(),
                       "Błąd");
    }
}

void NowaVmCtrl::onSave(ui::Component*) { save(); }
void NowaVmCtrl::onSaveMany(ui::Component*) { saveMany(); }
void NowaVmCtrl::onChoosePayer(ui::Component*) { choosePayer(); }
