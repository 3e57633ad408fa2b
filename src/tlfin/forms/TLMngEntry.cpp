// The budget-ledger manager's entry operations: they need the entry form, so they are
// built with it.
#include <memory>

#include "manager/db/ConnectionMan.h"
#include "tlfin/TLData.h"
#include "tlfin/TLMng.h"
#include "tlfin/forms/TfmKsiegaWeTL.h"

namespace tlfin {

namespace {

// The budget connection chosen and an operator logged in on it (tried again when none).
bool entryOperatorLogged(TLMng& manager) { return manager.getConnection()->isUserLogged() || manager.connect(); }

}  // namespace

bool TLMng::editEntry(TLDekret& entry, int year)
{
    if (!entryOperatorLogged(*this)) return false;
    TLData data(*this);
    auto form = std::make_unique<TfmKsiegaWeTL>();
    form->setMode(2);
    return form->edit(data, entry, year);
}

bool TLMng::editEntrySimple(TLDekret& entry)
{
    if (!entryOperatorLogged(*this)) return false;
    TLData data(*this);
    auto form = std::make_unique<TfmKsiegaWeTL>();
    form->setMode(2);
    return form->findBudgetPosting(data, entry);
}

}  // namespace tlfin
