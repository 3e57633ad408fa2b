#pragma once
// One interest-rate table in memory: dated rates (at most one per date) with the unit they
// are quoted in and the table's day-count settings; and the reading of a table by code.
#include <set>
#include <string>

#include "core/DateTime.h"

namespace kalk {

class StopyProc {
public:
    // 'R' yearly, 'M' monthly, 'D' daily, 'U' no unit.
    using Skala = char;

    struct Stopa {
        double stopa = 0;  // fraction per unit (PROCENT x 0.01)
        Skala skala = 'R';
        core::TDateTime data = 0;  // in force from this day
        bool operator<(const Stopa& o) const { return data < o.data; }
    };

    class Ustawienia {
    public:
        // Above 0: the fixed length in days; otherwise -1 (calendar length).
        void setRokDlg(int n) { rokDlg_ = n > 0 ? n : -1; }
        void setMiesDlg(int n) { miesDlg_ = n > 0 ? n : -1; }
        void setZmstZaokr(bool z) { zmstZaokr_ = z; }
        int getRokDlg() const { return rokDlg_; }
        int getMiesDlg() const { return miesDlg_; }
        bool getZmstZaokr() const { return zmstZaokr_; }

    private:
        int rokDlg_ = -1;
        int miesDlg_ = -1;
        bool zmstZaokr_ = false;
    };

    using Stopy = std::set<Stopa>;
    using const_iterator = Stopy::const_iterator;

    int getKod() const { return kod_; }
    void setKod(int kod) { kod_ = kod; }
    const std::string& getNazwa() const { return nazwa_; }
    void setNazwa(const std::string& n) { nazwa_ = n; }
    Skala getSkala() const { return skala_; }
    void setSkala(Skala s) { skala_ = s; }
    const Ustawienia& getUstawienia() const { return ustawienia_; }
    void setUstawienia(const Ustawienia& u) { ustawienia_ = u; }

    // A rate of a date already present is dropped.
    void dodajStope(const Stopa& s) { stopy_.insert(s); }
    bool isEmpty() const { return stopy_.empty(); }
    // The rate in force on the day: the latest dated on or before it; the first rate for a
    // day before every rate; end() for an empty table.
    const_iterator getStopa(core::TDateTime dzien) const;
    const_iterator begin() const { return stopy_.begin(); }
    const_iterator end() const { return stopy_.end(); }
    void clear() { *this = StopyProc(); }

private:
    int kod_ = -1;
    std::string nazwa_;
    Skala skala_ = 'R';
    Ustawienia ustawienia_;
    Stopy stopy_;
};

// Empty text 'R'; then by the first letter: 'D', 'M', anything else 'R'.
StopyProc::Skala skalaZTekstu(const std::string& tekst);
std::string nazwaSkali(StopyProc::Skala s);
std::string tekstSkali(StopyProc::Skala s);

// The table of that code from VK_SLW_ODSETEK and VK_STOPY_PROC; the empty table (kod -1)
// when there is no such code. Database errors pass.
StopyProc czytajStopyProc(int kod);

}  // namespace kalk
