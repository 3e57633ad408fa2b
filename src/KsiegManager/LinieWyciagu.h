#pragma once
// The lines of a read statement that the assignment rules marked for a ledger (8, 128 or
// 512), booked one by one through the booking managers. A line is kept in the statement
// tables when it is first booked (VXL_WYCIAG, VXL_PRZELEW, its splits in VXL_PRZELEWDET, so
// the register links get the real split id) and marked booked (KSIEG 'T', the split's
// booked part) once its manager booked it; the same line read again from any file is so
// known and not booked twice. Of a statement's identical lines (same own account, dates,
// debit or credit, references, counterparty, title and amount) the n-th is the n-th one
// stored.
#include <cstddef>
#include <string>
#include <vector>

#include "ImportManager/Wyciag.h"

namespace vxl {

class LinieWyciagu {
public:
    struct Linia {
        Przelew przelew;
        int system = 0;            // 8, 128 or 512
        int kolejna = 0;           // how many identical lines come before it in the statement
        bool zaksiegowana = false;
    };

    explicit LinieWyciagu(const Wyciag& wyciag);

    const std::vector<Linia>& linie() const { return linie_; }
    // Reads every line's booked mark from the statement tables.
    void odswiez();
    // Books line n through the manager of its system: refused (and said so) when it is
    // booked already; true when the manager booked it, which is then recorded.
    bool ksieguj(std::size_t n);

    // The system a line was marked for (its split "Przydzielony" of 8, 128 or 512), else 0.
    static int systemLinii(const Przelew& przelew);

private:
    struct Zapisana {
        int id;
        bool zaksiegowana;
    };
    // The stored rows identical to the line, in the order they were stored.
    std::vector<Zapisana> zapisane(const Linia& linia);
    // Stores the line (and the statement's row, once) after `poprzednie` identical lines not
    // stored yet, which keep their order before it; its ids go into the line's copy.
    void zapisz(Linia& linia, int poprzednie);
    // The split ids of a stored line into the line's copy.
    void wczytajIdentyfikatory(Linia& linia, int idPrzelewu);
    void oznaczZaksiegowana(const Linia& linia);

    Wyciag naglowek_;  // the statement's header, without lines
    int idWyciagu_ = 0;
    std::vector<Linia> linie_;
};

}  // namespace vxl
