#pragma once
// The printout of cash receipts: the K103 and KW text templates filled through the 20
// receipt macros, the receipts printed one by one (each counter number confirmed after its
// receipt printed, given back when it failed), the reprint buffer, and the paper fed out
// after printing and back before the next printing. The receipt window derives from it.
#include <map>
#include <memory>
#include <string>

#include "core/StringList.h"
#include "konta/KWITY/KwityZKsiegowan.h"

namespace hvtools {
class DBCounter;
}
namespace mng {
class QueryDB;
}
namespace ptr {
class Pattern;
}

namespace kwity {

class KwityDruk : public KwityZKsiegowan {
public:
    KwityDruk();
    ~KwityDruk() override;
    KwityDruk(const KwityDruk&) = delete;
    KwityDruk& operator=(const KwityDruk&) = delete;

    // The printout the receipt macros read.
    static KwityDruk* aktywny();
    void uaktywnij();

    // Posting type named by "@NazZob".
    std::string m_Typ;
    bool m_BiezacyRok = false;
    void setNaleznosc(Currency naleznosc) { Naleznosc = naleznosc; }
    void setRataOd(int r) { rataOd_ = r; }
    void setRataDo(int r) { rataDo_ = r; }
    int rataOd() const { return rataOd_; }
    int rataDo() const { return rataDo_; }

    // Printing happens only in print mode.
    void setTrybDruku(bool on) { trybDruku_ = on; }
    bool trybDruku() const { return trybDruku_; }

    // [WS] "CZY WYSUWAĆ", "WYSUW", "WSUW" of the program INI file.
    void CzytajWysuw();
    bool m_Wysuniety = false;

    // The receipt the macros read (none: null).
    TKwit* biezacy() { return biezacy_ == kwity().end() ? nullptr : &biezacy_->second; }
    void ustawBiezacy(TKwity::iterator it) { biezacy_ = it; }
    void bezBiezacego() { biezacy_ = kwity().end(); }

    // A counter number for a receipt that did not come with one, its confirmation and its
    // return; receipts with the payment's own number are left alone. Within a run a number is
    // confirmed once and given back once, never both: a receipt whose number went back gets
    // a new one before it is printed again.
    void NadajNowyNr(TKwity::iterator it);
    int PobierzNr(const TKwitKey& key);
    void ApplyNr(TKwity::iterator it);
    void CancelNr(TKwity::iterator it);
    // A new run: no counter number of the model is reserved, confirmed or given back yet.
    void nowePrzebiegNumerow() { numery_.clear(); }

    // The instalment wording of position i of the current receipt ("@Rata").
    std::string RataText(int i) const;
    // One receipt through its template.
    void PrintKwit(TKwity::iterator it);
    // Fills the instalment description and the reprint buffer, then prints every receipt
    // (print true) in key order; the last one stays current.
    void PrintKwit(bool print);
    // Paper fed out after printing, and back before the next printing.
    void Wysun();
    void Wsun();

    // The macro values, by name ("@CalyNr") and argument.
    std::string makro(const std::string& nazwa, const std::string& argument) const;

protected:
    // Lines to the text print target (format 3).
    virtual void printLines(const core::StringList& lines);

private:
    hvtools::DBCounter& licznik();
    mng::QueryDB& zapytanie(std::unique_ptr<mng::QueryDB>& q, const char* sql) const;
    const TKwitPos* pozycja(const std::string& argument) const;
    std::string nazwaZobowiazania(const TKwitPos& p) const;
    std::string operatorNazwa() const;
    std::string cechaSpec() const;

    std::unique_ptr<ptr::Pattern> wzorzec_;
    std::unique_ptr<hvtools::DBCounter> licznik_;
    mutable std::unique_ptr<mng::QueryDB> quOper_, quZobow_, quUwagi_, quTyp_;
    TKwity::iterator biezacy_;
    // Counter numbers of this run by receipt: 'R' reserved, 'A' confirmed, 'C' given back.
    std::map<TKwitKey, char> numery_;
    bool trybDruku_ = false;
    bool wysuwanie_ = false;
    int wysuw_ = 157;
    int wsuw_ = 100;
    int rataOd_ = 0;
    int rataDo_ = 0;
};

}  // namespace kwity
