#pragma once
// The titles' surroundings: the ledger database with three liabilities (minimum interest
// and rounding digits of their own), the program INI file in the test's folder, and the
// process-wide title objects dropped at the end.
#include <filesystem>
#include <string>

#include "../../konta/LedgerDb.h"
#include "Obligon/TYTULY/Tytul.h"

class TytulyDb : public LedgerDb {
protected:
    TytulyDb();
    ~TytulyDb() override;

    void ini(const std::string& sekcja, const std::string& klucz, const std::string& wartosc);
    // An amount in grosze.
    static core::Currency gr(long long grosze) { return core::Currency::fromRaw(grosze * 100); }
    static TytulItem pozycja(int idZobow, core::TDateTime data, int rata, long long kwota, long long odsetki,
                             const char* laczne = "0");

    std::filesystem::path folder;
};
