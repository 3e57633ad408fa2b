/*
 * Starts and stops the register for the whole process and routes the public functions to it. The
 * first init creates a ManagerNM through Platform and later ones are only counted; the close that
 * brings the count back to 0 destroys it. In between, the public functions reach the facade
 * through manager(), which throws when there is none. Selections go on to the installed ScreensNM,
 * which returns just an id pair, and load then fetches the entity for it.
 */
#include "NOMARIS/PlatformNM.h"

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/LoaderNM.h"
#include "NOMARIS/VKExceptionNM.h"
#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/config/SystemInfo.h"
#include "manager/db/ManagerDB.h"

namespace nms {

namespace {
// Kept outside Platform, so screens can be installed before init and stay installed after the last
// close.
ScreensNM* gScreens = nullptr;
}

// --- ManagerImpl ---------------------------------------------------------------------------

ManagerImpl::ManagerImpl(mng::ConnectionMan* connection, bool reducedEdition)
    : connection_(std::make_unique<ConnectionNM>(connection, reducedEdition)) {}

// Defined here because the header only forward-declares ConnectionNM, and unique_ptr needs the
// full type to delete it.
ManagerImpl::~ManagerImpl() = default;

mng::ConnectionMan* ManagerImpl::getConnection() const { return connection_->getConnection(); }

// --- ManagerNM -----------------------------------------------------------------------------

ManagerNM::ManagerNM(mng::ConnectionMan* connection, bool reducedEdition)
    : impl_(std::make_unique<ManagerImpl>(connection, reducedEdition)) {}

ManagerNM::~ManagerNM() = default;

void ManagerNM::setScreens(ScreensNM* screens) { gScreens = screens; }
ScreensNM* ManagerNM::getScreens() { return gScreens; }

// Tested at use and not at start, so loading and settings work without any screens installed.
ScreensNM& ManagerNM::screens() const {
    if (!gScreens)
        throw VKExceptionNM("Okna Nomaris nie są dostępne", "source\\nm_manager", "ManagerNM::screens", __LINE__,
                            "Moduł ekranów rejestru podmiotów nie został zainicjowany");
    return *gScreens;
}

ParamsNM ManagerNM::getParams() const { return impl_->getConnectionNM()->getParams(); }
void ManagerNM::setParams(const ParamsNM& params) { impl_->getConnectionNM()->setParams(params); }
bool ManagerNM::checkRights(bool showMessage) const { return impl_->getConnectionNM()->checkRights(rkView, showMessage); }

bool ManagerNM::edit(const mng::PodmiotID& id) { return screens().edit(*impl_->getConnectionNM(), id, true); }

// Rights come first, so a refused user gets a default Podmiot and no window opens. The same
// default comes back when the screens return an undefined id.
Podmiot ManagerNM::select(const Messenger& criteria, char kind, bool allowAdd, int sortKind) {
    if (!checkRights(true)) return Podmiot();
    const mng::PodmiotID id = screens().select(*impl_->getConnectionNM(), criteria, kind, allowAdd, sortKind, false);
    return id.isDefined() ? load(id, false) : Podmiot();
}

// Sorts by rsNazwa and shows the search frame, which the overload with sortKind hides.
// selectDetails uses this one.
Podmiot ManagerNM::select(const Messenger& criteria, char kind, bool allowAdd) {
    if (!checkRights(true)) return Podmiot();
    const mng::PodmiotID id =
        screens().select(*impl_->getConnectionNM(), criteria, kind, allowAdd, Defines::rsNazwa, true);
    return id.isDefined() ? load(id, false) : Podmiot();
}

Podmiot ManagerNM::selectKind(char kind, bool allowAdd) {
    if (!checkRights(true)) return Podmiot();
    const mng::PodmiotID id = screens().selectKind(*impl_->getConnectionNM(), kind, allowAdd);
    return id.isDefined() ? load(id, false) : Podmiot();
}

namespace {
// Removes the host's handler on every way out.
struct HandlerGuard {
    ScreensNM& s;
    ~HandlerGuard() { s.setDetailHandler(nullptr, false); }
};
}  // namespace

Podmiot ManagerNM::selectDetails(const Messenger& criteria, DetailHandler* handler, bool owns, char kind, bool allowAdd) {
    ScreensNM& s = screens();
    s.setDetailHandler(handler, owns);
    // Created after the handler is installed and destroyed after select has returned, so the
    // handler stays in place during the dialog and the load that follows, and is removed even when
    // either throws or the rights are refused.
    HandlerGuard guard{s};
    return select(criteria, kind, allowAdd);
}

Podmiot ManagerNM::selectKindDetails(DetailHandler* handler, bool owns, char kind, bool allowAdd) {
    ScreensNM& s = screens();
    s.setDetailHandler(handler, owns);
    HandlerGuard guard{s};
    return selectKind(kind, allowAdd);
}

Podmiot ManagerNM::load(const mng::PodmiotID& id, bool mainOnly) {
    LoaderNM loader(impl_->getConnection());
    return loader.load(id, mainOnly);
}

// --- Platform ------------------------------------------------------------------------------

Platform& Platform::instance() {
    static Platform p;
    return p;
}

void applySecurityParameter(ParamsNM& params, const std::string& value) {
    // A missing setting must not switch the check off, so empty leaves the flag alone; "TRUE"
    // turns it on and "yes" turns it off.
    if (value.empty()) return;
    params.setSecurity(core::SameText(value, "true"));
}

void Platform::start(mng::ConnectionMan* connection, const ParamsNM& params, bool apply) {
    // Only the start that finds the count at 0 uses its arguments; a later one with another
    // connection or other params changes nothing but the count.
    if (useCount_ == 0) {
        ParamsNM copy(params);
        if (apply) {
            mng::Manager& m = mng::Manager::getInstance();
            if (m.isInitialised()) applySecurityParameter(copy, m.getSystemInfo()->getParameter("nmSecurity"));
        }
        // Held locally until setParams has succeeded: a throw leaves manager_ empty and the count
        // at 0, so a later start can try again.
        auto manager = std::make_unique<ManagerNM>(connection, !apply);
        if (apply) manager->setParams(copy);
        manager_ = std::move(manager);
    }
    ++useCount_;
}

void Platform::stop() {
    // An extra stop is ignored, so the count can't go negative and spoil the next start. After two
    // starts, the first stop leaves 1 and keeps the manager; the second destroys it.
    if (useCount_ <= 0) return;
    if (--useCount_ == 0) manager_.reset();
}

ParamsNM Platform::getParams() const { return manager_ ? manager_->getParams() : ParamsNM(); }

// --- public functions ----------------------------------------------------------------------

namespace {
ManagerNM& manager() {
    ManagerNM* m = Platform::instance().getManager();
    if (!m)
        throw VKExceptionNM("Nomaris nie został uruchomiony", "source\\nm_platform", "nms::manager", __LINE__,
                            "Wywołanie funkcji rejestru przed nms::init lub po nms::close");
    return *m;
}
}  // namespace

void init(bool forceWildcards, bool reducedEdition) {
    ParamsNM params;
    params.setForceWildcards(forceWildcards);
    Platform& p = Platform::instance();
    // Must be read before start, which raises the count and would make the first call look like a
    // later one.
    const bool first = !p.isStarted();
    // In the reduced edition apply is false, so params and its forceWildcards are not handed to
    // the manager.
    p.start(mng::ManagerDB::instance().getConnectionMan(), params, !reducedEdition);
    if (first && reducedEdition) {
        // A parameter row that exists but cannot be read keeps the authorisation check on;
        // the operator is told once, at start.
        const std::exception_ptr error = p.getManager()->impl().getConnectionNM()->getParamsException();
        if (error && mng::Manager::getInstance().isInitialised()) {
            // Thrown and caught at once so that handleExceptionEx runs while the exception is the
            // current one.
            try {
                std::rethrow_exception(error);
            } catch (...) {
                mng::Manager::getInstance().handleExceptionEx(
                    "Nie można odczytać parametrów Nomaris - kontrola upoważnień pozostaje włączona",
                    p.getManager()->impl().getConnectionNM()->getParamsError(), true);
            }
        }
    }
}

void close() { Platform::instance().stop(); }
bool edit(const mng::PodmiotID& id) { return manager().edit(id); }
Podmiot select(const Messenger& criteria, char kind, bool allowAdd, Defines::RodzajSort sortKind) {
    return manager().select(criteria, kind, allowAdd, sortKind);
}
Podmiot selectDetails(const Messenger& criteria, DetailHandler* handler, bool owns, char kind, bool allowAdd) {
    return manager().selectDetails(criteria, handler, owns, kind, allowAdd);
}
Podmiot selectKind(char kind, bool allowAdd) { return manager().selectKind(kind, allowAdd); }
Podmiot selectKindDetails(DetailHandler* handler, bool owns, char kind, bool allowAdd) {
    return manager().selectKindDetails(handler, owns, kind, allowAdd);
}
Podmiot load(const mng::PodmiotID& id, bool mainOnly) { return manager().load(id, mainOnly); }

}  // namespace nms
