#pragma once
// "Rozksięgowanie wpłaty na zobowiązania (STARA METODA!!!)": the older split of a payment on
// the joint monetary liability over the property (14), agricultural (15) and forest (16) tax,
// with interest and reminder costs. "&Rozksięguj" takes the costs off the payment first and
// splits the rest into principal and interest over the dues; the operator may correct the
// amounts; "&Księguj" writes them (ZapisRozKsgWpl1) once the whole payment is distributed.
// Controls: T_FRozKsgWpl1.form.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "baseforms/T_FEDITONE.h"
#include "core/Currency.h"
#include "konta/TIdK.h"
#include "konta/TKsiegowanie.h"

class TNumEdit;
namespace ui {
class CheckBox;
class Label;
}  // namespace ui
namespace kalk {
class KalkKK;
}
namespace kyutils {
class TMyIni;
}

namespace ksiegowy {

class Pokwitowania;
class ZapisRozKsgWpl1;

// Amounts per (liability, kind): 'W' principal of a tax, 'D' interest counted to a tax,
// 'K' costs (liability 2). A key read that is not there is added with 0.
class TabelaKwot {
public:
    core::Currency& operator()(int idZobow, char rodzaj) { return kwoty_[{idZobow, rodzaj}]; }
    core::Currency get(int idZobow, char rodzaj) const;
    void clear() { kwoty_.clear(); }

private:
    std::map<std::pair<int, char>, core::Currency> kwoty_;
};

class T_FRozKsgWpl1 : public T_FEDITONE {
public:
    // The liabilities of the joint liability's taxes, and the key of the costs.
    static constexpr int kNieruchomosci = 14;
    static constexpr int kRolny = 15;
    static constexpr int kLesny = 16;
    static constexpr int kKoszty = 2;

    explicit T_FRozKsgWpl1(ui::Component* owner = nullptr);
    ~T_FRozKsgWpl1() override;

    // The payment; selects the counters of its system and year. Call once, before showing.
    void setKsg(const konta::TKsiegowanie& ksg);
    const konta::TKsiegowanie& getKsg() const { return ksg_; }
    // Loads the dues, proposes the amounts and shows the window; its modal result.
    int ShowModal() override;
    // The write of "&Księguj": 0 when refused (the window stays open), else the result of
    // the receipts (1 when they were not shown or cancelled).
    int write();

    const TabelaKwot& tabela() const { return tabela_; }
    const std::vector<konta::TIdKK>& listaIdKK() const { return lstIdKK_; }
    kalk::KalkKK& kalkKK() { return *kalkKK_; }
    bool zapisane() const { return zapisane_; }
    // The receipts of the window's writes.
    Pokwitowania& pokwitowania();

    TNumEdit* edWplata;
    TNumEdit* edRataOd;
    TNumEdit* edRataDo;
    TNumEdit* edWplNier;
    TNumEdit* edNalNier;
    TNumEdit* edWplRolny;
    TNumEdit* edNalRolny;
    TNumEdit* edWplLas;
    TNumEdit* edNalLesny;
    TNumEdit* edWplOds;
    TNumEdit* edNalOds;
    TNumEdit* edWplKoszty;
    TNumEdit* edNalKoszty;
    TNumEdit* edRazemNalWpl;
    TNumEdit* edRazemNal;
    TNumEdit* edWplSuma;
    TNumEdit* edNalSuma;
    TNumEdit* edNadpl;
    ui::Label* lbNadpl;
    ui::CheckBox* cbOds;
    ui::Button* bbRozKSg;
    ui::Button* bbKalk;
    ui::Button* bbRefresh;

protected:
    void bbWriteClick(ui::Component* sender) override;

private:
    friend class ZapisRozKsgWpl1;

    void fillIdKK();
    void loadNal();
    void allotWpl(core::Currency kwota);
    void suggestOds();
    void splitWpl();
    core::Currency calcOds(int idZobow, core::Currency razemWpl);
    bool adjustOds(int idZobow, core::Currency rozdzielone);
    void clearAll();
    bool maSubkonto(int idZobow) const;
    TNumEdit* poleWpl(int idZobow) const;
    // Interest not yet on a tax: what the table's interest shares leave of edWplOds.
    core::Currency odsetkiPoza() const;

    void changeEdits(ui::Component* sender);
    void sumujNal(ui::Component* sender);
    void sumujWpl(ui::Component* sender);
    void SumaWplChange(ui::Component* sender);
    void cbOdsClick(ui::Component* sender);
    void bbRozKSgClick(ui::Component* sender);
    void bbKalkClick(ui::Component* sender);
    void FormActivate(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void FormKeyPress(ui::Component* sender, char32_t& key);

    konta::TKsiegowanie ksg_;
    std::unique_ptr<kalk::KalkKK> kalkKK_;
    std::unique_ptr<kyutils::TMyIni> ini_;
    std::vector<konta::TIdKK> lstIdKK_;
    std::map<int, bool> subkonta_;
    TabelaKwot tabela_;
    std::unique_ptr<ZapisRozKsgWpl1> zapis_;
    bool rozbite_ = false;
    bool otwarte_ = false;   // the handlers of the opened window are live
    bool zapisane_ = false;  // committed: no second write
};

// The old-method window as the selector opens it.
class OknoRozKsgWpl1 : public OknoMetody {
public:
    OknoRozKsgWpl1();
    ~OknoRozKsgWpl1() override;
    void setKsg(const konta::TKsiegowanie& ksg) override;
    int execute() override;
    T_FRozKsgWpl1& okno() { return *okno_; }

private:
    std::unique_ptr<T_FRozKsgWpl1> okno_;
};

// Puts the old-method window among the selector's windows (joint-liability payments of
// the older road).
void instalujRozKsgWpl1();

}  // namespace ksiegowy
