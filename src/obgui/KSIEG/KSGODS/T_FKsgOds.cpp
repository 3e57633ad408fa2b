/*
 * Takes a payment on an overdue charge, divides it into principal, interest and costs, and books
 * it through a stored procedure. Callers set the presets, then call execute with a dataset row or
 * a posting, which fills the header and shows the window modally. While it is open, edits
 * recompute interest and VAT. Writing reserves numbers, binds the fields as parameters, runs the
 * procedure in a transaction, hands the rows to the register, then prints and settles the numbers.
 * Reserved numbers live in members, so a failed write can be repeated with them, and closing the
 * window without a write gives them back.
 */
#include "obgui/KSIEG/KSGODS/T_FKsgOds.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include "Obligon/DATA4KSG/StawkaVAT.h"
#include "kalk/GUI/KalkOdsetekGUI.h"
#include "Obligon/KALK/KalkKK.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"
#include "components/NumEdit.h"
#include "core/Convert.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/DAReader.h"
#include "konta/DBCounter.h"
#include "rdk/KSGRDK/KsgRDK.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TLstKsg.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/StoredProcDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "obgui/KSIEG/KsiegujUslugi.h"
#include "manager/formatki/TfmError.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"
#include "ui/Panel.h"
#include "utils/Varia.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(T_FKsgOds);

