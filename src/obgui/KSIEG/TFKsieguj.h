#pragma once
// The posting window: one assessment account chosen by its number, its sums, instalments,
// postings, arrears and reminders, and the new posting entered in the posting edit form's panel
// and written with its posting id and its yearly payment or refund number. The entries the
// operator makes are remembered as the next posting's defaults. Controls: TFKsieguj.form.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/DataSource.h"
#include "obgui/KSIEG/T_FEdKsg.h"
#include "konta/TIdK.h"

namespace data {
class ClientDataSet;
class DataSet;
}
namespace konta {
class ListaTyt;
class OsobyDS;
class TKonto;
class TKsiegowanie;
}
namespace hvtools {
class DBCounter;
}
namespace mng {
class TransactionDB;
}
namespace Data4Ksg {
class OdczytKsiegowan;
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
class PopupMenu;
class RadioGroup;
class StringGrid;
}
namespace obgui {
class OknoPrzeksiegowania;
}
class T_ListHip4KWFRM;

namespace obgui {

class TFKsieguj : public T_FEdKsg {
public:
    explicit TFKsieguj(ui::Component* owner = nullptr);
    ~TFKsieguj() override;

    int ShowModal() override;
    void accountLoaded() override;   // ChNrKontaEx
    void onSelect(const mng::EntityID& id) override;
    bool isSameAccount() override;

    // Installs the window as the preset posting window's.
    static void zainstaluj();
    // The postings written on the account last shown, since it was loaded in this showing.
    int zapisaneKsiegowania() const;

    void OpenDataSets();
    void NoweKonto();
    virtual void UstalRok();
    // pokazane: the account stays shown after; when it does not (the window goes back to the
    // number entry), its instalments and grid wait for the next showing.
    void UstalStanKonta(bool pokazane = true);
    void Bilans();
    void WalidujKonto(bool biezace);
    void MalujGrid(bool biezace);
    void fillZal();
    void NoweKsieg();
    void SortujKsg(const std::string& order);

    // The posting road.
    void btKsiegujClick(ui::Component* sender);
    bool SprawdzKsg() override;
    int Ksieguj();
    int ZapiszKsiegowanie();
    // The storno of the postings list's current row to the change log, in a transaction of
    // its own; with a transaction, in the storno's.
    void LogKsg() override;
    void LogKsg(mng::TransactionDB& transakcja);

    // The entry panel.
    virtual void UstawTyp(char typ, bool reset);
    virtual void TypWybrany(ui::Component* combo, bool reset);
    virtual void TypKlawisz(int& key);
    // The amount of the charges left to pay (of the typed instalment and liability).
    void PodpowiedzKwote();
    // The control the instalments view and the calculator give the focus back to.
    void SetLastControl(ui::Component* sender);
    ui::Control* ostatniaKontrolka() const { return ostatnia_; }
    // The entries as the next posting's defaults (the booking date only inside the open
    // period).
    void SetLastParams(ui::Component* sender);
    // The chooser of a posting form as this account's sub-accounts (or the assessment accounts).
    void UstawListeKont(T_FEdKsg& forma, bool kontaK);

    // Commands.
    void btRatyClick(ui::Component* sender);
    void btKsgClick(ui::Component* sender);
    void btZalClick(ui::Component* sender);
    void btUpomClick(ui::Component* sender);
    void bbRefreshClick(ui::Component* sender);
    void m_StornoKsgTMIClick(ui::Component* sender);
    void rgWybZalClick(ui::Component* sender);
    void bbKsgOdsClick(ui::Component* sender);
    void bbKalkClick(ui::Component* sender);
    void bbNotesClick(ui::Component* sender);
    void m_WymiarSBClick(ui::Component* sender);
    void m_EdKWSBClick(ui::Component* sender);
    void m_EdKsgTMIClick(ui::Component* sender);
    void m_RozKsgZobTMIClick(ui::Component* sender);
    void FormKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void gKsgKeyPress(ui::Component* sender, char32_t& key);
    // Runs a dialog over the current row of the postings list: its result 1 applies the
    // list's changes (through zastosuj when given), anything else drops them; then the window
    // is refreshed and the row found again.
    void EdytujWierszKsg(const std::function<int()>& dialog, bool edytujNajpierw,
                         const std::function<bool()>& zastosuj = {});
    // A re-booking window over the postings list: its postings stored, then handed on.
    void Przeksieguj(std::unique_ptr<OknoPrzeksiegowania> okno);

