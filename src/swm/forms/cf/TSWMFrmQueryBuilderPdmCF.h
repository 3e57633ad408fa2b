#pragma once
// The person search over the local-fees accounts: payers of CF_PLATNICY with the account's
// liability, range and category.
#include "swm/forms/TSWMFrmQueryBuilderPdm.h"

namespace swm {

class TSWMFrmQueryBuilderPdmCF : public TSWMFrmQueryBuilderPdm {
public:
    using TSWMFrmQueryBuilderPdm::TSWMFrmQueryBuilderPdm;
    mng::Query buildQuery() override;
};

}  // namespace swm