namespace obgui {

namespace {

const char* const fKsgOdsZrodlo = "konta\\KSIEG\\FKsgOds";
const char* const fKsgOdsSekcja = "WARTOŚCI DOMYŚLNE";
const char* const fKsgOdsKlucz = "Podpowiadanie odsetek";
constexpr int fKsgOdsProby = 10;
// Milliseconds between attempts, shared by all windows and changed through setPauza. With 10
// attempts there are at most 9 pauses, so the default adds up to 9 seconds of waiting.
int fKsgOdsPauza = 1000;

// Rethrows the exception being handled to read its text, so it may be called only inside a catch
// block; a bare throw with no active exception ends the program. An exception of neither caught
// type passes through to the caller.
std::string fKsgOdsKomunikat() {
    try {
        throw;
    } catch (const core::Exception& e) {
        return e.message();
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Inside a catch block: the operation's line first, then what it caught.
[[noreturn]] void fKsgOdsRzuc(const char* funkcja, const char* sygnatura, int linia, const std::string& wstawka = {}) {
    const std::string tekst = std::string(sygnatura) + "\r" + wstawka + fKsgOdsKomunikat();
    throw mng::VKEDefault(tekst, tekst, fKsgOdsZrodlo, funkcja, linia);
}

// Logs the error being handled and shows it under the title with empty details.
void fKsgOdsZglos(const std::string& tytul) {
    mng::VKException::Info info;
    mng::Manager::getInstance().logErrorInfo(info);
    mng::showErrorDialogMsg(info, tytul, "");
}

std::string fKsgOdsData(core::TDateTime d) { return core::FormatDateTime("yyyy-mm-dd", d); }

}  // namespace

// Joins the rate combo box with the rate code last taken from it or from the header. The write
// reads this stored code, not the combo, so every change of the selection has to reach it through
// edProcVatCloseUp or recalc.
struct T_FKsgOds::Vat {
    explicit Vat(ui::ComboBox* c) : combo(c) {}
    Data4Ksg::StawkaVAT::ComboMan combo;
    char stawka = ' ';
};

void T_FKsgOds::setPauza(int ms) { fKsgOdsPauza = ms; }

T_FKsgOds::T_FKsgOds(ui::Component* owner)
    : T_FEDITONE(owner),
      naglowek_(std::make_unique<konta::TKsiegowanie>()),
      transakcja_(std::make_unique<mng::TransactionDB>()),
      proc_(transakcja_->newStoredProc()),
      licznik_(std::make_unique<hvtools::DBCounter>()),
      rdk_(std::make_unique<konta::KsgRDK>()),
      kalkOds_(std::make_unique<kalk::KalkOdsetekKsg>()),
      kalkKK_(std::make_unique<kalk::KalkKK>()),
      ini_(std::make_unique<kyutils::TMyIni>()) {
    // Names must match those in the form resource: the binder ties its controls to these pointers
    // and its events to these methods.
    ui::FormBinder b;
    b.member(edKwotaWpl, "edKwotaWpl")
        .member(edKwotaOds, "edKwotaOds")
        .member(edKwotaK, "edKwotaK")
        .member(edRazem, "edRazem")
        .member(dtpDataWyk, "dtpDataWyk")
        .member(lDataKsg, "lDataKsg")
        .member(edDataOd, "edDataOd")
        .member(edNalKwota, "edNalKwota")
        .member(edNalOds, "edNalOds")
        .member(edNalKoszty, "edNalKoszty")
        .member(edSumaNal, "edSumaNal")
        .member(paVat, "paVat")
        .member(edProcVat, "edProcVat")
        .member(edKwotaVat, "edKwotaVat")
        .member(cbOds, "cbOds")
        .member(bbKalk, "bbKalk")
        .member(bbRozKSg, "bbRozKSg")
        .member(paDane, "paDane")
        .handler("FormShow", this, &T_FKsgOds::FormShow)
        .handler("FormClose", this, &T_FKsgOds::FormClose)
        .handler("FormKeyDown", this, &T_FKsgOds::FormKeyDown)
        .handler("FormKeyPress", this, &T_FKsgOds::FormKeyPress)
        .handler("Suma", this, &T_FKsgOds::Suma)
        .handler("SumujNal", this, &T_FKsgOds::SumujNal)
        .handler("bbKalkClick", this, &T_FKsgOds::bbKalkClick)
        .handler("bbRozKSgClick", this, &T_FKsgOds::bbRozKSgClick)
        .handler("cbOdsClick", this, &T_FKsgOds::cbOdsClick)
        .handler("edProcVatCloseUp", this, &T_FKsgOds::edProcVatCloseUp)
        .handler("edProcVatKeyUp", this, &T_FKsgOds::edProcVatKeyUp);
    ui::LoadForm(*this, velmora_forms::T_FKsgOds, b);
    edDataOd->SetEditMask("9999/99/99;1;_");
    licznik_->setRethrow(1);
    // Has to follow LoadForm, because edProcVat points to a control only once the form has been
    // loaded.
    vat_ = std::make_unique<Vat>(edProcVat);
    vat_->combo.setStawka(' ');
    setVat(false);
    // The qualified name fixes this class's version; a derived class's override could not run from
    // this constructor anyway.
    T_FKsgOds::prepareSP();
}

T_FKsgOds::~T_FKsgOds() = default;

// ---- presets ----

void T_FKsgOds::setNalKwota(core::Currency kwota) {
    // The sign is dropped, so a due given as -120 is handled as 120 in the interest base and in
    // the sums.
    naleznosc_ = kwota.abs();
    edNalKwota->SetCurValue(naleznosc_);
}

void T_FKsgOds::setForma(const std::string& forma) {
    forma_ = forma;
    // The payment form alone decides whether printKwit issues a receipt, so it must be set before
    // the write.
    drukKwitu_ = ksiegowy::czyDrukowacKwit(forma);
}

void T_FKsgOds::setKwota(core::Currency kwota) {
    kwota_ = kwota;
    edKwotaWpl->SetCurValue(kwota);
}

void T_FKsgOds::setDataWyk(core::TDateTime data) {
    dataWyk_ = data;
    dtpDataWyk->SetDate(data);
}

void T_FKsgOds::setDataOd(core::TDateTime data) {
    // Kept twice: dataOd_ feeds the interest calculation, while the edit only shows the date in
    // the layout of its mask.
    dataOd_ = data;
    edDataOd->SetCaption(core::FormatDateTime("yyyy/mm/dd", data));
}

void T_FKsgOds::setVat(bool vat) {
    vatWidoczny_ = vat;
    paVat->SetVisible(vat);
    SetWidth(vat ? 740 : 600);
}

// ---- showing ----

int T_FKsgOds::execute(data::DataSet& zrodlo) {
    *naglowek_ = konta::TKsiegowanie(zrodlo);
    // The account preset is replaced only if the row has both fields; with one of them absent the
    // earlier value stands.
    if (data::Field* s = zrodlo.FindField("ID_SYSTEMU"))
        if (data::Field* w = zrodlo.FindField("ID_KONTA_W")) idKW_ = konta::TIdKW(s->AsInteger(), w->AsInteger());
    operator_ = mng::Manager::getInstance().getUserID();
    data::Field* z = zrodlo.FindField("ID_ZOBOW");
    // A source without this column falls back on the liability of the posting's own sub-account.
    // The value drives VAT visibility, rounding and interest, so it is settled before recalc.
    idZobow_ = z ? z->AsInteger() : naglowek_->getIdKK().getId1();
    setVat(fkdict::SlZob::instance().czyVat(idZobow_));
    data::Field* n = zrodlo.FindField("NOTES");
    notes_ = n ? n->AsString() : std::string();
    cbOds->SetChecked(ini_->readBool(fKsgOdsSekcja, fKsgOdsKlucz, true));
    data::Field* k = zrodlo.FindField("KWOTA");
    // A requested amount wins over the row's amount, and a source with neither starts from zero.
    setKwota(jestKwotaZadana_ ? kwotaZadana_ : k ? k->AsCurrency() : core::Currency());
    // The change handlers are not attached until FormShow, so the first calculation is started by
    // hand.
    recalc();
    return pokazModalnie();
}

int T_FKsgOds::execute(const konta::TKsiegowanie& ksg) {
    *naglowek_ = ksg;
    idKW_ = ksg.getIdKW();
    operator_ = mng::Manager::getInstance().getUserID();
    idZobow_ = ksg.getIdKK().getId1();
    setVat(fkdict::SlZob::instance().czyVat(idZobow_));
    notes_ = ksg.GetUwagi();
    cbOds->SetChecked(ini_->readBool(fKsgOdsSekcja, fKsgOdsKlucz, true));
    // As with a dataset source, a requested amount takes precedence over the one in the posting.
    setKwota(jestKwotaZadana_ ? kwotaZadana_ : ksg.GetKwota());
    recalc();
    return pokazModalnie();
}

int T_FKsgOds::pokazModalnie() {
    ShowModal();
    return ModalResult();
}

// Attaches the change handlers only while the window is shown, so filling in the presets does not
// start calculations on half-set data. The flag gives cbOdsClick the same protection, since its
// handler is bound permanently by the form.
void T_FKsgOds::podlacz(bool wlacz) {
    podlaczone_ = wlacz;
    if (wlacz) {
        edKwotaWpl->OnChange = [this](ui::Component* s) { KwWplChange(s); };
        dtpDataWyk->OnChange = [this](ui::Component* s) { DataWykChange(s); };
    } else {
        edKwotaWpl->OnChange = nullptr;
        dtpDataWyk->OnChange = nullptr;
    }
}

void T_FKsgOds::FormShow(ui::Component*) {
    if (edKwotaWpl->CanFocus()) edKwotaWpl->SetFocus();
    // A window shown again must not reuse numbers of the previous payment; from here on a non-zero
    // value means it was reserved during this showing.
    idKsgW_ = idKsgO_ = idKsgK_ = nrWpl_ = 0;
    rozksiegowane_ = false;
    zapisane_ = false;
    bbWrite->SetEnabled(true);
    // The costs due are offered as the costs to be paid; the operator may lower them.
    edKwotaK->SetCurValue(edNalKoszty->GetCurValue());
    SumujNal();
    podlacz(true);
    // Called directly to bring the sum and the VAT into line with the starting amount, which no
    // change event has announced.
    KwWplChange();
}

void T_FKsgOds::FormClose(ui::Component*, ui::CloseAction&) {
    // Closed after a failed write: the values it reserved for the next try go back.
    if (!zapisane_ && (nrWpl_ > 0 || idKsgW_ > 0 || idKsgO_ > 0 || idKsgK_ > 0)) {
        try {
            rozliczLiczniki(false);
        } catch (const core::Exception&) {
            mng::Manager::getInstance().handleException(true);
        }
        // rozliczLiczniki clears the three posting ids but not the payment number, so each caller
        // that cancels does this itself.
        nrWpl_ = 0;
    }
    // Remembers the check box as the default that execute reads at the next opening.
    ini_->writeBool(fKsgOdsSekcja, fKsgOdsKlucz, cbOds->Checked());
    podlacz(false);
    enable(true);
}

// ---- sums and changes ----

void T_FKsgOds::Suma(ui::Component*) {
    edRazem->SetCurValue(edKwotaWpl->GetCurValue() + edKwotaOds->GetCurValue() + edKwotaK->GetCurValue());
}

void T_FKsgOds::SumujNal(ui::Component*) {
    edSumaNal->SetCurValue(naleznosc_ + edNalOds->GetCurValue() + edNalKoszty->GetCurValue());
}

void T_FKsgOds::KwWplChange(ui::Component*) {
    // Recalculating only on a real change keeps interest typed by the operator from being
    // overwritten when the same amount is reported again. Rozksieguj relies on this comparison
    // too.
    if (edKwotaWpl->GetCurValue() != ostatniaKwota_) recalc();
    ostatniaKwota_ = edKwotaWpl->GetCurValue();
    Suma();
    // Comes last because recalc puts the header's rate and VAT amount back; this computes the VAT
    // anew from the amount now in the field.
    edProcVatCloseUp();
}

void T_FKsgOds::DataWykChange(ui::Component*) {
    if (dtpDataWyk->Date() != ostatniaDataWyk_) {
        recalc();
        ostatniaDataWyk_ = dtpDataWyk->Date();
    }
}

void T_FKsgOds::cbOdsClick(ui::Component*) {
    if (podlaczone_) {
        // A value that no real payment equals makes KwWplChange see a change and recalculate,
        // although only the check box has moved.
        ostatniaKwota_ = core::Currency::max();
        KwWplChange();
    }
}

int T_FKsgOds::cyfry() const { return fkdict::SlZob::instance().getZaokr(idZobow_); }

// An empty marker becomes one space, and both the procedure's parameter and the receipt lines get
// it in that form.
std::string T_FKsgOds::razem() const {
    const std::string& r = naglowek_->getRazem();
    return r.empty() ? std::string(" ") : r;
}

// Recomputes the interest due and the interest proposed for payment from the current date and
// amount. Only an item with status "N" is looked up; for others the flag sa stays false and both
// interest fields become zero. It also overwrites the VAT fields from the header, so a caller that
// wants the operator's amount reflected must run edProcVatCloseUp afterwards.
void T_FKsgOds::recalc() {
    const bool otwarty = status_ == "N";
    const int c = cyfry();
    // A posting marked "L" is calculated for the pair -1, -1, the same one printKwit uses for its
    // whole instalment range, instead of a single sub-account.
    const konta::TIdKK kk = naglowek_->getRazem() == "L" ? konta::TIdKK(-1, -1) : naglowek_->getIdKK();
    bool sa = false;
    if (otwarty) {
        // The header takes the date from the field before it is passed to the calculator, so
        // moving the date changes whether interest is due.
        naglowek_->SetDataWyk(dtpDataWyk->Date());
        kalkKK_->clear();
        kalkKK_->open(*naglowek_);
        kalkKK_->load(kk, naglowek_->GetRata(), naglowek_->GetRata());
        sa = kalkKK_->getNalOds(kk) > core::Currency();
    }
    const core::TDateTime wyk = dtpDataWyk->Date();
    if (sa)
        edNalOds->SetCurValue(
            varia::roundTo(kalkOds_->getOdsetki(naleznosc_, dataOd_, wyk, idZobow_, 0, false).getKwota(), c));
    else
        edNalOds->SetCurValue(core::Currency());
    if (cbOds->Checked() && sa) {
        // Interest is charged on the part of the arrears being paid: with 500 due, a payment of
        // 200 bears interest on 200, and one of 800 on 500 only.
        const core::Currency podstawa = std::min(naleznosc_, edKwotaWpl->GetCurValue());
        edKwotaOds->SetCurValue(
            varia::roundTo(kalkOds_->getOdsetki(podstawa, dataOd_, wyk, idZobow_, 0, false).getKwota(), c));
    } else {
        edKwotaOds->SetCurValue(core::Currency());
    }
    vat_->stawka = naglowek_->getStawkaVat();
    vat_->combo.setStawka(vat_->stawka);
    edKwotaVat->SetCurValue(naglowek_->GetKwotaVat());
    // The amounts are fresh again, so the next split goes ahead without the repeat question.
    rozksiegowane_ = false;
}

// Costs first; the rest is split as the tax ordinance splits a part-payment: the interest
// share is the rest in the ratio of the interest due to the arrears with that interest.
void T_FKsgOds::Rozksieguj() {
    // A second split would treat the principal left by the first as a whole new payment, hence the
    // question; any answer but 6 leaves the fields untouched.
    if (rozksiegowane_ &&
        mng::messageBox("Funkcja rozksięgowania była już wykonana!\n.Ponowne jej wykonanie spowoduje kolejne "
                        "rozbicie aktualnej kwoty wpłaty.\n Czy kontynuować?",
                        "UWAGA...", 52) != 6)
        return;
    const core::Currency w = edKwotaWpl->GetCurValue(), k = edKwotaK->GetCurValue(), o = edKwotaOds->GetCurValue();
    // Costs are capped by the payment: 100 paid against costs of 150 gives 100 to costs and leaves
    // nothing for interest or principal.
    const core::Currency koszty = k < w ? k : w;
    const core::Currency r = w - koszty;
    core::Currency s;
    // With 100 paid, costs of 10, arrears of 400 and interest due of 50, the rest is 90 and the
    // debt 450, so interest gets 90 * 50 / 450 = 10 and principal 80. If the rest covers the whole
    // debt, say 500, interest is paid in full at 50 and the other 450, surplus included, stays in
    // principal.
    if (cbOds->Checked()) {
        const core::Currency nal = naleznosc_ + edNalOds->GetCurValue();
        if (r >= nal)
            s = edNalOds->GetCurValue();
        else if (nal > core::Currency() && r > core::Currency())
            s = varia::roundTo(r * edNalOds->GetCurValue() / nal, cyfry());
    } else if (o > core::Currency()) {
        s = std::min(o, r);  // the operator's interest, never above what is left
    }
    if (s < core::Currency()) s = core::Currency();
    // The principal part is no new payment: the dues are not computed again.
    ostatniaKwota_ = r - s;
    // The remembered amount is set before the field, so the change handler finds them equal.
    // Otherwise recalc would overwrite the interest share and clear the mark set at the end of
    // this method.
    setKwota(r - s);
    edKwotaOds->SetCurValue(s);
    edKwotaK->SetCurValue(koszty);
    Suma();
    if (edKwotaWpl->CanFocus()) edKwotaWpl->SetFocus();
    // Set last, after every field has changed, because recalc resets it.
    rozksiegowane_ = true;
}

void T_FKsgOds::bbRozKSgClick(ui::Component*) { Rozksieguj(); }

void T_FKsgOds::bbKalkClick(ui::Component*) { Kalkulator(); }

void T_FKsgOds::Kalkulator() {
    kalk::KalkOdsetekGUI gui;
    gui.setZaokraglenie(ini_->readInteger("ZAOKRĄGLENIA", "Odsetki", 1));
    const core::TDateTime wyk = dtpDataWyk->Date();
    // Without a starting date the period begins and ends on the payment date. Nothing is read back
    // from the calculator, so the window's amounts stay as they were.
    gui.pokazPelny(edKwotaWpl->GetCurValue(), dataOd_ == 0 ? wyk : dataOd_, wyk, false, false);
    if (edKwotaWpl->CanFocus()) edKwotaWpl->SetFocus();
}

void T_FKsgOds::edProcVatCloseUp(ui::Component*) {
    vat_->stawka = vat_->combo.getStawka();
    const Data4Ksg::StawkaVAT st(Data4Ksg::tekstStawki(vat_->stawka));
    // A rate with a percentage of zero or less gives a VAT amount of zero. Otherwise the amount is
    // worked out from the payment field and rounded as the settings say, to 2 by default.
    edKwotaVat->SetCurValue(
        st.getProcent() > 0 ? st.getKwotaVat(edKwotaWpl->GetCurValue(), false, ini_->readInteger("ZAOKRĄGLENIA", "VAT", 2))
                            : core::Currency());
}

void T_FKsgOds::edProcVatKeyUp(ui::Component*, int& key, ui::ShiftState) {
    // The arrow keys change the selection without closing a list, so the VAT has to be refreshed
    // here as well.
    if (key == ui::VK_UP || key == ui::VK_DOWN) edProcVatCloseUp();
}

void T_FKsgOds::FormKeyPress(ui::Component*, char32_t& key) {
    if (key == U'\r') {
        // Enter is consumed and moves the focus on, acting like Tab between the fields.
        key = 0;
        SelectNext(ActiveControl(), true, true);
    }
}

void T_FKsgOds::FormKeyDown(ui::Component*, int& key, ui::ShiftState shift) {
    // Shortcuts need Ctrl; the key is set to zero once used so that it is not handled a second
    // time.
    if (!(shift & ui::ssCtrl)) return;
    if (key == 'K') {
        key = 0;
        Kalkulator();
    } else if (key == 'R') {
        key = 0;
        Rozksieguj();
    }
}

// ---- the write ----

void T_FKsgOds::bbWriteClick(ui::Component*) {
    try {
        SetModalResult(write());
    } catch (const ZmianaKontrKsg& e) {
        try {
            rozliczLiczniki(false);
        } catch (const core::Exception&) {
        }
        nrWpl_ = 0;
        mng::showWarning(e.ostrzezenie(), "OSTRZEŻENIE");
        SetModalResult(ui::mrCancel);
    } catch (const core::Exception&) {
        mng::Manager::getInstance().handleException(true);
    }
}

void T_FKsgOds::enable(bool wlacz) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{dtpDataWyk, edKwotaWpl, edKwotaOds, edKwotaK, edProcVat,
                                                              edKwotaVat, bbKalk, bbRozKSg, bbCancel, bbWrite})
        c->SetEnabled(wlacz);
    SetEnabled(wlacz);
    // Messages are processed only after the controls are disabled, so the window can repaint as
    // inactive while the write holds up the thread.
    if (!wlacz) ui::Application::instance().ProcessMessages();
}

int T_FKsgOds::write() {
    if (zapisane_) return 1;
    try {
        enable(false);
        save2DB();
    } catch (const ZmianaKontrKsg&) {
        enable(true);
        throw;
    } catch (...) {
        enable(true);
        fKsgOdsRzuc("T_FKsgOds::write", "int __fastcall T_FKsgOds::write(void)", 162);
    }
    // The postings stand from here on: what fails now is reported alone, the result stays
    // and the window takes no second write of the same values.
    zapisane_ = true;
    int wynik = 1;
    // Each step reports its own error and the next one runs.
    const auto krok = [](auto&& f) {
        try {
            f();
        } catch (const core::Exception&) {
            mng::Manager::getInstance().handleException(true);
        }
    };
    krok([&] { message(); });
    // The receipt has to precede applyCounters, which clears the posting ids that printKwit uses
    // to pick its lines. Its result becomes the modal result; if it throws, the result stays 1.
    krok([&] {
        const int k = printKwit();
        if (k != 2) wynik = k;
    });
    krok([&] { applyCounters(); });
    krok([&] { printPOR(); });
    krok([&] { checkUp(); });
    idKsgW_ = idKsgO_ = idKsgK_ = nrWpl_ = 0;
    enable(true);
    // Follows enable(true), which has just switched this button on with all the others.
    bbWrite->SetEnabled(false);
    return wynik;
}

void T_FKsgOds::save2DB() {
    try {
        // The order matters: the parameters carry the ids and the payment number, so these have to
        // be reserved first.
        setCounters();
        setCommonSPParams();
        setCustomSPParams();
        execProc();
    } catch (const ZmianaKontrKsg&) {
        throw;
    } catch (...) {
        enable(true);
        fKsgOdsRzuc("T_FKsgOds::save2DB", "void __fastcall T_FKsgOds::save2DB(void)", 209);
    }
}

void T_FKsgOds::setCounters() {
    try {
        // The header's system is preferred; an account preset serves when the header holds none
        // above zero.
        const mng::SysID sys(naglowek_->getIdKW().getId1() > 0 ? naglowek_->getIdKW().getId1() : idKW_.getId1());
        // Without a payment-number counter for the booking year the booking stops before
        // any value is reserved: no number may come from the posting-id counter instead.
        licznik_->selectCode(core::YearOf(dataKsg_), sys, "OBNRWP");
        licznik_->selectCode(1, sys, "OBIDKS");
        // Values reserved by an earlier failed write stay reserved and are used again; the
        // id of a part that is 0 now goes back, so the ids held are those of the rows written.
        const struct {
            int& id;
            core::Currency kwota;
        } czesci[] = {{idKsgW_, edKwotaWpl->GetCurValue()},
                      {idKsgO_, edKwotaOds->GetCurValue()},
                      {idKsgK_, edKwotaK->GetCurValue()}};
        for (const auto& c : czesci) {
            // If a first try with interest of 5 fails and the operator then sets interest to 0,
            // the second try returns that id, while the principal keeps the one it already has.
            if (c.kwota > core::Currency()) {
                if (c.id == 0) c.id = licznik_->getValue();
            } else if (c.id > 0) {
                licznik_->cancel(c.id);
                c.id = 0;
            }
        }
        // getValue draws from the counter selected last, and the loop worked on posting ids, so
        // the payment-number counter is selected again.
        licznik_->selectCode(core::YearOf(dataKsg_), sys, "OBNRWP");
        if (nrWpl_ == 0) nrWpl_ = licznik_->getValue();
    } catch (...) {
        enable(true);
        fKsgOdsRzuc("T_FKsgOds::setCounters", "void __fastcall T_FKsgOds::setCounters(void)", 229);
    }
}

void T_FKsgOds::prepareSP() {
    proc_->setProcName("OB_KSGODS");
    proc_->prepare();
}

void T_FKsgOds::setCommonSPParams() {
    data::Params& p = proc_->params();
    auto ustaw = [&](const char* nazwa, auto&& f) {
        // Parameters the procedure does not declare are skipped, so this common set does not
        // require all of them to exist.
        if (data::Param* x = p.FindParam(nazwa)) f(hvda::ParamFacade(x));
    };
    const konta::TKsiegowanie& h = *naglowek_;
    // A part without a value keeps 0: the procedure writes no row for it.
    ustaw("ID_KSG", [&](hvda::ParamFacade f) { f.setInteger(idKsg_); });
    ustaw("ID_KSG_W", [&](hvda::ParamFacade f) { f.setInteger(edKwotaWpl->GetCurValue() > core::Currency() ? idKsgW_ : 0); });
    ustaw("ID_KSG_O", [&](hvda::ParamFacade f) { f.setInteger(edKwotaOds->GetCurValue() > core::Currency() ? idKsgO_ : 0); });
    ustaw("ID_KSG_K", [&](hvda::ParamFacade f) { f.setInteger(edKwotaK->GetCurValue() > core::Currency() ? idKsgK_ : 0); });
    ustaw("NR_WPL", [&](hvda::ParamFacade f) { f.setInteger(nrWpl_); });
    ustaw("RAZEM", [&](hvda::ParamFacade f) { f.setString(razem()); });
    ustaw("ID_SYSTEMU", [&](hvda::ParamFacade f) { f.setString(core::IntToStr(h.getIdKW().getId1())); });
    ustaw("ROK", [&](hvda::ParamFacade f) { f.setInteger(h.GetRok()); });
    ustaw("STAWKA_VAT", [&](hvda::ParamFacade f) { f.setString(std::string(1, vat_->stawka)); });
    // A turnover year below 1 counts as not given and the posting's year is sent instead.
    ustaw("ROK_OBR", [&](hvda::ParamFacade f) { f.setInteger(h.GetRokObr() >= 1 ? h.GetRokObr() : h.GetRok()); });
    ustaw("ID_RATY", [&](hvda::ParamFacade f) { f.setInteger(h.GetIdRaty()); });
}

void T_FKsgOds::setCustomSPParams() {
    auto par = [&](const char* nazwa) { return hvda::ParamFacade(proc_->paramByName(nazwa)); };
    par("DATA_KSG").setDate(dataKsg_);
    par("DATA_WYK").setDate(dtpDataWyk->Date());
    par("FORMA").setString(forma_);
    par("KWOTA_WPL").setCurrency(edKwotaWpl->GetCurValue());
    par("KWOTA_ODS").setCurrency(edKwotaOds->GetCurValue());
    par("KWOTA_KO").setCurrency(edKwotaK->GetCurValue());
    par("OPERATOR").setInteger(operator_);
    // Adding 0.5 before the cast rounds to the nearest whole percent: 7.6 is sent as 8 and 23 as
    // 23.
    par("PROC_VAT").setInteger(static_cast<int>(Data4Ksg::StawkaVAT(Data4Ksg::tekstStawki(vat_->stawka)).getProcent() + 0.5));
    par("KWOTA_VAT").setCurrency(edKwotaVat->GetCurValue());
    par("NOTES").setString(notes_);
}

// Books the postings in one transaction and retries after a failure, up to 10 attempts, with the
// same parameters and numbers each time. A refusal is rolled back and leaves at once. The last
// failure is rethrown with a list of the parameters, and the register export starts only after a
// commit.
void T_FKsgOds::execProc() {
    rejestr_ = nullptr;
    try {
        for (int proba = 1;; ++proba) {
            try {
                if (!transakcja_->isActive()) transakcja_->startTransaction();
                // An optional check runs in the same transaction as the booking and ahead of it,
                // and is repeated on each attempt because a rollback ends the state it looked at.
                if (sprawdzenie_) sprawdzenie_(*transakcja_);
                proc_->execute();
                // The register hand-off is noted with the postings; its failure is shown
                // once they stand.
                rdk_->clear();
                rdk_->add(zapisane());
                try {
                    rdk_->przekaz(*transakcja_);
                } catch (const core::Exception&) {
                    // Stored instead of thrown, because leaving here would skip the commit and
                    // roll the postings back over a register error.
                    rejestr_ = std::current_exception();
                }
                transakcja_->commit();
                break;
            } catch (const ZmianaKontrKsg&) {
                // Refused, not failed: no second attempt.
                try {
                    if (transakcja_->isActive()) transakcja_->rollback();
                } catch (...) {
                }
                throw;
            } catch (const core::Exception&) {
                // A commit can fail after a hand-off error was noted; that note belongs to the
                // abandoned attempt and must not be reported after a later success.
                rejestr_ = nullptr;
                try {
                    // Errors of the rollback itself are swallowed so that they do not replace the
                    // original one or stop the retry.
                    if (transakcja_->isActive()) transakcja_->rollback();
                } catch (...) {
                }
                if (proba >= fKsgOdsProby) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(fKsgOdsPauza));
            }
        }
    } catch (const ZmianaKontrKsg&) {
        rejestr_ = nullptr;
        rdk_->clear();
        throw;
    } catch (...) {
        // Gathers the names and values sent, so the error text shows what the procedure was called
        // with.
        std::string parametry = "Parametry zapytania: \n\r";
        data::Params& p = proc_->params();
        for (int i = 0; i < p.Count(); ++i)
            parametry += "\r\n" + p.Items(i).Name() + "\t-\t" + p.Items(i).AsString();
        parametry += "\r\n";
        rdk_->clear();
        enable(true);
        fKsgOdsRzuc("T_FKsgOds::execProc", "void __fastcall T_FKsgOds::execProc(void)", 304, parametry);
    }
    exportRDK();
}

