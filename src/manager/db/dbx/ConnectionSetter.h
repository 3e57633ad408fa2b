#pragma once
// Turns a link into the dbExpress-kind component's driver settings and parameter list,
// per server kind. The order of writing decides which value wins: the link's dialect and
// character set, then a forced link parameter, then the link's user, password and path,
// then a link parameter without force (only into an empty key), then the defaults.
#include <memory>
#include <string>

#include "manager/db/LinkSettings.h"

namespace mng {

class ParamList;
class SQLConnection;

class ConnectionSetter {
public:
    // Raises VKEUnknownDB for a server kind without a setter.
    explicit ConnectionSetter(const LinkSettings& link);
    virtual ~ConnectionSetter();

    virtual void apply(SQLConnection& connection);
    virtual void writeDefaultParams(SQLConnection& connection);

    static void setParam(ParamList& list, const std::string& name, const std::string& value, bool force);

protected:
    struct Subclass {};
    ConnectionSetter(const LinkSettings& link, Subclass);
    void applyLinkValues(SQLConnection& connection);
    void applyDriver(SQLConnection& connection, const char* connectionName, const char* driverName,
                     const char* library, const char* driverFunc, const char* vendorLib);

    LinkSettings link_;

private:
    std::unique_ptr<ConnectionSetter> server_;
};

// Interbase and Firebird (kinds 1, 3) and InterbaseIB (kind 4).
class ConnectionSetterFB : public ConnectionSetter {
public:
    ConnectionSetterFB(const LinkSettings& link, bool interbaseIB);
    void apply(SQLConnection& connection) override;
    void writeDefaultParams(SQLConnection& connection) override;
    void mergeDefaultParams(SQLConnection& connection);

private:
    bool ib_;
};

class ConnectionSetterIB : public ConnectionSetterFB {
public:
    explicit ConnectionSetterIB(const LinkSettings& link) : ConnectionSetterFB(link, true) {}
};

class ConnectionSetterORA : public ConnectionSetter {
public:
    explicit ConnectionSetterORA(const LinkSettings& link);
    void apply(SQLConnection& connection) override;
    void writeDefaultParams(SQLConnection& connection) override;
    void mergeDefaultParams(SQLConnection& connection);
};

}  // namespace mng
