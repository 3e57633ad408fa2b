#pragma once
// The ledger benchmarks' account, posting by posting: charges by instalment on two
// sub-accounts, payments naming the charge five before them, previous-years charges,
// payments and balances, write-offs.
#include <cstdint>

namespace ledgerbench {

struct Ksiegowanie {
    int rata = 1;
    int kk = 1;     // the sub-account's number, 1 or 2
    int kontr = -1; // the posting id named, -1 when none
    char typ = 'P';
    bool biezace = true;
    std::int64_t grosze = 0;
    double wyk = 0;  // due date
};

// The i-th posting of an account, of id `id`, in the year whose 15 January is `rok`.
inline Ksiegowanie ksiegowanie(int i, int id, double rok)
{
    Ksiegowanie k;
    k.rata = (i / 20) % 12 + 1;
    k.kk = i % 2 + 1;
    k.grosze = 10000 + (i * 37 % 50) * 100;
    switch (i % 10) {
        case 5: case 6: case 7:
            k.typ = 'W';
            k.kontr = id - 5;
            k.grosze -= 2500;
            break;
        case 8:
            k.typ = (i / 10) % 2 ? 'W' : 'P';
            k.biezace = false;
            break;
        case 9:
            k.typ = (i / 10) % 2 ? 'S' : 'O';
            if (k.typ == 'S' && (i / 20) % 2)
                k.grosze = -k.grosze;
            k.biezace = k.typ == 'O';
            break;
        default:
            break;
    }
    k.wyk = rok + 30 * (k.rata - 1) + i % 7 - (k.biezace ? 0 : 365);
    return k;
}

}  // namespace ledgerbench