// Lists the rows of this write by their ids. It depends on setCounters having returned the ids of
// parts that are now zero, and must run before the ids are cleared; each entry carries just the
// year, the account and the id.
konta::TLstKsg T_FKsgOds::zapisane() const {
    konta::TLstKsg lista;
    for (int id : {idKsgW_, idKsgO_, idKsgK_}) {
        if (id <= 0) continue;
        konta::TKsiegowanie k;
        k.SetRok(naglowek_->GetRok());
        k.setIdKW(konta::TIdKW(naglowek_->getIdKW().getId1(), naglowek_->getIdKW().getId2()));
        k.setIdKsg(id);
        lista.push_back(k);
    }
    return lista;
}

void T_FKsgOds::exportRDK() {
    try {
        // The stored error is taken out before it is rethrown, so it is reported once and cannot
        // surface in a later export.
        if (rejestr_) std::rethrow_exception(std::exchange(rejestr_, nullptr));
        rdk_->send();
    } catch (const core::Exception& e) {
        try {
            // Thrown and caught on the spot because fKsgOdsZglos reports the exception being
            // handled; this way the log gets the text with the export prefix.
            throw core::Exception("Bląd eksportu do RDK! " + e.message());
        } catch (const core::Exception&) {
            fKsgOdsZglos("Bląd eksportu do RDK!");
        }
        // Rows that could not be sent are dropped here and do not join the next write's list.
        rdk_->clear();
    }
}