    // Menus.
    void PokazMenu(ui::Button* przycisk, ui::PopupMenu* menu);
    void m_OpRatyBTClick(ui::Component* sender);
    void m_OpKsgBTClick(ui::Component* sender);
    void m_OpZalBTClick(ui::Component* sender);
    void m_OpUpBTClick(ui::Component* sender);
    void m_PrintLastKwitTMIClick(ui::Component* sender);
    void m_PrintRatyTMIClick(ui::Component* sender);
    void m_PrintKsgTMIClick(ui::Component* sender);
    void m_PrintZalTMIClick(ui::Component* sender);
    void m_WizardSplNalBiezTMIClick(ui::Component* sender);
    void m_WizardSplNalZalTMIClick(ui::Component* sender);
    void m_RozNalTMIClick(ui::Component* sender);
    void m_RozZalTMIClick(ui::Component* sender);
    void m_OdpUmNalTMIClick(ui::Component* sender);
    void m_OdpUmZalTMIClick(ui::Component* sender);
    void m_UOdrNalTMIClick(ui::Component* sender);
    void m_OdrZalTMIClick(ui::Component* sender);
    void m_PrzelPrintTMIClick(ui::Component* sender);
    void m_PrintPrzelTMIClick(ui::Component* sender);
    void m_RozKsgZalBiezClick(ui::Component* sender);
    void m_DziennikTMIClick(ui::Component* sender);
    void m_EdUpomTMIClick(ui::Component* sender);
    void m_EdTytTMIClick(ui::Component* sender);
    void m_PrintNewTytTMIClick(ui::Component* sender);
    void rgUpTytClick(ui::Component* sender);
    void runWizardWpl(bool biezace);
    void OtworzUpomnienia();
    void OtworzTytuly();
    void PokazTytuly(bool tytuly);
    // "TYTUŁ" while the account has an active title.
    void ZnacznikTytulu();
    void DrukujKarteKonta(const std::string& tytul, unsigned sekcje);

    int rok() const { return PROK; }
    konta::TKonto& konto() { return *m_Konto; }
    core::TDateTime biezacaData() const;
    void setBiezacaData(core::TDateTime d);
    data::ClientDataSet& ksieg();
    data::ClientDataSet& caleKsieg();
    data::ClientDataSet& zal();

    ui::Panel* m_KontoHeaderPA;
    ui::Panel* paEdycja;
    ui::Panel* paRaty;
    ui::Panel* paKsg;
    ui::Panel* paZal;
    ui::Panel* paUpom;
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
    ui::Button* bbKsgOds;
    ui::DBLookupComboBox* cbTyp;
    ui::Label* lbKorSalda;
    ui::DBLookupComboBox* cbKorSalda;
    ui::StringGrid* tNagl;
    ui::StringGrid* tRaty;
    ui::DBGrid* gOsoby;
    ui::DBGrid* gKsg;
    ui::DBGrid* gZal;
    ui::DBGrid* gUpom;
    ui::DBGrid* gTyt;
    ui::Button* m_OpRatyBT;
    ui::Button* m_OpKsgBT;
    ui::Button* m_OpZalBT;
    ui::Button* m_OpUpBT;
    ui::PopupMenu* m_OpRatyPM;
    ui::PopupMenu* m_OpKsgPM;
    ui::PopupMenu* m_OpZalPM;
    ui::PopupMenu* m_OpUpPM;
    ui::MenuItem* m_PrintOldUpomTMI;
    ui::MenuItem* m_EdUpomTMI;
    ui::MenuItem* m_EdTytTMI;
    ui::MenuItem* m_PrintNewTytTMI = nullptr;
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

