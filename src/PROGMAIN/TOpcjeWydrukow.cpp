#include "TOpcjeWydrukow.h"

#include "TPARAMS.h"
#include "TRP_Dziennik.h"
#include "TRP_WgGrup.h"
#include "TRP_WykazOS.h"
#include "TRP_WykazRO.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"

VELMORA_FORM(TOpcjeWydrukow);

TOpcjeWydrukow::TOpcjeWydrukow(ui::Component* owner, bool reducedEdition)
    : T_FEDITONE(owner),
      reduced_(reducedEdition),
      wykazOS_(std::make_unique<TRP_WykazOS>()),
      wykazRO_(std::make_unique<TRP_WykazRO>()),
      wgGrup_(std::make_unique<TRP_WgGrup>()),
      dziennik_(std::make_unique<TRP_Dziennik>())
{
    ui::FormBinder b;
    b.member(gbZestawienie, "gbZestawienie")
        .member(rbWykaz, "rbWykaz")
        .member(rbRWykaz, "rbRWykaz")
        .member(rbWgRodzajow, "rbWgRodzajow")
        .member(rbDziennik, "rbDziennik")
        .member(rgParametry, "rgParametry")
        .member(btPodglad, "btPodglad")
        .member(btWydruk, "btWydruk")
        .handler("FormActivate", this, &TOpcjeWydrukow::FormActivate)
        .handler("rbWykazClick", this, &TOpcjeWydrukow::rbWykazClick)
        .handler("btPodgladClick", this, &TOpcjeWydrukow::btPodgladClick)
        .handler("btWydrukClick", this, &TOpcjeWydrukow::btWydrukClick);
    ui::LoadForm(*this, velmora_forms::TOpcjeWydrukow, b);
    setViewOnly(true);
}

TOpcjeWydrukow::~TOpcjeWydrukow() = default;

void TOpcjeWydrukow::setData(data::DataSet* rows)
{
    for (T_ReportForm* r : {static_cast<T_ReportForm*>(wykazOS_.get()), static_cast<T_ReportForm*>(wykazRO_.get()),
                            static_cast<T_ReportForm*>(wgGrup_.get()), static_cast<T_ReportForm*>(dziennik_.get())})
        r->setData(rows);
}

void TOpcjeWydrukow::FormActivate(ui::Component*)
{
    rbWykaz->SetChecked(true);
    for (ui::RadioButton* rb : {rbRWykaz, rbWgRodzajow, rbDziennik})
        rb->SetChecked(false);
    rgParametry->SetItemIndex(0);
    rbWykazClick(rbWykaz);
    Parametry().read();
}

void TOpcjeWydrukow::rbWykazClick(ui::Component*)
{
    rgParametry->SetVisible(rbWykaz->Checked() || rbDziennik->Checked());
}

T_ReportForm* TOpcjeWydrukow::prepareChosen()
{
    const bool numerGen = Parametry().DrukNumeruOperatora;
    const std::string field = numerGen ? "NUMER_GEN" : "LP";
    const std::string caption = numerGen ? "Nr opł." : "ID opł.";
    const bool summaryOnly = rgParametry->ItemIndex() == 1;
    const std::string line = "\n\r " + description_;
    if (rbWykaz->Checked()) {
        wykazOS_->setNumberColumn(field, caption);
        wykazOS_->setSummaryOnly(summaryOnly);
        if (reduced_)
            wykazOS_->setTitle("WYKAZ VELMORA" + line);
        return wykazOS_.get();
    }
    if (rbRWykaz->Checked()) {
        wykazRO_->setNumberColumn(field, caption);
        return wykazRO_.get();
    }
    if (rbWgRodzajow->Checked()) {
        if (reduced_)
            wgGrup_->setTitle("ZESTAWIENIE WG RODZAJU OPŁATY" + line);
        return wgGrup_.get();
    }
    if (rbDziennik->Checked()) {
        dziennik_->setNumberColumn(field, caption);
        dziennik_->setSummaryOnly(summaryOnly);
        if (reduced_)
            dziennik_->setTitle("DZIENNIK OBROTÓW VELMORA" + line);
        return dziennik_.get();
    }
    return nullptr;
}

void TOpcjeWydrukow::btPodgladClick(ui::Component*)
{
    if (T_ReportForm* r = prepareChosen())
        r->preview();
}

void TOpcjeWydrukow::btWydrukClick(ui::Component*)
{
    if (T_ReportForm* r = prepareChosen())
        r->print();
}
