#pragma once
// Table layouts of the cash-desk queues, as the tests and benchmarks create them.
#include "dbf/DbfFile.h"

#include <vector>

namespace dbftest {

// "KOLEJKA.DBF": the queue the register and the basic ledger layout append to.
inline std::vector<dbf::FieldDesc> kolejkaFields()
{
    return {{"CZAS", 'C', 8}, {"RODZAJ", 'C', 10}, {"OPERATOR", 'C', 10}, {"KWOTA", 'N', 12, 2},
            {"NRWPLATY", 'C', 10}, {"IMIENAZW", 'C', 80}, {"ADRES", 'C', 80}, {"NUMER_EWID", 'C', 20},
            {"KWOTAZAL", 'N', 12, 2}, {"KWOTAODS", 'N', 12, 2}, {"KWOTAKOS", 'N', 12, 2}, {"DATA", 'D', 8},
            {"NRRATY", 'C', 80}, {"NIP", 'C', 13}};
}

// "VM_KOL.DBF": the queue the register imports from.
inline std::vector<dbf::FieldDesc> vmKolFields()
{
    return {{"DATA", 'D', 8}, {"NAZWA", 'C', 80}, {"ADRES", 'C', 80}, {"KWOTA", 'N', 12, 2},
            {"ODSETKI", 'N', 12, 2}, {"OPIS", 'C', 80}, {"NUMERDOK", 'C', 20}, {"ID_OPLATY", 'N', 6, 0},
            {"OPERATOR", 'C', 10}, {"NIP", 'C', 13}, {"DOKUMENT", 'C', 80}};
}

} // namespace dbftest