    data::DataSource dsCaleKsieg;
    data::DataSource dsZal;
    data::DataSource dsUpom;
    data::DataSource dsTyt;
    data::DataSource dsListaOsob;

private:
    void FormShow(ui::Component* sender);
    void FormActivate(ui::Component* sender);
    void FormDeactivate(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void wejscieNumeru();
    void bbWriteClick(ui::Component* sender);
    void m_ChangeKontoClick(ui::Component* sender);
    void cbTypCloseUp(ui::Component* sender);
    void cbTypKeyUp(ui::Component* sender, int& key, ui::ShiftState shift);
    void cbTypExit(ui::Component* sender);
    void cbKorSaldaCloseUp(ui::Component* sender);
    void cbKorSaldaKeyUp(ui::Component* sender, int& key, ui::ShiftState shift);
    void cbKorSaldaExit(ui::Component* sender);
    void cbKontrKsgEnter(ui::Component* sender);
    void cbKontrKsgExit(ui::Component* sender);
    void cbWymiarExit(ui::Component* sender);
    void edDataKsiegExit(ui::Component* sender);
    void edKwotaChange(ui::Component* sender);
    void edKwotaVatExit(ui::Component* sender);
    void edRataKeyUp(ui::Component* sender, int& key, ui::ShiftState shift);
    void SprPoprSetCtrl(ui::Component* sender);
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
    bool SprawdzKontoKsg();
    bool SprawdzZnak();
    void Uzupelnij_Dane();
    int RozksiegujNaKK();
    int RozksiegujNaKontrKsg();
    int RozksiegujNaRate();
    // A payment to be distributed needs its payment form; without one the entry stays.
    bool MaFormeWplaty();
    int NajnizszaRata();
    int printKwit();
    void AktualizujWymiar();
    void EksportujDoRDK();
    void SprawdzUpomnienia();
    // In the posting's transaction, before its rows are written: locks the charge or payment
    // `k` it settles and reads the account's postings afresh, balanced as the window balanced
    // them; raises ZmianaKontrKsg when what is open of it is no longer what the window
    // showed, when it is gone, or when another workstation is settling it.
    void sprawdzKontrKsg(mng::TransactionDB& t, int k);
    // One step after the posting is stored: its failure is reported alone.
    void poZapisie(const std::function<void()>& krok);
    konta::TKsiegowanie naglowek(bool biezace);
    // After a menu's dialog: a written one recomputes the account; the remembered type and
    // the focus come back in every case.
    void poDialogu(int wynik, bool odswiez = true);
    bool czyLaczne(core::TDateTime data) const;
    core::Currency kosztyUpomnien() const;
    void kontrKsgCalcFields(data::DataSet& ds);
    void zarejestrujLiczniki(int rokWplat, int start);
    void gKsgDraw(ui::Component*, const ui::Rect& rect, int dataCol, ui::Column& column, unsigned state);
    void gUpomDraw(ui::Component*, const ui::Rect& rect, int dataCol, ui::Column& column, unsigned state);

    int PROK = 0;
    bool przelaczKsiegowania_ = true;
    bool przelaczInneKonto_ = true;
    bool kontoZaladowane_ = false;
    bool odrzucony_ = false;
    // The ids of the account's postings when it was loaded, and how many postings have come
    // since that this operator may have written (another operator's are not this window's).
    std::set<int> ksiegowaniaNaPoczatku_;
    bool stanPoczatkowy_ = false;
    int noweKsiegowania_ = 0;
    void policzNoweKsiegowania();
    void kontoKsgZobowiazania();
    // The last posting was refused because its counter-posting changed meanwhile.
    bool zmienionaKontrKsg_ = false;
    // The date the account was balanced at when it was read.
    core::TDateTime stanNaDzien_ = 0;
    // What the account (m_Konto), its sums and its instalments grid were built from; while it
    // holds and the postings read again are those it was built from, they are kept. Whatever
    // changes the account or what was built from it drops it.
    struct StanKonta {
        int system = 0, konto = 0, rok = 0;
        core::TDateTime data = 0;
        bool biezace = true;
        bool operator==(const StanKonta&) const = default;
    };
    std::optional<StanKonta> zbudowane_;
    bool siatkaBiezace_ = true;  // the view the instalments grid shows
    bool wykazAktualny_ = false;   // the account's instalment rows follow its postings
    bool siatkaAktualna_ = false;  // the grid shows those rows
    // The account handed to something that may change it, or the date it shows changed.
    void kontoZmienione() { zbudowane_.reset(); }
    ui::Button* biezacyWidok_ = nullptr;
    ui::Control* ostatnia_ = nullptr;
    std::unique_ptr<konta::TKonto> m_Konto;
    // The window's postings as last read: read again, only what was written since is read.
    std::unique_ptr<Data4Ksg::OdczytKsiegowan> odczytKsieg_;
    std::unique_ptr<kalk::KalkOdsetekKsg> kalkOds_;
    std::unique_ptr<kalk::KalkKK> naleznosci_;
    std::unique_ptr<konta::OsobyDS> osoby_;
    std::unique_ptr<hvtools::DBCounter> cntIdKsg_;
    std::unique_ptr<hvtools::DBCounter> cntNrWpl_;
    std::unique_ptr<hvtools::DBCounter> cntNrZw_;
    std::unique_ptr<konta::ListaTyt> listaTyt_;
    std::unique_ptr<T_ListHip4KWFRM> hipoteki_;
};

}  // namespace obgui
