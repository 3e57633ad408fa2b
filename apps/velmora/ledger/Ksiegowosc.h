#pragma once
// The liabilities ledger of the full edition, composed in one place. While the object
// lives, the posting window with its hand-offs (instalujKsiegowanie), the main window's
// ledger functions and the booking of statement lines are installed; its end takes every
// one of them away again and destroys the booking managers, the title makers and the
// windows the services own, before the window system goes.
#include <string>
#include <vector>

#include "PROGMAIN/Rights.h"

namespace velmora::ledger {

class Ksiegowosc {
public:
    Ksiegowosc();
    ~Ksiegowosc();
    Ksiegowosc(const Ksiegowosc&) = delete;
    Ksiegowosc& operator=(const Ksiegowosc&) = delete;

    // Once the platform has started (connected, logged in): the hand-offs to the document
    // register left unfinished by an earlier run are finished.
    void poStarcie();
};

// The main window's ledger functions, registered under their actions' names (the main
// window shows each to a holder of its right code), and taken away again.
void zarejestrujMenu();
void wyrejestrujMenu();

// A new database of the full edition: its first administrator holds every right of the
// ledger's functions, and the ledger (system 8) is in the register of systems with the
// current year, so that accounts and postings can be made at once.
std::vector<rights::Prawo> prawaNowejBazy();
std::vector<std::string> poleceniaNowejBazy();

// The statement window's booking of its lines: the operator holding VXLOB, VXLTL or VXLVM
// books them in "Księgowanie linii wyciągu".
void zainstalujKsiegowanieWyciagu();

}  // namespace velmora::ledger
