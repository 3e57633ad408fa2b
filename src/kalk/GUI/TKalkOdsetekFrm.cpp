/*
 * Turns the dates, amount and rounding on the frame into an interest result. A changed date or
 * rounding, Enter in the amount, the button and newly set rates lead to przelicz, which runs
 * oblicz over the controls and writes the outcome back through pokazWynik. Dates and amount are
 * kept in the controls, rates and rounding in kalk_. The variant with a selector moves the rate
 * module to the chosen table, reads its rates and passes them to setStopyProc. With zamykanie set,
 * the keyboard can also close the hosting window.
 */
#include "kalk/GUI/TKalkOdsetekFrm.h"

#include <string>
#include <vector>

#include "kalk/TStopyProcDM.h"
#include "components/NumEdit.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Splitter.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Form.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Button.h"

VELMORA_FORM(TKalkOdsetekFrm);
VELMORA_FORM(TKalkOdsetekExt);

namespace kalk {

namespace {
constexpr const char* kKalkCaption = "Kalkulator odsetek";
core::TDateTime dzisiaj() { return core::DateOf(core::Now()); }
}  // namespace

TKalkOdsetekFrm::TKalkOdsetekFrm(ui::Component* owner) : ui::Frame(owner)
{
    ui::FormBinder b;
    b.member(paMain, "paMain").member(paInfo, "paInfo").member(Bevel1, "Bevel1");
    b.member(laDataPocz, "laDataPocz").member(laDataKon, "laDataKon").member(laKwota, "laKwota");
    b.member(Label2, "Label2").member(Label5, "Label5").member(Label6, "Label6").member(Label7, "Label7");
    b.member(Label8, "Label8").member(Label9, "Label9");
    b.member(dtDataPocz, "dtDataPocz").member(dtDataKon, "dtDataKon").member(neKwota, "neKwota");
    b.member(cbZaokr, "cbZaokr").member(sbCount, "sbCount");
    b.member(neOdsetki, "neOdsetki").member(neLbDni, "neLbDni").member(neProcent, "neProcent");
    b.member(neNaZaleglosc, "neNaZaleglosc").member(neNaOdsetki, "neNaOdsetki");
    b.handler("on_date_change", this, &TKalkOdsetekFrm::on_date_change)
        .handler("on_key_press", this, &TKalkOdsetekFrm::on_key_press)
        .handler("neKwotaEnter", this, &TKalkOdsetekFrm::neKwotaEnter)
        .handler("neKwotaExit", this, &TKalkOdsetekFrm::neKwotaExit)
        .handler("neKwotaKeyPress", this, &TKalkOdsetekFrm::neKwotaKeyPress)
        .handler("cbZaokrChange", this, &TKalkOdsetekFrm::cbZaokrChange)
        .handler("sbCountClick", this, &TKalkOdsetekFrm::sbCountClick);
    ui::LoadForm(*this, velmora_forms::TKalkOdsetekFrm, b);
    dtDataPocz->SetDate(dzisiaj());
    dtDataKon->SetDate(dzisiaj());
    // The engine is set first and the combo then selects the engine's value, so both start at 2
    // digits, shown as "1 gr".
    kalk_.setZaokr(2);
    zaokr_ = std::make_unique<SlwZaokraglen::Combo>(cbZaokr);
    zaokr_->select(kalk_.getZaokr());
}

TKalkOdsetekFrm::~TKalkOdsetekFrm() = default;

void TKalkOdsetekFrm::SetFocus()
{
    if (dtDataPocz->CanFocus()) dtDataPocz->SetFocus();
}

void TKalkOdsetekFrm::setStopyProc(const StopyProc& stopy)
{
    kalk_.setStopyProc(stopy);
    przelicz();
}

bool TKalkOdsetekFrm::setZaokr(int zaokr)
{
    kalk_.setZaokr(zaokr);
    return zaokr_->select(kalk_.getZaokr());
}

void TKalkOdsetekFrm::ustaw(core::Currency kwota, core::TDateTime od, bool termin, core::TDateTime do_)
{
    // Set before the rest because the labels and the day shift in oblicz depend on it.
    terminPlatnosci = termin;
    ustawEtykiety();
    neKwota->SetCurValue(kwota);
    dtDataPocz->SetDate(od);
    dtDataKon->SetDate(do_);
    przelicz();
}

KalkOdsetek::Odsetki TKalkOdsetekFrm::oblicz(bool wyliczenia) const
{
    core::TDateTime od = dtDataPocz->Date();
    // A payment due date is itself free of interest, so counting starts a day later: due on 10
    // March, the engine gets 11 March while the control still shows 10 March.
    if (terminPlatnosci) od = od + 1;
    return kalk_.oblicz(neKwota->GetCurValue(), od, dtDataKon->Date(), wyliczenia);
}

void TKalkOdsetekFrm::przelicz() { pokazWynik(oblicz(false)); }

void TKalkOdsetekFrm::pokazWynik(const KalkOdsetek::Odsetki& o)
{
    neOdsetki->SetCurValue(o.getKwota());
    neLbDni->SetIntValue(o.getLbDni());
    // The engine's value is a fraction and is shown in percent: 0.125 appears as 12.5.
    neProcent->SetNumValue(o.getProcent() * 100);
    neNaZaleglosc->SetCurValue(o.getNaZaleglosc());
    neNaOdsetki->SetCurValue(o.getNaOdsetki());
}

void TKalkOdsetekFrm::ustawEtykiety()
{
    laDataPocz->SetCaption(terminPlatnosci ? "Termin płat." : "Data pocz.");
    laDataKon->SetCaption(terminPlatnosci ? "Data zapłaty" : "Data końcowa");
}

ui::Form* TKalkOdsetekFrm::getTopForm() const
{
    ui::Form* top = nullptr;
    // The walk does not stop at the first form but goes up to the root, so for a form placed
    // inside another the outermost one is returned; null when the frame sits in no form.
    for (ui::Control* c = Parent(); c; c = c->Parent())
        if (auto* f = dynamic_cast<ui::Form*>(c)) top = f;
    return top;
}

void TKalkOdsetekFrm::zamknijAnuluj()
{
    if (ui::Form* f = getTopForm()) f->SetModalResult(ui::mrCancel);
}

void TKalkOdsetekFrm::zamknijOK()
{
    if (ui::Form* f = getTopForm()) f->SetModalResult(ui::mrOk);
}

void TKalkOdsetekFrm::on_date_change(ui::Component*) { przelicz(); }

void TKalkOdsetekFrm::on_key_press(ui::Component* sender, char32_t& key)
{
    if (key == U'\r') {
        key = 0;
        // Focus is moved by the outermost form, starting from the control that got the key.
        if (ui::Form* f = getTopForm()) f->SelectNext(dynamic_cast<ui::Control*>(sender));
    } else if (key == U'\x1b' && zamykanie) {
        key = 0;
        zamknijAnuluj();
    }
}

// The count covers a single stay in the amount field; entering or leaving it starts again from 0.
void TKalkOdsetekFrm::neKwotaEnter(ui::Component*) { licznikEnter = 0; }
void TKalkOdsetekFrm::neKwotaExit(ui::Component*) { licznikEnter = 0; }

void TKalkOdsetekFrm::neKwotaKeyPress(ui::Component*, char32_t& key)
{
    if (key == U'\r') {
        key = 0;
        // With zamykanie set, the first Enter recalculates, selects the amount and raises the
        // count to 1; the next one finds the count above 0 and closes with OK. Without zamykanie,
        // Enter just recalculates.
        if (zamykanie && licznikEnter > 0) {
            licznikEnter = 0;
            zamknijOK();
            return;
        }
        przelicz();
        neKwota->SelectAll();
        ++licznikEnter;
    } else if (key == U'\x1b' && zamykanie) {
        key = 0;
        zamknijAnuluj();
    }
}

void TKalkOdsetekFrm::cbZaokrChange(ui::Component*)
{
    // With no item chosen the rounding falls to 0 digits, the same as "1 zł".
    kalk_.setZaokr(cbZaokr->ItemIndex() < 0 ? 0 : zaokr_->getSelected());
    przelicz();
}

void TKalkOdsetekFrm::sbCountClick(ui::Component*)
{
    // Equal dates and an amount of 0 pass. The dates are compared as shown, before the due-date
    // shift made in oblicz.
    if (dtDataPocz->Date() > dtDataKon->Date())
        mng::showWarning("Niepoprawny zakres dat!", kKalkCaption);
    else if (neKwota->GetNumValue() < 0)
        mng::showWarning("Kwota zaległości nie może być ujemna!", kKalkCaption);
    else
        przelicz();
}

TKalkOdsetekExt::TKalkOdsetekExt(ui::Component* owner) : TKalkOdsetekFrm(owner)
{
    ui::FormBinder b;
    b.member(paDicts, "paDicts").member(cbSelector, "cbSelector");
    b.handler("cbSelectorChange", this, &TKalkOdsetekExt::cbSelectorChange)
        .handler("on_key_press", this, &TKalkOdsetekExt::on_key_press);
    // The base constructor has already loaded the common controls; this second load adds the
    // selector, with a new binder that needs on_key_press named again.
    ui::LoadForm(*this, velmora_forms::TKalkOdsetekExt, b);
}

void TKalkOdsetekExt::setDataModule(TStopyProcDM* dm)
{
    // Read before the list is replaced, so that the choice survives a refill when it still fits:
    // index 2 stays with three tables, falls to 0 with two, and becomes -1 with none.
    const int indeks = cbSelector->ItemIndex();
    dm_ = dm;
    std::vector<std::string> nazwy;
    if (dm_) dm_->getNazwy(nazwy);
    cbSelector->SetItems(nazwy);
    cbSelector->SetItemIndex(indeks >= 0 && indeks < int(nazwy.size()) ? indeks : (nazwy.empty() ? -1 : 0));
    wczytajSlownik();
}

void TKalkOdsetekExt::wczytajSlownik()
{
    // The selector counts from 0 and gotoSlownik is given a number from 1, so item 0 asks for
    // table 1. Without a module, or when the table is not reached, the engine keeps its earlier
    // rates.
    if (!dm_ || !dm_->gotoSlownik(cbSelector->ItemIndex() + 1)) return;
    StopyProc stopy;
    dm_->readStopyProc(stopy);
    setStopyProc(stopy);
}

void TKalkOdsetekExt::cbSelectorChange(ui::Component*) { wczytajSlownik(); }

}  // namespace kalk
