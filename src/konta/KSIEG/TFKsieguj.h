/*
 * Declares the posting window as a specialisation of T_FWbKonta: it overrides that class's virtual
 * methods for showing, loading, selecting and comparing accounts, and adds the posting steps and
 * commands. The methods share the account object, the year in PROK and the counters, which are
 * kept as private members. Datasets are handed out by reference and reach data-aware controls
 * through the data sources held here.
 */
#pragma once
// The posting window: one assessment account chosen by its number, its sums, instalments,
// postings, arrears and reminders, and the new posting written with its posting id and its
// yearly payment or refund number. Controls: TFKsieguj.form.
#include <memory>
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/DataSource.h"
#include "konta/GUI/T_FWbKonta.h"
#include "konta/TIdK.h"

namespace data {
// Forward declarations are enough for types used here through pointers, references or unique_ptr.
// DataSource is included in full because the window holds its sources by value.
class ClientDataSet;
class DataSet;
}
namespace konta {
class TKonto;
}
namespace hvtools {
class DBCounter;
}
namespace kalk {
class KalkOdsetekKsg;
class KalkKK;
}
namespace ui {
class Button;
class Column;
struct Rect;
class DateTimePicker;
class DBGrid;
class DBLookupComboBox;
class DBEdit;
class Edit;
class Label;
class Memo;
class MenuItem;
class Panel;
class RadioGroup;
class StringGrid;
}

namespace obgui {

// The unique_ptr members make the window impossible to copy, so it has to be passed by reference
// or pointer.
class TFKsieguj : public T_FWbKonta {
public:
    explicit TFKsieguj(ui::Component* owner = nullptr);
    // Has to be defined where TKonto, KalkOdsetekKsg and DBCounter are complete. Defaulting it in
    // this header would break files that see only the forward declarations, because unique_ptr
    // cannot delete an incomplete type.
    ~TFKsieguj() override;

    int ShowModal() override;
    void accountLoaded() override;   // ChNrKontaEx
    void onSelect(const mng::EntityID& id) override;
    bool isSameAccount() override;

    // Installs the window as the preset posting window's.
    static void zainstaluj();

    void OpenDataSets();
    void NoweKonto();
    void UstalRok();
    void UstalStanKonta();
    void Bilans();
    void WalidujKonto(bool biezace);
    void MalujGrid(bool biezace);
    void fillZal();
    void NoweKsieg();
    void SortujKsg(const std::string& order);

    // The posting road.
    void btKsiegujClick(ui::Component* sender);
    bool SprawdzKsg();
    int Ksieguj();
    int ZapiszKsiegowanie();

    // Commands.
    void btRatyClick(ui::Component* sender);
    void btKsgClick(ui::Component* sender);
    void btZalClick(ui::Component* sender);
    void btUpomClick(ui::Component* sender);
    void bbRefreshClick(ui::Component* sender);
    void m_StornoKsgTMIClick(ui::Component* sender);
    void rgWybZalClick(ui::Component* sender);
    void bbKsgOdsClick(ui::Component* sender);

    int rok() const { return PROK; }
    // m_Konto must hold an object before this is called. The reference lasts only until that
    // pointer is reset or given another account, so it should not be kept across a change of
    // account.
    konta::TKonto& konto() { return *m_Konto; }
    core::TDateTime biezacaData() const;
    void setBiezacaData(core::TDateTime d);
    data::ClientDataSet& ksieg();
    data::ClientDataSet& caleKsieg();
    data::ClientDataSet& zal();

    // The control pointers have no initial value, unlike biezacyWidok_, which starts as null.
    // Until they are assigned they must not be read, and a null test on them proves nothing.
    ui::Panel* m_KontoHeaderPA;
    ui::Panel* paRaty;
    ui::Panel* paKsg;
    ui::Panel* paZal;
    ui::Panel* paUpom;
    ui::Panel* paWpis;
    ui::Panel* paRatyNagl;
    ui::Edit* edOpisKonta;
    ui::Edit* edNazStatus;
    ui::Edit* ed3Tyt;
    ui::Memo* mListaKK;
    ui::DateTimePicker* dtpBiezData;
    ui::Button* btRaty;
    ui::Button* btKsg;
    ui::Button* btZal;
    ui::Button* btUpom;
    ui::Button* bbNotes;
    ui::Button* bbKalk;
    ui::Button* bbRefresh;
    ui::Button* m_WymiarSB;
    ui::Button* m_EdKWSB;
    ui::Button* btKsieguj;
    ui::Button* bbKsgOds;
    ui::DBLookupComboBox* cbTyp;
    ui::DBLookupComboBox* cbKorSalda;
    ui::DBLookupComboBox* cbWymiar;
    ui::DBLookupComboBox* cbForma;
    ui::DBLookupComboBox* cbKontrKsg;
    ui::DBEdit* edKwota;
    ui::DBEdit* edRata;
    ui::DBEdit* edDataKsieg;
    ui::DBEdit* edDataWyk;
    ui::DBEdit* edNotes;
    ui::StringGrid* tNagl;
    ui::StringGrid* tRaty;
    ui::DBGrid* gKsg;
    ui::DBGrid* gZal;
    ui::DBGrid* gUpom;
    ui::RadioGroup* rgWybZal;
    ui::RadioGroup* rgUpTyt;
    ui::MenuItem* m_EdKsgTMI;
    ui::MenuItem* m_StornoKsgTMI;
    ui::Label* lbSaldoP;
    ui::Label* lbPrzypSalda;
    ui::Label* lbOdpSalda;
    ui::Label* lbUmZal;
    ui::Label* lbWplZal;
    ui::Label* lbZwrZal;
    ui::Label* lbBilSalda;
    ui::Label* lbPrzypisy;
    ui::Label* lbPrzOcz;
    ui::Label* lbOdpisy;
    ui::Label* lbOdpOcz;
    ui::Label* lbUmBiez;
    ui::Label* lbWplatyB;
    ui::Label* lbZwroty;
    ui::Label* lbOdsetki;
    ui::Label* lbKoszty;
    ui::Label* lbOplProl;
    ui::Label* lbSaldoDnia;
    ui::Label* lbSaldoKon;