void T_FKsgOds::message() {
    // The number is shown with the booking year whose counter it came from, for example 57/2024.
    mng::showInfo("Wpłata otrzymała nr: " + core::IntToStr(nrWpl_) + "/" + core::IntToStr(core::YearOf(dataKsg_)), "");
}

int T_FKsgOds::printKwit() {
    // A form of payment without a receipt counts as success, so the window closes with 1.
    if (!drukKwitu_) return 1;
    try {
        std::unique_ptr<ksiegowy::Pokwitowania> p = ksiegowy::nowePokwitowania();
        const konta::TIdKK wszystkie(-1, -1);
        p->setWinien(kalkKK_->getCaleWinien("~"));
        p->setForma(forma_);
        const core::TDateTime dk = getDataKwitu();
        // The instalment counts as current only if the header says so, it was paid no later than
        // the receipt date (0 sets no limit), and neither interest nor costs were paid.
        p->rataBiezaca = naglowek_->getBiezace() && (dk == 0 || naglowek_->GetDataWyk() <= dk) &&
                         edKwotaOds->GetCurValue().isZero() && edKwotaK->GetCurValue().isZero();
        p->biezace = naglowek_->getBiezace();
        p->typ = "W";
        p->setRataOd(kalkKK_->getMinRata(wszystkie));
        p->setRataDo(kalkKK_->getMaxRata(wszystkie));
        const struct {
            char typ;
            int id;
            core::Currency kwota;
        } czesci[] = {{'W', idKsgW_, edKwotaWpl->GetCurValue()},
                      {'D', idKsgO_, edKwotaOds->GetCurValue()},
                      {'K', idKsgK_, edKwotaK->GetCurValue()}};
        for (const auto& c : czesci) {
            // A part without an id was not booked and gets no line, so a payment without costs
            // prints at most two.
            if (c.id <= 0) continue;
            ksiegowy::LiniaKwitu l;
            l.typ = c.typ;
            l.numerWpl = nrWpl_;
            l.idKW = naglowek_->getIdKW();
            l.dataKsg = dataKsg_;
            l.idZobow = idZobow_;
            l.kwota = c.kwota;
            l.rata = naglowek_->GetRata();
            l.notes = notes_;
            l.razem = razem();
            p->AddKwit(l);
        }
        const int w = p->execute(1, 1);
        // Result 2 is turned into 1 and other values go through to become the window's result.
        return w == 2 ? 1 : w;
    } catch (const core::Exception& e) {
        mng::Manager::getInstance().handleExceptionEx(
            "Błąd przy próbie wydruku pokwitowania zaległego.\rBłędna funkcja to: \"T_FKsgOds::printKwit(void)\"\r" +
                e.message(),
            "", true);
        // The write disabled these before printing; they are switched on again at once. The
        // postings stand already, so a failed printout still returns 1.
        bbCancel->SetEnabled(true);
        SetEnabled(true);
        return 1;
    }
}

