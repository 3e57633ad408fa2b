#pragma once
// Postings and OB_KSIEG-shaped in-memory datasets for the ledger's model tests.
#include <memory>
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "konta/TKsiegowanie.h"

namespace kt {

inline core::Currency zl(double v) { return core::Currency::fromDouble(v); }
inline core::TDateTime d(int y, int m, int day) { return core::EncodeDate(y, m, day); }

// A posting of sub-account (zob, kk) of account (8, 1).
konta::TKsiegowanie ksg(int id, char typ, double kwota, int rata, core::TDateTime wyk, bool biezace = true,
                        int zob = 1, int kk = 100, int kontr = -1);

// Empty client dataset with the columns of OB_KSIEG.
std::unique_ptr<data::ClientDataSet> obKsieg();
// Appends the postings as rows.
void dopisz(data::ClientDataSet& ds, const konta::TKsiegowanie& k);

// Liability names from a fixed table instead of VK_ZOBOW, for the test's lifetime.
struct NazwyZobow {
    NazwyZobow();
    ~NazwyZobow();
};

}  // namespace kt
