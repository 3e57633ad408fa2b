#pragma once
// The register's gateway to the budget ledger: a register posting turned into a budget
// entry and back, the entry booked through the budget-ledger manager, and the budget marker
// of a payment title. Creating it opens nothing: the manager chooses and opens the budget
// connection at the first use that needs it.
#include <memory>
#include <string>

#include "rdk/Detail.h"
#include "tlfin/TLDekret.h"

namespace tlfin {
class TLMng;
}

namespace rdk {

class KsgBud {
public:
    // The process-wide object, created at the first call with its manager.
    static KsgBud& instance();

    // A new entry (dated today) with the posting's fourteen budget fields.
    static tlfin::TLDekret toDekret(const Detail& detail);
    // A copy of `base` (a default posting when none) with the entry's fourteen fields.
    static Detail toDetail(const tlfin::TLDekret& entry, const Detail* base = nullptr);

#ifndef VELMORA_REDUCED
    // Shows the entry form for the posting; the posting then carries the entry's fields
    // whatever the result (true: saved).
    bool book(Detail& detail, int year);
    // Fills the posting from the budget-ledger posting its description's marker names,
    // without a form; true when found.
    bool bookSimple(Detail& detail);
#endif
    // The manager's title test: a well-formed marker and, with lookUp, its ledger row.
    bool hasBudgetMarker(const std::string& title, bool lookUp);

    tlfin::TLMng& manager() { return *manager_; }
    // A new manager in place of the old one (its own connection closed), for a program
    // whose configuration changed: the next use chooses the link again.
    void reset();

    KsgBud(const KsgBud&) = delete;
    KsgBud& operator=(const KsgBud&) = delete;

private:
    KsgBud();
    ~KsgBud();

    std::unique_ptr<tlfin::TLMng> manager_;
};

}  // namespace rdk
