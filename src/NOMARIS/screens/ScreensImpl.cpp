/*
 * Routes the core's requests for register windows to one selection grid, made when first needed,
 * and to an edit front end made afresh for each edit. installScreens creates the single
 * ScreensImpl and gives the core a raw pointer to it, which removeScreens withdraws before
 * destroying the object. A detail handler set before the grid exists waits here until grid()
 * passes it on together with its ownership flag.
 */
#include "NOMARIS/screens/ScreensImpl.h"

#include "NOMARIS/ManagerSMS.h"
#include "NOMARIS/screens/PodmiotGUI.h"
#include "NOMARIS/screens/TNMParametersSMS.h"
#include "NOMARIS/screens/TNMGridSelect.h"

namespace nms {

ScreensImpl::ScreensImpl() = default;

ScreensImpl::~ScreensImpl() {
    if (pendingOwned_) delete pending_;
}

TNMGridSelect& ScreensImpl::grid(ConnectionNM& connection) {
    // A grid stays tied to the connection it was built with, so a different connection gets a new
    // grid, and the old one is destroyed first.
    if (!grid_ || gridConnection_ != &connection) {
        grid_.reset();
        grid_ = std::make_unique<TNMGridSelect>(nullptr, &connection);
        gridConnection_ = &connection;
    }
    if (pending_) {
        grid_->setDetailHandler(pending_, pendingOwned_);
        // The ownership flag went to the grid with the handler, so the destructor here must no
        // longer delete it.
        pending_ = nullptr;
        pendingOwned_ = false;
    }
    return *grid_;
}

mng::PodmiotID ScreensImpl::select(ConnectionNM& connection, const Messenger& criteria, char kind, bool allowAdd,
                                   int sortKind, bool searchFrameVisible) {
    TNMGridSelect& g = grid(connection);
    return searchFrameVisible ? g.selectWithFrame(criteria, kind, allowAdd)
                              : g.select(criteria, kind, sortKind, allowAdd);
}

mng::PodmiotID ScreensImpl::selectKind(ConnectionNM& connection, char kind, bool allowAdd) {
    return grid(connection).selectKind(kind, allowAdd);
}

void ScreensImpl::setDetailHandler(DetailHandler* handler, bool owns) {
    if (grid_) {
        grid_->setDetailHandler(handler, owns);
        return;
    }
    // Setting the same pointer again must not delete the handler that is about to be stored.
    if (pendingOwned_ && pending_ != handler) delete pending_;
    pending_ = handler;
    pendingOwned_ = owns;
}

bool ScreensImpl::edit(ConnectionNM& connection, const mng::PodmiotID& id, bool detailed) {
    PodmiotGUI gui(&connection);
    // PodmiotGUI takes a simple flag, the reverse of detailed.
    return gui.edit(id, !detailed);
}

namespace {
std::unique_ptr<ScreensImpl>& installed() {
    static std::unique_ptr<ScreensImpl> s;
    return s;
}
}  // namespace

void installScreens() {
    if (installed()) return;
    installed() = std::make_unique<ScreensImpl>();
    ManagerNM::setScreens(installed().get());
    installParametersSMS();
}

void removeScreens() {
    if (ManagerNM::getScreens() == installed().get()) ManagerNM::setScreens(nullptr);
    ManagerSMS::setParametersDialog(nullptr);
    installed().reset();
}

}  // namespace nms
