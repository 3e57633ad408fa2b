/*
 * Holds three independent helpers: one spaces out a text with separators, one writes an amount
 * into a field that can hold it, and one lists the sub-accounts of an account from the database.
 * They share no state.
 */
#include "konta/ObKernel.h"

#include "core/Text.h"
#include "data/Field.h"
#include "konta/TIdK.h"
#include "manager/db/QueryDB.h"

namespace konta {

// Positions count characters, not bytes.
std::string WstawCo(std::string tekst, const std::string& separator, int co, int limit) {
    std::u32string t = core::toU32(tekst);
    const std::u32string sep = core::toU32(separator);
    const std::size_t dlugosc = t.size();
    int licznik = 0;
    int wstawione = 0;
    // The bound is the original length, so i stays a valid insert position while t grows. For
    // "abcdef", "-", co 2 and no limit the result is "ab-c-d-ef", since an inserted dash counts
    // towards the next piece. A co of 0 or less matches nothing and the text comes back unchanged.
    for (std::size_t i = 1; i <= dlugosc; ++i) {
        ++licznik;
        if (licznik == co && (limit < 0 || wstawione < limit)) {
            t.insert(i, sep);
            licznik = 0;
            ++wstawione;
        }
    }
    return core::fromU32(t);
}

}  // namespace konta

namespace konta {

void UstawWalute(data::Field& pole, core::Currency kwota) {
    switch (pole.DataType()) {
        case data::FieldType::ftBCD:
        case data::FieldType::ftFloat:
        case data::FieldType::ftFMTBcd:
            pole.SetAsCurrency(kwota);
            break;
        default:
            break;
    }
}

void KK4KW(const TIdKW& konto, TLstIdKK& lista) {
    // Emptied first, so an account without links yields an empty list and not the caller's old
    // entries.
    lista.clear();
    mng::QueryDB q;
    q.openSQL("SELECT * FROM OB_KONTA_W WHERE ID_SYSTEMU = " + std::to_string(konto.getId1()) +
              " AND ID_KONTA_W = " + std::to_string(konto.getId2()));
    for (q.first(); !q.isEof(); q.next()) {
        TIdKK id;
        id.FromDS(q.dataSet(), "ID_ZOBOW", "ID_KONTA_K");
        lista.push_back(id);
    }
    q.close();
}

}  // namespace konta
