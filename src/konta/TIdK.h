#pragma once
// Ids of the liabilities ledger: an assessment account (system, account) and a ledger
// sub-account (liability, number); (-1, -1) is undefined. Plain values, copied freely.
#include <deque>
#include <functional>
#include <string>

#include "core/DateTime.h"

namespace data {
class DataSet;
class Params;
}  // namespace data

namespace hvtools {
class DBCounter;
}

namespace mng {
class EntityID;
}

namespace konta {

class TIdK {
public:
    TIdK() = default;
    TIdK(int id1, int id2) : id1_(id1), id2_(id2) {}
    TIdK(const TIdK&) = default;
    TIdK& operator=(const TIdK&) = default;
    virtual ~TIdK() = default;

    virtual std::string Nazwa() const { return {}; }
    virtual void FromDS(const data::DataSet& ds, const std::string& field1, const std::string& field2) = 0;
    virtual void FromPars(data::Params& params) = 0;
    virtual void ToDS(data::DataSet& ds) const = 0;
    virtual TIdK* Clone() const = 0;

    int getId1() const { return id1_; }
    int getId2() const { return id2_; }
    void setId1(int v) { id1_ = v; }
    void setId2(int v) { id2_ = v; }

    // Key order: id1 * 100000000 + id2, computed exactly.
    long long klucz() const { return static_cast<long long>(id1_) * 100000000LL + id2_; }
    friend bool operator<(const TIdK& a, const TIdK& b) { return a.klucz() < b.klucz(); }
    bool rowne(const TIdK& o) const { return id1_ == o.id1_ && id2_ == o.id2_; }

private:
    int id1_ = -1;
    int id2_ = -1;
};

// Assessment account: ID_SYSTEMU, ID_KONTA_W.
class TIdKW : public TIdK {
public:
    using TIdK::TIdK;
    std::string Nazwa() const override;
    void FromDS(const data::DataSet& ds, const std::string& field1, const std::string& field2) override;
    void FromPars(data::Params& params) override;
    void ToDS(data::DataSet& ds) const override;
    TIdK* Clone() const override { return new TIdKW(*this); }

    mng::EntityID toEntityId() const;
    // Whether a property-tax account belongs to a joint monetary liability at the date.
    bool czyLaczne(core::TDateTime data) const;

    friend bool operator==(const TIdKW& a, const TIdKW& b) { return a.rowne(b); }
};

// Ledger sub-account: ID_ZOBOW, ID_KONTA_K.
class TIdKK : public TIdK {
public:
    using TIdK::TIdK;
    std::string Nazwa() const override;
    void FromDS(const data::DataSet& ds, const std::string& field1, const std::string& field2) override;
    void FromPars(data::Params& params) override;
    void ToDS(data::DataSet& ds) const override;
    TIdK* Clone() const override { return new TIdKK(*this); }

    friend bool operator==(const TIdKK& a, const TIdKK& b) { return a.rowne(b); }
};

// Where liability names come from: by default VK_ZOBOW; tests put a table in its place.
using ZrodloNazwZobow = std::function<std::string(int idZobow)>;
void ustawZrodloNazwZobow(ZrodloNazwZobow zrodlo);
// Forgets the cached names (for a source replaced in tests).
void wyczyscNazwyZobow();

// Sub-account ids reserved by one piece of work, confirmed or given back together.
class TLstIdKK : public std::deque<TIdKK> {
public:
    virtual ~TLstIdKK() = default;
    virtual TIdKK NowyIdKonta(hvtools::DBCounter& licznik, int idZobow);
    virtual void ApplyCounter(hvtools::DBCounter& licznik);
    virtual void CancelCounter(hvtools::DBCounter& licznik);
    virtual int FindKontaK(int idZobow) const;
};

// Counter code of a liability's sub-account numbers.
std::string kodLicznikaKonta(int idZobow);

}  // namespace konta
