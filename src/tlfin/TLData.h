#pragma once
// The entry form's four dictionaries, read on the budget connection.
#include <memory>

#include "tlfin/DicsVisual.h"

namespace mng {
class ConnectionMan;
}

namespace tlfin {

class TLMng;

class TLData {
public:
    // Takes the manager's connection (chosen and opened now when it was not yet).
    explicit TLData(TLMng& manager);
    ~TLData();
    TLData(const TLData&) = delete;
    TLData& operator=(const TLData&) = delete;

    mng::ConnectionMan* connection() const { return connection_; }
    DicsVisual& slDokWzp() { return *slDokWzp_; }
    DicsVisual& slDokZrodlo() { return *slDokZrodlo_; }
    DicsVisual& slDokZrodloDw() { return *slDokZrodloDw_; }
    DicsVisual& slJednostki() { return *slJednostki_; }

private:
    mng::ConnectionMan* connection_;
    std::unique_ptr<DicsVisual> slDokWzp_;
    std::unique_ptr<DicsVisual> slDokZrodlo_;
    std::unique_ptr<DicsVisual> slDokZrodloDw_;
    std::unique_ptr<DicsVisual> slJednostki_;
};

}  // namespace tlfin