// Confirms or returns everything reserved for this payment, depending on the argument. The two
// kinds of number live in separate counters: payment numbers under the booking year, posting ids
// under code 1, so the code is switched between them. The posting ids are cleared only at the end,
// which an exception skips.
void T_FKsgOds::rozliczLiczniki(bool zatwierdz) {
    const mng::SysID sys(naglowek_->getIdKW().getId1());
    const auto rozlicz = [&](int wartosc) { zatwierdz ? licznik_->apply(wartosc) : licznik_->cancel(wartosc); };
    licznik_->setCode(core::YearOf(dataKsg_), sys, "OBNRWP");
    if (zatwierdz || nrWpl_ > 0) rozlicz(nrWpl_);
    licznik_->setCode(1, sys, "OBIDKS");
    for (int id : {idKsgW_, idKsgO_, idKsgK_})
        if (id > 0) rozlicz(id);
    idKsgW_ = idKsgO_ = idKsgK_ = 0;
}

void T_FKsgOds::applyCounters() {
    try {
        rozliczLiczniki(true);
    } catch (...) {
        // Cleared here too, because a failure inside rozliczLiczniki leaves them set although the
        // postings are already committed.
        idKsgW_ = idKsgO_ = idKsgK_ = 0;
        enable(true);
        fKsgOdsRzuc("T_FKsgOds::applyCounters", "void __fastcall T_FKsgOds::applyCounters(void)", 445);
    }
}

