#pragma once
// What the posting window hands over to the neighbouring modules: the settlement selector,
// the interest-posting dialog, receipts, the document register, the write-back to the source
// system's account, the reminder check and the enforcement titles. Each module installs its
// own; until then the window works with the neutral one (no dialog takes a payment, nothing
// is printed or handed over).
#include <functional>
#include <memory>
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "konta/TIdK.h"

class TDM_INTF;
namespace data {
class DataSet;
}
namespace mng {
class TransactionDB;
}
namespace konta {
class TKonto;
class TKsiegowanie;
}
namespace kalk {
class KalkOdsetekKsg;
}

namespace obgui {

// A posting refused because the charge or payment it settles is no longer open as the
// posting window showed it.
class ZmianaKontrKsg : public core::Exception {
public:
    using core::Exception::Exception;
    // The operator's warning: the change, that nothing was written and what comes next.
    std::string ostrzezenie() const
    {
        return message() + "\nNic nie zostało zaksięgowane. Stan konta zostanie odczytany ponownie: sprawdź go i "
                           "zaksięguj jeszcze raz.";
    }
};

// The interest-posting dialog's preset values.
struct KsgOdsDane {
    core::TDateTime dataKsg = 0;
    core::TDateTime dataWyk = 0;
    core::TDateTime odsetkiOd = 0;
    konta::TIdKW konto;
    core::Currency naleznosc;
    core::Currency nalKoszty;
    core::Currency nalOdsetki;
    core::Currency kwotaOdsetek;
    core::Currency kosztyDoKsiegowania;
    core::Currency kwotaWplaty;
    core::Currency pozostalo;
    std::string status;
    int kontrKsg = 0;
    std::string forma;
    bool zZaleglosci = false;   // opened from the arrears view
    // Run in the payment's transaction before it is written: the posting window's check of
    // what the payment settles (raises ZmianaKontrKsg to write nothing).
    std::function<void(mng::TransactionDB&)> sprawdz;
};

// The posting record of the other-systems interface.
struct WymiarKsg {
    konta::TIdKW konto;
    int idKontaK = 0;
    int idZobow = 0;
    int rok = 0;
    char typ = ' ';
    bool biezace = true;
    int kontrKsg = 0;
    std::string notes;
    int idRaty = 0;
};

// The receipt window's inputs.
struct KwitDane {
    std::string forma;
    bool biezace = true;
    int rataOd = 0;
    int rataDo = 0;
    core::Currency pozostalo;
};

// "Przeksięgowanie saldo <-> bieżące": the re-distribution form's presets.
struct PrzeksiegowanieDane {
    core::TDateTime dataKsg = 0;
    core::Currency nadplata;   // the account's overpayments
    bool laczne = false;       // joint monetary liability on the window's date
    bool saldo = false;        // the selected posting is a balance one
};

// "Rozksięgowanie wpłaty na kilka zobowiązań": the re-booking form's presets.
struct RozKsgZobDane {
    core::TDateTime data = 0;
    bool biezace = true;
    int kontoK14 = 0;   // the sub-accounts of liabilities 14, 15 and 16 (0: none)
    int kontoK15 = 0;
    int kontoK16 = 0;
    konta::TKonto* konto = nullptr;
};

// A re-booking window over the postings list: shown modally (1 when it appended postings);
// the posting window stores them and calls wTransakcji in their transaction (the register's
// notes, the change-log row), then poZapisie once committed (ids confirmed, register
// hand-off), and odrzuc when they were not stored.
class OknoPrzeksiegowania {
public:
    virtual ~OknoPrzeksiegowania() = default;
    virtual int pokaz() = 0;
    virtual void wTransakcji(mng::TransactionDB& transakcja) = 0;
    virtual void poZapisie() = 0;
    virtual void odrzuc() = 0;
};

class KsiegujUslugi {
public:
    virtual ~KsiegujUslugi() = default;
    // Settlement selector over the window's account and interest adapter: the dialog's modal
    // result, 0 when no dialog took the payment.
    virtual int rozksieguj(const konta::TKsiegowanie&, char /*metoda*/, konta::TKonto&, kalk::KalkOdsetekKsg&)
    {
        return 0;
    }
    // Interest-posting dialog over the postings dataset; its modal result.
    virtual int ksiegujOdsetki(const KsgOdsDane&, data::DataSet&) { return 0; }
    // Receipt of the dataset's current row: 3 closes the posting window.
    virtual int drukujKwit(const KwitDane&, data::DataSet&) { return 1; }
    // Document register buffer.
    virtual void rdkDodaj(int /*rok*/, int /*idSystemu*/, int /*idKsg*/) {}
    virtual void rdkWyslij() {}
    virtual void rdkWyczysc() {}
    // Write-back to the source system's account.
    virtual void aktualizujWymiar(int /*idSystemu*/, const WymiarKsg&) {}
    // Open reminders of the account after a costs payment.
    virtual void sprawdzUpomnienia(const konta::TIdKW&) {}
    // Interest calculator from the window (F7).
    virtual void kalkulator(core::Currency, core::TDateTime, core::TDateTime) {}

    // The dialogs of the window's menus, each over the header of the posting being entered
    // (its current-year flag set by the command); the modal result, 1 when something was
    // written.
    // "Spłata listy należności/zaległości": the payment wizard with the payment form's name.
    virtual int wizardWplat(const konta::TKsiegowanie&, const std::string& /*formaNazwa*/) { return 0; }
    // "Rozksięgowanie kwoty wpłaty na raty ...".
    virtual int rozksiegujNaRaty(const konta::TKsiegowanie&) { return 0; }
    // "Odpisywanie/Umarzanie ...".
    virtual int odpisUmorzenie(const konta::TKsiegowanie&) { return 0; }
    // "Odraczanie rat ...".
    virtual int odroczenie(const konta::TKsiegowanie&) { return 0; }
    // "Druk blankietu przelewu ...".
    virtual void przelewy(const konta::TKsiegowanie&) {}
    // "Wystawienie nowego tytułu wykonawczego" for the account, its postings of the year.
    virtual void nowyTytul(const konta::TIdKW&, int /*rok*/) {}
    // "Przeksięgowanie saldo <-> bieżące" over the postings list (none: nothing opens).
    virtual std::unique_ptr<OknoPrzeksiegowania> przeksiegowanie(const PrzeksiegowanieDane&, TDM_INTF&)
    {
        return nullptr;
    }
    // "Rozksięgowanie wpłaty na kilka zobowiązań" over the postings list.
    virtual std::unique_ptr<OknoPrzeksiegowania> rozksiegujZobowiazania(const RozKsgZobDane&, TDM_INTF&)
    {
        return nullptr;
    }
    // "Druk ostatnio wystawionego kwitu".
    virtual void drukujOstatnieKwity() {}
    // "Edycja zaznaczonego upomnienia": the reminder edit form over the data module.
    virtual void edytujUpomnienie(TDM_INTF&) {}
};

// The modules' installed services (the neutral ones when none is).
KsiegujUslugi& ksiegujUslugi();
void ustawKsiegujUslugi(std::shared_ptr<KsiegujUslugi> uslugi);

}  // namespace obgui
