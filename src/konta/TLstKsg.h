#pragma once
// List of postings moved to and from datasets.
#include "konta/KQueue.h"
#include "konta/TKsiegowanie.h"

namespace konta {

class TLstKsg : public KQueue<TKsiegowanie> {
public:
    void ToDS(data::DataSet& ds, const TKsiegowanie& k) const override { k.ToDS(ds); }
    TKsiegowanie FromDS(data::DataSet& ds) override { return TKsiegowanie(ds); }
};

}  // namespace konta