void T_FKsgOds::printPOR() {
    try {
        if (!ini_->readBool("POR EDITOR", "Czy druk", false)) return;
        // The ruling is offered only if interest or costs were paid and the total differs from the
        // total due; for example 100 paid against 450 due leads to the question, 450 against 450
        // does not.
        if (edKwotaOds->GetCurValue().isZero() && edKwotaK->GetCurValue().isZero()) return;
        if (edRazem->GetCurValue() == edSumaNal->GetCurValue()) return;
        if (mng::messageBox("Czy wydrukować Postanowienie o rozksiegowaniu?", "POTWIERDZENIE", 36) != 6) return;
        ksiegowy::PostanowienieORoz& por = ksiegowy::postanowienie();
        const core::TDateTime wyk = dtpDataWyk->Date();
        por.setWplata(edKwotaWpl->GetCurValue());
        por.setOds(edKwotaOds->GetCurValue());
        por.setDataKsg(dataKsg_);
        por.setDataWyk(wyk);
        por.setZobow(idZobow_);
        por.setOkres(fKsgOdsData(dataOd_) + " - " + fKsgOdsData(wyk));
        por.setIdKW(naglowek_->getIdKW());
        por.setKoszty(edKwotaK->GetCurValue());
        // The setting chooses between opening the text for editing and printing it directly; in
        // both cases the values set above are used.
        if (ini_->readBool("POR EDITOR", "Edycja", false))
            por.edytuj();
        else
            por.drukuj();
    } catch (const core::Exception& e) {
        mng::Manager::getInstance().handleExceptionEx(
            "Błąd przy próbie wydruku postanowienia o wydruku.\rBłędna funkcja to: \"void __fastcall "
            "T_FKsgOds::printPOR(void)\"\r" +
                e.message(),
            "", true);
        bbCancel->SetEnabled(true);
        SetEnabled(true);
    }
}

void T_FKsgOds::checkUp() {
    // The follow-up check of the account runs only when costs were part of the payment.
    if (edKwotaK->GetCurValue().isZero()) return;
    ksiegowy::nowaKontrola()->execute(naglowek_->getIdKW());
}

}  // namespace obgui
