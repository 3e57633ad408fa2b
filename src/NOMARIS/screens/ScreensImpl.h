#pragma once
// The register's windows installed into the core: the process's one selection grid (made
// on first use) and the edit front end.
#include <memory>

#include "NOMARIS/PlatformNM.h"

namespace nms {

class TNMGridSelect;

class ScreensImpl : public ScreensNM {
public:
    ScreensImpl();
    ~ScreensImpl() override;
    mng::PodmiotID select(ConnectionNM& connection, const Messenger& criteria, char kind, bool allowAdd, int sortKind,
                          bool searchFrameVisible) override;
    mng::PodmiotID selectKind(ConnectionNM& connection, char kind, bool allowAdd) override;
    void setDetailHandler(DetailHandler* handler, bool owns) override;
    bool edit(ConnectionNM& connection, const mng::PodmiotID& id, bool detailed) override;

    TNMGridSelect& grid(ConnectionNM& connection);

private:
    std::unique_ptr<TNMGridSelect> grid_;
    ConnectionNM* gridConnection_ = nullptr;
    DetailHandler* pending_ = nullptr;
    bool pendingOwned_ = false;
};

// Installs the register's windows into the core (once per process) and removes them.
void installScreens();
void removeScreens();

}  // namespace nms