    // Held by value, so the sources live as long as the window; whatever is linked to them must
    // not use them afterwards.
    data::DataSource dsKsieg;
    data::DataSource dsCaleKsieg;
    data::DataSource dsZal;
    data::DataSource dsUpom;
    data::DataSource dsTypy;
    data::DataSource dsKorSalda;
    data::DataSource dsFormy;
    data::DataSource dsKK2KW;
    data::DataSource dsKontrKsg;

private:
    // These handlers have the same signature as the FrameEnter method that T_WyborKontaFR
    // registers with its FormBinder; a handler bound that way cannot change its parameters on its
    // own.
    void FormShow(ui::Component* sender);
    void FormActivate(ui::Component* sender);
    void bbWriteClick(ui::Component* sender);
    void m_ChangeKontoClick(ui::Component* sender);
    void cbTypCloseUp(ui::Component* sender);
    void cbKontrKsgEnter(ui::Component* sender);
    void cbKontrKsgExit(ui::Component* sender);
    void dtpBiezDataChange(ui::Component* sender);
    void tmiTypClick(ui::Component* sender);
    void RataClick(ui::Component* sender);
    void tmiDataKsgClick(ui::Component* sender);
    void tmiDataWykClick(ui::Component* sender);

    void KolorSalda(ui::Label* a, ui::Label* b, core::Currency kwota);
    void pokazWidok(ui::Panel* widok, ui::Button* przycisk, int wysokosc);
    void wlaczPolecenia(bool konto);
    void PokazListeKK();
    void UstawWyborKK();
    void UstawTyp(char typ, bool reset);
    bool SprawdzKontoKsg();
    bool SprawdzZnak();
    void Uzupelnij_Dane();
    int RozksiegujNaKK();
    int RozksiegujNaKontrKsg();
    int RozksiegujNaRate();
    int NajnizszaRata();
    int printKwit();
    void AktualizujWymiar();
    void EksportujDoRDK();
    void SprawdzUpomnienia();
    void LogStorno();
    bool czyLaczne(core::TDateTime data) const;
    // Being const, this cannot replace the window's own members, but const does not reach through
    // m_Konto: the account object behind the pointer can still be changed.
    core::Currency kosztyUpomnien() const;
    void kontrKsgCalcFields(data::DataSet& ds);
    void zarejestrujLiczniki(int rokWplat, int start);
    void gKsgDraw(ui::Component*, const ui::Rect& rect, int dataCol, ui::Column& column, unsigned state);

    // rok() returns 0 until a year has been stored here.
    int PROK = 0;
    bool przelaczKsiegowania_ = true;
    bool przelaczInneKonto_ = true;
    bool kontoZaladowane_ = false;
    bool odrzucony_ = false;
    // Remembers a button rather than a panel. It is null at first, so it must be tested before
    // use.
    ui::Button* biezacyWidok_ = nullptr;
    std::string korekta_;
    // Members are destroyed in reverse order of declaration: the counters go first, then kalkOds_,
    // then m_Konto and only later the data sources. Moving a declaration changes that order, which
    // matters if one object still reaches another while being destroyed.
    std::unique_ptr<konta::TKonto> m_Konto;
    std::unique_ptr<kalk::KalkOdsetekKsg> kalkOds_;
    // All three counters start empty and must be set before use; assigning a new one deletes the
    // one held before.
    std::unique_ptr<hvtools::DBCounter> cntIdKsg_;
    std::unique_ptr<hvtools::DBCounter> cntNrWpl_;
    std::unique_ptr<hvtools::DBCounter> cntNrZw_;
};

}  // namespace obgui
