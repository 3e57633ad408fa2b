#pragma once
// The stamp-duty program's own settings, file "VELMORA.INI" (in any letter case) beside the
// program, the same file as the program INI file of TMyIni: queue
// paths, statement code and account, switches ("TAK" on, anything else off), amounts and
// the opening balance of the settlement year. One program-wide object, Parametry().
#include <functional>
#include <string>

class TPARAMS {
public:
    // folder: where "VELMORA.INI" is kept; empty: the program's settings folder.
    explicit TPARAMS(const std::string& folder = {});

    // Re-reads every key; false when the file exists but cannot be read (the values in
    // memory then stay as they were, and the error goes to the reporter once per object).
    bool read();
    // Writes the thirteen keys the program changes; false when the file cannot be written.
    bool write();

    // The file as it exists now (core::SettingsFile), or the name a new one gets.
    std::string fileName() const;
    // Where a read error is told (the program shows it in a warning box); called once.
    void setErrorReporter(std::function<void(const std::string&)> reporter) { reporter_ = std::move(reporter); }

    // The folder the queue paths default to: the program's own, with a trailing separator.
    static std::string defaultFolder();

    // PLIKI
    std::string SciezkaBazyDanych;
    std::string NazwaSerweraBazy;
    std::string SciezkaDoKolejki;
    std::string KontoWyciagu;
    int KodWyciagu = 2;
    bool EdycjaWzorca = false;
    bool ZapisDoKolejki = false;
    bool DrukNumeruOperatora = false;
    // KWOTY
    double MinimalnaKwota = 0;
    std::string OstatniDokument;
    // KURSY_WALUT
    double KursDolara = 0;
    double KursMarki = 0;
    double KursEuro = 0;
    // SALDA ("Saldo pocz", "Rok")
    double SaldoPocz = 0;
    int Rok = 2007;

private:
    std::string folder_;
    std::function<void(const std::string&)> reporter_;
    bool reported_ = false;
};

// The program-wide settings, built on first use (beside the program).
TPARAMS& Parametry();
