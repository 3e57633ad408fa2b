#pragma once
// The register's platform (a process-wide singleton with a use count that owns the
// facade), the facade ManagerNM and the public functions other modules call: start and
// stop, rights, load by id pair, and the selection and edit dialogs through the screens
// installed by the register's screens module.
#include <memory>
#include <string>

#include "NOMARIS/Messenger.h"
#include "NOMARIS/NmDefs.h"
#include "NOMARIS/ParamsNM.h"
#include "NOMARIS/Podmiot.h"

namespace data {
class DataSource;
}
namespace mng {
class ConnectionMan;
class Query;
}  // namespace mng
namespace ui {
class Component;
class Control;
}  // namespace ui

namespace nms {

class ConnectionNM;

// Implemented by a host module to show its own panel under the register's grid.
class DetailHandler {
public:
    virtual ~DetailHandler() = default;
    virtual ui::Control* createDetail(ui::Component* owner, data::DataSource* persons) = 0;
    virtual std::string getCaption() = 0;
    virtual void onRecordChange(const OsobaID& osoba, const AdresID& adres) = 0;
    virtual void onQuery(mng::Query*) {}
    virtual void onSelect(const OsobaID&, const AdresID&) {}
    virtual void onCancel() {}
    virtual void onEnter() {}
};

// The register's windows, installed by the screens module: the selection grid and the
// entity edit front end. Each returns the chosen or edited id pair.
class ScreensNM {
public:
    virtual ~ScreensNM() = default;
    virtual mng::PodmiotID select(ConnectionNM& connection, const Messenger& criteria, char kind, bool allowAdd,
                                  int sortKind, bool searchFrameVisible) = 0;
    virtual mng::PodmiotID selectKind(ConnectionNM& connection, char kind, bool allowAdd) = 0;
    virtual void setDetailHandler(DetailHandler* handler, bool owns) = 0;
    virtual bool edit(ConnectionNM& connection, const mng::PodmiotID& id, bool detailed) = 0;
};

class ManagerImpl {
public:
    ManagerImpl(mng::ConnectionMan* connection, bool reducedEdition);
    ~ManagerImpl();
    mng::ConnectionMan* getConnection() const;
    ConnectionNM* getConnectionNM() const { return connection_.get(); }

private:
    std::unique_ptr<ConnectionNM> connection_;
};

class ManagerNM {
public:
    explicit ManagerNM(mng::ConnectionMan* connection, bool reducedEdition = false);
    ~ManagerNM();
    ParamsNM getParams() const;
    void setParams(const ParamsNM& params);
    bool checkRights(bool showMessage) const;
    bool edit(const mng::PodmiotID& id);
    Podmiot select(const Messenger& criteria, char kind, bool allowAdd, int sortKind);
    Podmiot select(const Messenger& criteria, char kind, bool allowAdd);
    Podmiot selectKind(char kind, bool allowAdd);
    Podmiot selectDetails(const Messenger& criteria, DetailHandler* handler, bool owns, char kind, bool allowAdd);
    Podmiot selectKindDetails(DetailHandler* handler, bool owns, char kind, bool allowAdd);
    Podmiot load(const mng::PodmiotID& id, bool mainOnly);
    ManagerImpl& impl() { return *impl_; }

    // The screens module installs its windows here (not owned; null removes them).
    static void setScreens(ScreensNM* screens);
    static ScreensNM* getScreens();

private:
    ScreensNM& screens() const;
    std::unique_ptr<ManagerImpl> impl_;
};

class Platform {
public:
    static Platform& instance();
    // The first start creates the manager; apply (false in the reduced edition) hands it
    // the parameters with the configuration's nmSecurity applied.
    void start(mng::ConnectionMan* connection, const ParamsNM& params, bool apply = true);
    void stop();
    bool isStarted() const { return useCount_ > 0; }
    ManagerNM* getManager() const { return manager_.get(); }
    // The manager's parameters; the defaults while not started.
    ParamsNM getParams() const;
    int getUseCount() const { return useCount_; }

private:
    Platform() = default;
    int useCount_ = 0;
    std::unique_ptr<ManagerNM> manager_;
};

// nmSecurity: "true" (any case) on, another non-empty value off, none leaves it as it is.
void applySecurityParameter(ParamsNM& params, const std::string& value);

// Public functions.
void init(bool forceWildcards, bool reducedEdition = false);
void close();
bool edit(const mng::PodmiotID& id);
Podmiot select(const Messenger& criteria, char kind, bool allowAdd, Defines::RodzajSort sortKind);
Podmiot selectDetails(const Messenger& criteria, DetailHandler* handler, bool gridOwnsHandler, char kind, bool allowAdd);
Podmiot selectKind(char kind, bool allowAdd);
Podmiot selectKindDetails(DetailHandler* handler, bool gridOwnsHandler, char kind, bool allowAdd);
Podmiot load(const mng::PodmiotID& id, bool mainOnly);

}  // namespace nms
