#pragma once
// The assessment-account editor: loads one account with its owners (the ledger's own
// systems 8, 33, 39 from OB_WL2KW, editable; other systems through their owner reader,
// read-only), its sub-accounts and mortgage links, and saves through EdycjaKWCommit. It
// also opens in account-number entry (the account chosen there is loaded) and registers a
// new account of the ledger's own systems.
#include <memory>

#include "obgui/GUI/WBObserver.h"
#include "konta/TIdK.h"

class T_EdycjaKWFRM;
namespace konta {
class OsobyDS;
}
namespace mng {
class QueryDB;
}
namespace nms {
class Podmiot;
}
namespace data {
class DataSet;
}

namespace obgui {

class PrzKontaKCtrl;
class T_WyborKontaFR;

class SzukajKWCtrl {
public:
    SzukajKWCtrl();
    ~SzukajKWCtrl();
    SzukajKWCtrl(const SzukajKWCtrl&) = delete;
    SzukajKWCtrl& operator=(const SzukajKWCtrl&) = delete;

    // The page the dialog shows a loaded account on.
    enum class Strona { Wlasciwosci, Wlasciciele, KontaKsiegowe, Hipoteki };

    // Loads the account and shows the dialog; its modal result.
    int execute(const konta::TIdKW& konto);
    // The dialog in account-number entry: the account the operator chooses is loaded and
    // shown on the page (the mortgage links exist for accounts of system 39 only; another
    // account is shown on its properties); its modal result.
    int wybierz(Strona strona);
    // A new account of the ledger's own systems: the operator picks the system, types a
    // number not yet registered, adds the owners and the sub-accounts; "Zapisz" registers
    // the account with them. Its modal result.
    int nowe();
    void onSelect(const konta::TIdKW& konto);
    void addLink(const mng::EntityID& id);

    T_EdycjaKWFRM& form() { return *form_; }
    PrzKontaKCtrl& kontaK() { return *kontaK_; }

    void add();
    void edit();
    void del();
    bool checkG();
    void commit();

private:
    void fillCD(const konta::TIdKW& konto);
    void fillKontaWCD(const konta::TIdKW& konto);
    bool fillWlascCD(const konta::TIdKW& konto);
    bool fillWlascCD(data::DataSet& zrodlo, bool zRejestru);
    void fillPodmioty();
    nms::Podmiot getPodmiot(int idOsoby, int idAdresu);
    void fillPodmiot(const nms::Podmiot& p, const char* sufiks);
    void m_FormOnClose();
    // The account's system and number as typed for a new account; false (and the reason
    // shown) when they cannot be registered.
    bool sprawdzNowe();
    // Runs an action of the dialog; its error is reported and the dialog stays open.
    template <class F>
    void akcja(F&& f);

    std::unique_ptr<T_EdycjaKWFRM> form_;
    std::unique_ptr<PrzKontaKCtrl> kontaK_;
    T_WyborKontaFR* frame_ = nullptr;
    std::unique_ptr<SzuakjKWObs<SzukajKWCtrl>> szukajObs_;
    std::unique_ptr<AddKWObs<SzukajKWCtrl>> addObs_;
    std::unique_ptr<mng::QueryDB> wlasciciele_;
    std::unique_ptr<konta::OsobyDS> osoby_;
    Strona strona_ = Strona::Wlasciwosci;
    bool nowe_ = false;
};

}  // namespace obgui
