/*
 * Gives new records their current dates, overriding the zero defaults declared on the members.
 */
#include "tlfin/TLDekret.h"

namespace tlfin {

TLDekret::TLDekret() : dataOper(core::Date()) {}

TLDokument::TLDokument()
    : dataDok(core::Date()), dataWplywu(core::Date()), dataOper(core::Date()), dataKsieg(core::Date()),
      dataWprow(core::Now()) {}

}  // namespace tlfin
