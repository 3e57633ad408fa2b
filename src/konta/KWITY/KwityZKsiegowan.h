#pragma once
// Positions of cash receipts from posted rows: the AddKwit family of the receipt window,
// over the sources the posting code has at hand. Each call files one posting into the
// model; nothing is written and no number is reserved.
#include <string>

#include "Kwity.h"

namespace data {
class DataSet;
class Params;
}
namespace mng {
class StoredProcDB;
}

namespace kwity {

class KwityZKsiegowan {
public:
    KwityZKsiegowan();
    virtual ~KwityZKsiegowan() = default;

    // The current row of a dataset of postings: every row of the run joins one receipt.
    void AddKwit(const data::DataSet& source);
    // The parameters of a posting-row insert: one receipt per payment number, its rows
    // summed into one position.
    void AddKwit(const data::Params& source);
    // A posting procedure's parameters and the current row: one receipt per liability.
    void AddKwit(mng::StoredProcDB& source, const data::DataSet& qSource);
    // As the procedure member, with a parameter list in place of the procedure.
    void AddKwit(const data::Params& source, const data::DataSet& qSource);

    // [WYDRUK] "K103 PATH" and "KW PATH" of the program INI file.
    void ReadPaths();
    const std::string& sciezkaK103() const { return pathK103_; }
    const std::string& sciezkaKW() const { return pathKW_; }

    TKwity& kwity() { return m_Kwity; }
    const TKwity& kwity() const { return m_Kwity; }

    bool m_Biezaca = true;
    Currency Naleznosc;
    bool m_Wznawianie = false;   // a reprint of the last receipts is running

protected:
    // The payer texts of the run (the window's edit fields).
    virtual std::string edNazwa() const { return nazwa_; }
    virtual std::string edAdres() const { return adres_; }
    virtual std::string edNip() const { return nip_; }

public:
    void setPlatnik(std::string nazwa, std::string adres, std::string nip) {
        nazwa_ = std::move(nazwa);
        adres_ = std::move(adres);
        nip_ = std::move(nip);
    }

private:
    TKwitKey klucz(bool zwrot, int nr) const;
    void platnik();
    void zDwochZrodel(const data::Params& proc, const data::DataSet& q);

    TKwity m_Kwity;
    std::string pathK103_;
    std::string pathKW_;
    std::string nazwa_, adres_, nip_;
};

} // namespace kwity
