#pragma once
// The editors' surroundings: an embedded database with the Manager, the program INI file in
// the test's folder, the template engine's output caught as text, and the error dialog's
// titles collected.
#include <filesystem>
#include <string>
#include <vector>

#include "../../konta/LedgerDb.h"
#include "core/StringList.h"
#include "utils/ptr/PatternOutput.h"

struct ZlapaneWyjscie : ptr::PatternOutput {
    struct Dokument {
        std::string operacja;  // "druk", "podglad", "edycja"
        std::string plik;
        std::vector<std::string> linie;
    };
    int printPatternLines(const core::StringList& l, const ptr::Pattern& p, prn::PrinterSetup*) override;
    int previewPatternLines(const core::StringList& l, const ptr::Pattern& p, prn::PrinterSetup*) override;
    int editPatternLines(const core::StringList& l, const ptr::Pattern& p, int, prn::PrinterSetup*) override;
    std::vector<Dokument> dokumenty;

private:
    int zapisz(const char* operacja, const core::StringList& l, const ptr::Pattern& p);
};

class EditDb : public LedgerDb {
protected:
    EditDb();
    ~EditDb() override;

    // A template file (UTF-8 here, stored in Windows-1250) in the test's folder; its path.
    std::string wzorzec(const std::string& nazwa, const std::string& tekst);
    void ini(const std::string& sekcja, const std::string& klucz, const std::string& wartosc);
    // The lines of the only document output so far.
    std::vector<std::string> jedyny();
    bool logBledow() const;

    std::filesystem::path folder;
    ZlapaneWyjscie wyjscie;
    std::vector<std::string> bledy;  // title|message of each error dialog
};
