#pragma once
// The ledger's sums of one account: pending charges and the closing balance, read
// through the ledger's procedure with one statement prepared once.
#include <memory>

#include "core/Currency.h"
#include "swm/Konto.h"

namespace mng {
class QueryDB;
}

namespace swm {

class SumyKonta {
public:
    SumyKonta() = default;
    SumyKonta(const KontoID& k, core::Currency przypisyOcz, core::Currency saldoK)
        : konto_(k), przypisyOcz_(przypisyOcz), saldoK_(saldoK) {}
    bool isValid() const { return konto_.isDefined(); }
    const KontoID& getKontoID() const { return konto_; }
    core::Currency getPrzypisyOcz() const { return przypisyOcz_; }
    core::Currency getSaldoK() const { return saldoK_; }

private:
    KontoID konto_;
    core::Currency przypisyOcz_;
    core::Currency saldoK_;
};

class SumatorKSG {
public:
    SumatorKSG();
    ~SumatorKSG();
    SumatorKSG(const SumatorKSG&) = delete;
    SumatorKSG& operator=(const SumatorKSG&) = delete;
    // Zeros without a query for an undefined account; zeros when the procedure gives no row.
    SumyKonta sumuj(const KontoID& konto);
    // Statements run so far (for the benchmark).
    long queries() const { return queries_; }

private:
    std::unique_ptr<mng::QueryDB> query_;
    long queries_ = 0;
};

}  // namespace swm
