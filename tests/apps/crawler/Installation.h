#pragma once
// The throwaway installation the crawler starts a program on: its folder, the settings and
// printer files beside the program, the cash-desk queue with one row and a statement, and
// the seed rows written into the database once the program has made it.
#include <string>

namespace crawler {

struct Installation {
    // A fresh folder under $VELMORA_TEST_TMP (else /tmp), named after the program.
    explicit Installation(const std::string& program);
    ~Installation();

    std::string folder;
    std::string database;   // velmora.fdb in the folder (made by the program at its start)
    std::string queue;      // the cash-desk queue's folder
    std::string printout;   // where the text printer writes

    // VELMORA.INI and PrinterVK.INI beside the program: the queue switched on, the text
    // printer writing to `printout`.
    void writeSettings() const;
    // Fee kinds and fees, a settlement; with the ledger, an account with two sub-accounts,
    // charges, payments and an overdue due.
    void seed(bool ledger) const;
};

}  // namespace crawler
