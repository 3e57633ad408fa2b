#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/T_FRozKsgWpl1.h"

#include <algorithm>

#include "kalk/GUI/KalkOdsetekGUI.h"
#include "Obligon/KALK/KalkKK.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/ZapisRozKsgWpl1.h"
#include "components/NumEdit.h"
#include "core/NumberFormat.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "utils/Varia.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(T_FRozKsgWpl1);

namespace ksiegowy {

namespace {
const char* const rozKsgWpl1Zrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\ROZKSG\\FRozKsgW1";
const char* const rozKsgWpl1Sekcja = "WARTOŚCI DOMYŚLNE";
const char* const rozKsgWpl1Klucz = "Podpowiadanie odsetek";
constexpr int rozKsgWpl1Podatki[] = {T_FRozKsgWpl1::kNieruchomosci, T_FRozKsgWpl1::kRolny, T_FRozKsgWpl1::kLesny};
// The order in which a tax takes what the rounded interest shares leave over.
constexpr int rozKsgWpl1Reszta[] = {T_FRozKsgWpl1::kRolny, T_FRozKsgWpl1::kNieruchomosci, T_FRozKsgWpl1::kLesny};

void rozKsgWpl1TylkoDoOdczytu(TNumEdit* e, bool tylko) {
    e->SetEnabled(!tylko);
    e->SetFlat(tylko);
    e->SetColor(tylko ? ui::clInfoBk : ui::clWindow);
}

std::string rozKsgWpl1Kwota(core::Currency c) { return core::CurrToStrF(c, core::FloatFormat::Number, 2); }
}  // namespace

core::Currency TabelaKwot::get(int idZobow, char rodzaj) const {
    auto it = kwoty_.find({idZobow, rodzaj});
    return it == kwoty_.end() ? core::Currency() : it->second;
}

T_FRozKsgWpl1::T_FRozKsgWpl1(ui::Component* owner)
    : T_FEDITONE(owner), kalkKK_(std::make_unique<kalk::KalkKK>()), ini_(std::make_unique<kyutils::TMyIni>()) {
    RegisterNumEdit();
    ui::FormBinder b;
    b.member(edWplata, "edWplata")
        .member(edRataOd, "edRataOd")
        .member(edRataDo, "edRataDo")
        .member(edWplNier, "edWplNier")
        .member(edNalNier, "edNalNier")
        .member(edWplRolny, "edWplRolny")
        .member(edNalRolny, "edNalRolny")
        .member(edWplLas, "edWplLas")
        .member(edNalLesny, "edNalLesny")
        .member(edWplOds, "edWplOds")
        .member(edNalOds, "edNalOds")
        .member(edWplKoszty, "edWplKoszty")
        .member(edNalKoszty, "edNalKoszty")
        .member(edRazemNalWpl, "edRazemNalWpl")
        .member(edRazemNal, "edRazemNal")
        .member(edWplSuma, "edWplSuma")
        .member(edNalSuma, "edNalSuma")
        .member(edNadpl, "edNadpl")
        .member(lbNadpl, "lbNadpl")
        .member(cbOds, "cbOds")
        .member(bbRozKSg, "bbRozKSg")
        .member(bbKalk, "bbKalk")
        .member(bbRefresh, "bbRefresh")
        .handler("changeEdits", this, &T_FRozKsgWpl1::changeEdits)
        .handler("sumujNal", this, &T_FRozKsgWpl1::sumujNal)
        .handler("sumujWpl", this, &T_FRozKsgWpl1::sumujWpl)
        .handler("SumaWplChange", this, &T_FRozKsgWpl1::SumaWplChange)
        .handler("cbOdsClick", this, &T_FRozKsgWpl1::cbOdsClick)
        .handler("bbRozKSgClick", this, &T_FRozKsgWpl1::bbRozKSgClick)
        .handler("bbKalkClick", this, &T_FRozKsgWpl1::bbKalkClick)
        .handler("FormActivate", this, &T_FRozKsgWpl1::FormActivate)
        .handler("FormClose", this, &T_FRozKsgWpl1::FormClose)
        .handler("FormKeyPress", this, &T_FRozKsgWpl1::FormKeyPress);
    ui::LoadForm(*this, velmora_forms::T_FRozKsgWpl1, b);
    bbWrite->SetCaption("&Księguj");
    zapis_ = std::make_unique<ZapisRozKsgWpl1>(*this);
}

T_FRozKsgWpl1::~T_FRozKsgWpl1() = default;

Pokwitowania& T_FRozKsgWpl1::pokwitowania() { return zapis_->pokwitowania(); }

void T_FRozKsgWpl1::setKsg(const konta::TKsiegowanie& ksg) {
    ksg_ = ksg;
    zapis_->ustawLiczniki();
}

int T_FRozKsgWpl1::ShowModal() {
    mng::guardAsDefault(rozKsgWpl1Zrodlo, "T_FRozKsgWpl1::ShowModal", "int __fastcall T_FRozKsgWpl1::ShowModal(void)", 120,
                        [&] {
                            otwarte_ = false;
                            cbOds->SetChecked(ini_->readBool(rozKsgWpl1Sekcja, rozKsgWpl1Klucz, true));
                            kalkKK_->clear();
                            kalkKK_->open(ksg_);
                            fillIdKK();
                            zapis_->pokwitowania().setWinien(kalkKK_->getCaleWinien("~"));
                            edRataOd->SetIntValue(ksg_.GetRata());
                            edRataDo->SetIntValue(ksg_.GetRata());
                            loadNal();
                            edWplata->SetCurValue(ksg_.GetKwota());
                            const konta::TIdKK wszystkie(-1, -1);
                            edRataOd->SetIntValue(ksg_.GetRata() >= 1 ? ksg_.GetRata() : kalkKK_->getMinRata(wszystkie));
                            edRataDo->SetIntValue(ksg_.GetRata() >= 1 ? ksg_.GetRata() : kalkKK_->getMaxRata(wszystkie));
                            SumaWplChange(edWplata);
                            allotWpl(edWplata->GetCurValue());
                            suggestOds();
                            fillIdKK();
                            // From here a new payment amount takes effect through a paid
                            // field, the interest box refreshes.
                            edWplata->OnChange = nullptr;
                            otwarte_ = true;
                            SetCaption(ksg_.getBiezace()
                                           ? "Rozksięgowanie wpłaty na zobowiązania (STARA METODA!!!)"
                                           : "Rozksięgowanie wpłaty na zobowiązania z lat ubiegłych (STARA METODA!!!)");
                            bbWrite->SetCaption("&Księguj");
                            bbWrite->SetEnabled(!zapisane_);
                        });
    return T_FEDITONE::ShowModal();
}

void T_FRozKsgWpl1::fillIdKK() {
    lstIdKK_.clear();
    subkonta_.clear();
    for (int zobow : rozKsgWpl1Podatki) {
        const konta::TIdKK kk = kalkKK_->getIdKK(zobow);
        const bool jest = kk.getId1() == zobow && kk.getId2() > 0;
        subkonta_[zobow] = jest;
        if (jest) lstIdKK_.push_back(kk);
    }
    lstIdKK_.emplace_back(kKoszty, 0);
}

bool T_FRozKsgWpl1::maSubkonto(int idZobow) const {
    auto it = subkonta_.find(idZobow);
    return it != subkonta_.end() && it->second;
}

TNumEdit* T_FRozKsgWpl1::poleWpl(int idZobow) const {
    switch (idZobow) {
        case kNieruchomosci: return edWplNier;
        case kRolny: return edWplRolny;
        default: return edWplLas;
    }
}

void T_FRozKsgWpl1::loadNal() {
    kalkKK_->load(konta::TIdKK(-1, -1), edRataOd->GetIntValue(), edRataDo->GetIntValue());
    TNumEdit* const naleznosci[] = {edNalNier, edNalRolny, edNalLesny};
    for (int i = 0; i < 3; ++i) {
        naleznosci[i]->SetCurValue(kalkKK_->getNal(konta::TIdKK(rozKsgWpl1Podatki[i], -1)));
        rozKsgWpl1TylkoDoOdczytu(naleznosci[i], true);
    }
    edNalOds->SetCurValue(kalkKK_->getNalOds(konta::TIdKK(-1, -1)));
    edNalKoszty->SetCurValue(kosztyUpomnien() ? kosztyUpomnien()() : core::Currency());
}

void T_FRozKsgWpl1::allotWpl(core::Currency kwota) {
    kalkKK_->setWplata(kwota);
    for (int zobow : rozKsgWpl1Podatki) {
        TNumEdit* pole = poleWpl(zobow);
        pole->SetCurValue(kalkKK_->getWplata(konta::TIdKK(zobow, -1)));
        rozKsgWpl1TylkoDoOdczytu(pole, !maSubkonto(zobow));
    }
}

void T_FRozKsgWpl1::suggestOds() {
    edWplOds->SetCurValue(cbOds->Checked() ? kalkKK_->getOds() : core::Currency());
    edWplKoszty->SetCurValue(edNalKoszty->GetCurValue());
}

void T_FRozKsgWpl1::changeEdits(ui::Component*) {
    loadNal();
    allotWpl(edWplata->GetCurValue());
    suggestOds();
    rozbite_ = false;
}

void T_FRozKsgWpl1::cbOdsClick(ui::Component* sender) {
    if (otwarte_) changeEdits(sender);
}

void T_FRozKsgWpl1::splitWpl() {
    if (rozbite_ &&
        mng::messageBox("Funkcja rozksięgowania była już wykonana!\n.Ponowne jej wykonanie spowoduje kolejne rozbicie "
                        "aktualnej kwoty wpłaty.\n Czy kontynuować?",
                        "UWAGA...", 0x34) != 6)
        return;
    const core::Currency wplata = edWplata->GetCurValue();
    core::Currency reszta;
    if (wplata > edNalKoszty->GetCurValue()) reszta = std::max(wplata - edWplKoszty->GetCurValue(), core::Currency());
    const core::Currency koszty = reszta.isZero() ? wplata : edWplKoszty->GetCurValue();
    const kalk::WplOds podzial = kalkKK_->getWplOds(reszta);
    edWplKoszty->SetCurValue(koszty);
    edWplOds->SetCurValue(podzial.odsetki);
    allotWpl(podzial.naleznosc);
    if (edWplata->CanFocus()) edWplata->SetFocus();
    rozbite_ = true;
}

void T_FRozKsgWpl1::bbRozKSgClick(ui::Component*) {
    mng::guardAsDefault(rozKsgWpl1Zrodlo, "T_FRozKsgWpl1::bbRozKSgClick",
                        "void __fastcall T_FRozKsgWpl::bbRozKSgClick(TObject *Sender)", 769, [&] { splitWpl(); });
}

void T_FRozKsgWpl1::sumujNal(ui::Component*) {
    const core::Currency razem = edNalNier->GetCurValue() + edNalRolny->GetCurValue() + edNalLesny->GetCurValue();
    edRazemNal->SetCurValue(razem);
    edNalSuma->SetCurValue(razem + edNalOds->GetCurValue() + edNalKoszty->GetCurValue());
}

core::Currency T_FRozKsgWpl1::calcOds(int idZobow, core::Currency razemWpl) {
    const int cyfry = fkdict::SlZob::instance().getZaokr(kalkKK_->getIdZobow());
    const core::Currency w = poleWpl(idZobow)->GetCurValue();
    tabela_(idZobow, 'W') = w;
    core::Currency& udzial = tabela_(idZobow, 'D');
    // Interest is counted only to a tax the write has a sub-account for.
    if (razemWpl.isZero() || !maSubkonto(idZobow)) {
        udzial = core::Currency();
    } else {
        const core::Currency stosunek = core::Currency::fromRaw(w.raw() * core::Currency::kScale / razemWpl.raw());
        udzial = varia::roundTo(stosunek * edWplOds->GetCurValue(), cyfry);
    }
    return udzial;
}

bool T_FRozKsgWpl1::adjustOds(int idZobow, core::Currency rozdzielone) {
    if (!maSubkonto(idZobow)) return false;
    const core::Currency d = edWplOds->GetCurValue() - rozdzielone;
    core::Currency& udzial = tabela_(idZobow, 'D');
    if (d < core::Currency() && !(core::Currency() - d < udzial)) return false;
    udzial += d;
    return true;
}

core::Currency T_FRozKsgWpl1::odsetkiPoza() const {
    core::Currency s;
    for (int zobow : rozKsgWpl1Podatki) s += tabela_.get(zobow, 'D');
    return edWplOds->GetCurValue() - s;
}

void T_FRozKsgWpl1::sumujWpl(ui::Component*) {
    const core::Currency p = edWplNier->GetCurValue() + edWplRolny->GetCurValue() + edWplLas->GetCurValue();
    tabela_(kKoszty, 'K') = edWplKoszty->GetCurValue();
    core::Currency s;
    for (int zobow : rozKsgWpl1Podatki) s += calcOds(zobow, p);
    bool dopasowane = false;
    for (int zobow : rozKsgWpl1Reszta)
        if ((dopasowane = adjustOds(zobow, s))) break;
    // Shares rounded up beyond the interest, none of them larger than the excess: it is
    // taken off them in the same order, so the shares never add up to more than was paid.
    if (!dopasowane) {
        core::Currency nadmiar = core::Currency() - odsetkiPoza();
        for (int zobow : rozKsgWpl1Reszta) {
            if (!(nadmiar > core::Currency()) || !maSubkonto(zobow)) continue;
            core::Currency& udzial = tabela_(zobow, 'D');
            const core::Currency ile = std::min(nadmiar, std::max(udzial, core::Currency()));
            udzial -= ile;
            nadmiar -= ile;
        }
    }
    edRazemNalWpl->SetCurValue(p);
    edWplSuma->SetCurValue(p + edWplOds->GetCurValue() + edWplKoszty->GetCurValue());
}

void T_FRozKsgWpl1::SumaWplChange(ui::Component*) {
    const core::Currency reszta = edWplata->GetCurValue() - edWplSuma->GetCurValue();
    edNadpl->SetCurValue(reszta);
    const ui::Color kolor = reszta.isZero() ? ui::clBlack : reszta > core::Currency() ? ui::clGreen : ui::clRed;
    lbNadpl->SetFontColor(kolor);
    edNadpl->SetFontColor(kolor);
}

int T_FRozKsgWpl1::write() {
    if (zapisane_) return 0;
    sumujWpl(nullptr);
    SumaWplChange(nullptr);
    const bool dobre = mng::guardAsDefault(
        rozKsgWpl1Zrodlo, "T_FRozKsgWpl1::validate", "bool __fastcall T_FRozKsgWpl1::validate(void)", 373, [&] {
            if (!(edWplSuma->GetCurValue() > core::Currency())) {
                mng::showWarning("Brak wpłat do zaksięgowania!", "OSTRZEŻENIE");
                return false;
            }
            // What is left of the payment would not be booked at all.
            const core::Currency reszta = edNadpl->GetCurValue();
            if (!reszta.isZero()) {
                mng::showWarning("Kwota wpłaty nie jest rozksięgowana w całości.\nPozostało do rozksięgowania: " +
                                     rozKsgWpl1Kwota(reszta),
                                 "OSTRZEŻENIE");
                return false;
            }
            // Interest with no tax sub-account to take it would not be booked either.
            if (!odsetkiPoza().isZero()) {
                mng::showWarning("Konto nie ma subkonta podatku, na które można zaksięgować odsetki: " +
                                     rozKsgWpl1Kwota(odsetkiPoza()),
                                 "OSTRZEŻENIE");
                return false;
            }
            return true;
        });
    if (!dobre) return 0;
    const int wynik = zapis_->write();  // raises when nothing was committed
    if (zapis_->naleznosciZmienione()) {
        // Nothing written: the dues are read again and the payment spread over them anew.
        kalkKK_->clear();
        kalkKK_->open(ksg_);
        fillIdKK();
        changeEdits(nullptr);
        return 0;
    }
    zapisane_ = true;
    bbWrite->SetEnabled(false);
    return wynik;
}

void T_FRozKsgWpl1::bbWriteClick(ui::Component*) {
    const int wynik = write();
    if (wynik != 0) SetModalResult(wynik);
}

void T_FRozKsgWpl1::bbKalkClick(ui::Component*) {
    mng::guardAsDefault(rozKsgWpl1Zrodlo, "T_FRozKsgWpl1::bbKalkClick",
                        "void __fastcall T_FRozKsgWpl::bbKalkClick(TObject *Sender)", 752, [&] {
                            kalk::KalkOdsetekGUI gui;
                            gui.setZaokraglenie(ini_->readInteger("ZAOKRĄGLENIA", "Odsetki", 1));
                            gui.pokazPelny(core::Currency(), ksg_.GetDataKsg(), ksg_.GetDataKsg(), true, false);
                        });
}

void T_FRozKsgWpl1::clearAll() {
    zapis_->pokwitowania().kwity.clear();
    rozbite_ = false;
    for (TNumEdit* e : {edNalNier, edNalRolny, edNalLesny, edNalOds, edNalKoszty, edWplNier, edWplRolny, edWplLas,
                        edWplOds, edWplKoszty})
        e->SetCurValue(core::Currency());
}

void T_FRozKsgWpl1::FormClose(ui::Component*, ui::CloseAction&) {
    mng::guardAsDefault(rozKsgWpl1Zrodlo, "T_FRozKsgWpl1::FormClose",
                        "void __fastcall T_FRozKsgWpl::FormClose(TObject *Sender, TCloseAction &Action)", 801, [&] {
                            ini_->writeBool(rozKsgWpl1Sekcja, rozKsgWpl1Klucz, cbOds->Checked());
                            otwarte_ = false;
                            clearAll();
                        });
}

void T_FRozKsgWpl1::FormActivate(ui::Component*) {
    if (edWplata->CanFocus()) edWplata->SetFocus();
}

void T_FRozKsgWpl1::FormKeyPress(ui::Component*, char32_t& key) {
    if (key != U'\r') return;
    key = 0;
    SelectNext(ActiveControl(), true, true);
}

}  // namespace ksiegowy

namespace ksiegowy {

OknoRozKsgWpl1::OknoRozKsgWpl1() : okno_(std::make_unique<T_FRozKsgWpl1>()) {}
OknoRozKsgWpl1::~OknoRozKsgWpl1() = default;

void OknoRozKsgWpl1::setKsg(const konta::TKsiegowanie& ksg) { okno_->setKsg(ksg); }

int OknoRozKsgWpl1::execute() { return okno_->ShowModal(); }

void instalujRozKsgWpl1() {
    oknaMetod().rozKsgWpl1 = [] { return std::make_unique<OknoRozKsgWpl1>(); };
}

}  // namespace ksiegowy
