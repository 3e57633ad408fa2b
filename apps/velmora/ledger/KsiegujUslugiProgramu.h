#pragma once
// The posting window's hand-offs as the program has them: the settlement selector opens the
// method windows (the older method's payment with interest over instalments among them), the
// payment with interest and costs opens its window, written postings go to the document
// register, payments are written back to the source system's account, costs payments run
// the reminder check, F7 opens the full interest calculator, the menus' payment wizard and
// write-off window, the posted payment's receipts go through the receipt window, and the two
// re-booking commands open their windows. The dialogs of modules not built yet are still the
// neutral ones.
#include <memory>

#include "obgui/KSIEG/KsiegujUslugi.h"

namespace konta {
class KsgRDK;
}
namespace kwity {
class KwitKsiegowania;
}

namespace obgui {

class KsiegujUslugiProgramu : public KsiegujUslugi {
public:
    KsiegujUslugiProgramu();
    ~KsiegujUslugiProgramu() override;

    int rozksieguj(const konta::TKsiegowanie& ksg, char metoda, konta::TKonto& konto,
                   kalk::KalkOdsetekKsg& odsetki) override;
    int ksiegujOdsetki(const KsgOdsDane& d, data::DataSet& ds) override;
    int drukujKwit(const KwitDane& d, data::DataSet& ds) override;
    void drukujOstatnieKwity() override;
    void rdkDodaj(int rok, int idSystemu, int idKsg) override;
    void rdkWyslij() override;
    void rdkWyczysc() override;
    void aktualizujWymiar(int idSystemu, const WymiarKsg& w) override;
    void sprawdzUpomnienia(const konta::TIdKW& konto) override;
    void edytujUpomnienie(TDM_INTF& dm) override;
    void kalkulator(core::Currency kwota, core::TDateTime od, core::TDateTime do_) override;
    int wizardWplat(const konta::TKsiegowanie& ksg, const std::string& formaNazwa) override;
    int rozksiegujNaRaty(const konta::TKsiegowanie& ksg) override;
    int odpisUmorzenie(const konta::TKsiegowanie& ksg) override;
    int odroczenie(const konta::TKsiegowanie& ksg) override;
    void przelewy(const konta::TKsiegowanie& ksg) override;
    // The maker named by "Sposób tworzenia tytułu" of [TYT EDITOR] ("TytMaker" unless set).
    void nowyTytul(const konta::TIdKW& konto, int rok) override;
    std::unique_ptr<OknoPrzeksiegowania> przeksiegowanie(const PrzeksiegowanieDane& d, TDM_INTF& dm) override;
    std::unique_ptr<OknoPrzeksiegowania> rozksiegujZobowiazania(const RozKsgZobDane& d, TDM_INTF& dm) override;

private:
    konta::KsgRDK& rdk();
    kwity::KwitKsiegowania& kwity();
    std::unique_ptr<konta::KsgRDK> rdk_;
    std::unique_ptr<kwity::KwitKsiegowania> kwity_;
};

// At the program's start: the posting window as the preset posting window's, the wizard
// among the settlement selector's windows, the reminder check and the decision editor in the
// settlement writers' services, and the services above.
void instalujKsiegowanie();

// At the start, once the program is connected and logged in: hands the postings that a
// program ending before it could left noted to the document register. A failure is logged
// and shown; the notes wait for the next start.
void dokonczPrzekazaniaDoRejestru();

}  // namespace obgui
