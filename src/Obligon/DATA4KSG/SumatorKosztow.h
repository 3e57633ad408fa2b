#pragma once
// The reminder costs of one assessment account: charged by its reminders (any year),
// paid by its cost postings (one year), and outstanding (never below 0). One object for
// the program; its figures belong to the account computed last.
#include <memory>

#include "core/Currency.h"

namespace konta {
class TIdKW;
}
namespace mng {
class QueryDB;
}

namespace Data4Ksg {

class SumatorKosztow {
public:
    static SumatorKosztow& instance();
    ~SumatorKosztow();
    SumatorKosztow(const SumatorKosztow&) = delete;
    SumatorKosztow& operator=(const SumatorKosztow&) = delete;

    void oblicz(int rok, const konta::TIdKW& konto);
    // With the current year of the account's system (ROK of VK_REJESTR).
    void obliczBiezacy(const konta::TIdKW& konto);
    core::Currency getKoszty() const { return koszty_; }
    core::Currency getNaliczone() const { return naliczone_; }
    core::Currency getWplacone() const { return wplacone_; }

private:
    SumatorKosztow();
    core::Currency suma(const char* sql, const char* pole, const konta::TIdKW& konto, const int* rok);

    std::unique_ptr<mng::QueryDB> query_;
    core::Currency koszty_, naliczone_, wplacone_;
};

}  // namespace Data4Ksg
