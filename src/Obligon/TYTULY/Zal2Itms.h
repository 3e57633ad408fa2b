#pragma once
// Title items from the ledger: the ticked rows of an arrears grid, or the postings of a
// posting group with their interest up to a date. Items are appended to what the title
// holds. With [TYT EDITOR] "Zaokrąglenie" on, principal and interest are rounded to 0.10.
#include <memory>

#include "core/Currency.h"
#include "core/DateTime.h"

class Tytul;

namespace data {
class DataSet;
}
namespace konta {
class TGrupyKsg;
}
namespace kalk {
class KalkOdsetekKsg;
}

class IDs2Itms {
public:
    // One item per row whose WYBOR is "T"; the date is not used (the rows carry interest).
    virtual void fromDataSet(data::DataSet* rows, const core::TDateTime& date, Tytul& tytul) = 0;
    // One item per posting with a principal other than zero, interest up to the date.
    virtual void fromGrupyKsg(konta::TGrupyKsg* group, const core::TDateTime& date, Tytul& tytul) = 0;
    virtual ~IDs2Itms() = default;
};

class Zal2Itms : public IDs2Itms {
public:
    Zal2Itms();
    ~Zal2Itms() override;
    Zal2Itms(const Zal2Itms&) = delete;
    Zal2Itms& operator=(const Zal2Itms&) = delete;

    void fromDataSet(data::DataSet* rows, const core::TDateTime& date, Tytul& tytul) override;
    void fromGrupyKsg(konta::TGrupyKsg* group, const core::TDateTime& date, Tytul& tytul) override;

    // The amount rounded half up on its magnitude to tens of groszy (12.35 -> 12.40).
    static core::Currency zaokraglij(core::Currency kwota);

private:
    std::unique_ptr<kalk::KalkOdsetekKsg> kalk_;
};
