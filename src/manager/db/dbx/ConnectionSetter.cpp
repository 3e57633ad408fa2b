/*
 * Writes the driver settings and parameter list of an SQLConnection from a link. The
 * ConnectionSetter a caller creates is a front: it picks a server-specific setter by the link's
 * kind and forwards apply and writeDefaultParams to it. Each server's apply runs in a fixed order,
 * driver first, then defaults, then the link's values, because later forced writes replace earlier
 * ones. writeDefaultParams instead clears the list and starts it anew.
 */
#include "manager/db/dbx/ConnectionSetter.h"

#include "core/Locale.h"
#include "manager/db/DbErrors.h"
#include "manager/db/ParamList.h"
#include "manager/db/dbx/SQLConnection.h"

namespace mng {

namespace {

// These values also stand in ConnectionSetterFB::mergeDefaultParams; change both together.
const char* const kIBDefaults[] = {
    "DriverName=Interbase", "Database=", "RoleName=RoleName", "User_Name=", "Password=",
    "ServerCharSet=WIN1250", "SQLDialect=1", "BlobSize=-1", "CommitRetain=False",
    "WaitOnLocks=True", "LocaleCode=0000", "IsolationLevel=ReadCommited", "Trim Char=False"};

std::string decimalSeparator() { return std::string(1, core::Locale::current().decimalSeparator); }

}  // namespace

ConnectionSetter::ConnectionSetter(const LinkSettings& link) : link_(link) {
    // An unknown kind fails here, in the constructor, before any setting of the component is
    // written.
    switch (link.kind) {
    case 1:
    case 3: server_ = std::make_unique<ConnectionSetterFB>(link, false); break;
    case 4: server_ = std::make_unique<ConnectionSetterIB>(link); break;
    case 2: server_ = std::make_unique<ConnectionSetterORA>(link); break;
    default:
        throw VKEUnknownDB(link.kind, "source\\db\\dbx\\connection_db_setter_dbx",
                           "ConnectionSetter::ConnectionSetter", 41);
    }
}

// For the server-specific classes. It leaves server_ null; going through the public constructor,
// each of them would create another setter without end.
ConnectionSetter::ConnectionSetter(const LinkSettings& link, Subclass) : link_(link) {}

ConnectionSetter::~ConnectionSetter() = default;

void ConnectionSetter::apply(SQLConnection& c) {
    if (server_) server_->apply(c);
}

void ConnectionSetter::writeDefaultParams(SQLConnection& c) {
    if (server_) server_->writeDefaultParams(c);
}

// A missing key is added whatever force says. An existing one is replaced if forced or empty: with
// "SQLDialect=3" in the list, writing "1" without force keeps 3, with force gives 1.
void ConnectionSetter::setParam(ParamList& list, const std::string& name, const std::string& value,
                                bool force) {
    int i = list.indexOfName(name);
    if (i < 0) {
        list.add(name + "=" + value);
        return;
    }
    if (!force && !list.valueAt(static_cast<std::size_t>(i)).empty()) return;
    list.setValue(name, value);
}

// Library, driver function and vendor library are chosen one by one, so a link may name just one
// of them and keep the defaults for the others.
void ConnectionSetter::applyDriver(SQLConnection& c, const char* connectionName, const char* driverName,
                                   const char* library, const char* driverFunc, const char* vendorLib) {
    if (c.connected()) c.close();
    c.ConnectionName = connectionName;
    c.DriverName = driverName;
    c.LibraryName = link_.libraryName.empty() ? library : link_.libraryName;
    c.GetDriverFunc = link_.driverFunc.empty() ? driverFunc : link_.driverFunc;
    c.VendorLib = link_.vendorLib.empty() ? vendorLib : link_.vendorLib;
}

// User, password and path are forced even when empty, so values of an earlier link do not stay
// behind. That also lets an unforced link parameter fill such an empty key afterwards.
void ConnectionSetter::applyLinkValues(SQLConnection& c) {
    setParam(c.Params, "User_Name", link_.user, true);
    setParam(c.Params, "Password", link_.password, true);
    setParam(c.Params, "Database", link_.alias, true);
    // Only ever turns the prompt on; one already set on the component stays.
    if (!c.LoginPrompt) c.LoginPrompt = link_.password.empty();
    // Parameters meant for another library type are passed over; 1 is the type ConnectionDB_DBX
    // reports, and 0 is accepted too.
    for (const auto& p : link_.params)
        if (p.libType == 0 || p.libType == 1) setParam(c.Params, p.key, p.value, p.force);
}

ConnectionSetterFB::ConnectionSetterFB(const LinkSettings& link, bool interbaseIB)
    : ConnectionSetter(link, Subclass{}), ib_(interbaseIB) {}

// The forced blanks wipe the path, user and password left in the list. The unforced lines only
// fill gaps, so settings already on an adopted component survive.
void ConnectionSetterFB::mergeDefaultParams(SQLConnection& c) {
    ParamList& l = c.Params;
    setParam(l, "DriverName", ib_ ? "Interbase" : "Firebird", true);
    setParam(l, "Database", "", true);
    setParam(l, "RoleName", "RoleName", false);
    setParam(l, "User_Name", "", true);
    setParam(l, "Password", "", true);
    setParam(l, "ServerCharSet", "WIN1250", false);
    setParam(l, "SQLDialect", "1", false);
    setParam(l, "BlobSize", "-1", false);
    setParam(l, "CommitRetain", "False", false);
    setParam(l, "WaitOnLocks", "True", false);
    setParam(l, "LocaleCode", "0000", false);
    setParam(l, "IsolationLevel", "ReadCommited", false);
    setParam(l, "Trim Char", "False", false);
}

void ConnectionSetterFB::apply(SQLConnection& c) {
    if (ib_)
        applyDriver(c, "__IB_AUTO__", "Interbase", "dbxint.dll", "getSQLDriverINTERBASE", "gds32.dll");
    else
        applyDriver(c, "__FB_AUTO__", "Firebird", "dbxfb.dll", "getSQLDriverINTERBASE", "gds32.dll");
    // Must come before applyLinkValues: run after it, the forced blanks would erase the link's
    // user, password and path.
    mergeDefaultParams(c);
    applyLinkValues(c);
    // Forced and last, so a dialect or character set in the link beats even a forced link
    // parameter. An empty one changes nothing.
    if (!link_.dialect.empty()) setParam(c.Params, "SQLDialect", link_.dialect, true);
    if (!link_.serverCharSet.empty()) setParam(c.Params, "ServerCharSet", link_.serverCharSet, true);
}

void ConnectionSetterFB::writeDefaultParams(SQLConnection& c) {
    c.Params.clear();
    c.Params.add(ib_ ? "DriverName=Interbase" : "DriverName=Firebird");
    // Starts at 1 because entry 0 names Interbase, and the line above has already added the driver
    // name that fits ib_.
    for (std::size_t i = 1; i < std::size(kIBDefaults); ++i) c.Params.add(kIBDefaults[i]);
}

ConnectionSetterORA::ConnectionSetterORA(const LinkSettings& link) : ConnectionSetter(link, Subclass{}) {}

// Nothing is forced here, so existing entries stay until applyLinkValues overwrites user, password
// and path.
void ConnectionSetterORA::mergeDefaultParams(SQLConnection& c) {
    ParamList& l = c.Params;
    setParam(l, "DriverName", "Oracle", false);
    setParam(l, "Database", "", false);
    setParam(l, "User_Name", "", false);
    setParam(l, "Password", "", false);
    setParam(l, "RowsetSize", "20", false);
    setParam(l, "BlobSize", "-1", false);
    setParam(l, "ErrorResourceFile", "", false);
    setParam(l, "LocaleCode", "0000", false);
    setParam(l, "IsolationLevel", "ReadCommitted", false);
    setParam(l, "OS Authentication", "False", false);
    setParam(l, "Multiple Transaction", "False", false);
    setParam(l, "Trim Char", "False", false);
    setParam(l, "Decimal Separator", decimalSeparator(), false);
}

void ConnectionSetterORA::apply(SQLConnection& c) {
    applyDriver(c, "__ORA_AUTO__", "Oracle", "dbxora.dll", "getSQLDriverORACLE", "oci.dll");
    mergeDefaultParams(c);
    applyLinkValues(c);
}

void ConnectionSetterORA::writeDefaultParams(SQLConnection& c) {
    c.Params.clear();
    for (const char* e : {"DriverName=Oracle", "DataBase=", "User_Name=", "Password=", "RowsetSize=20",
                          "BlobSize=-1", "ErrorResourceFile=", "LocaleCode=0000",
                          "IsolationLevel=ReadCommitted", "OS Authentication=False",
                          "Multiple Transaction=False", "Trim Char=False"})
        c.Params.add(e);
    // Added apart from the fixed list because it is read from the current locale at the time of
    // the call.
    c.Params.add("Decimal Separator=" + decimalSeparator());
}

}  // namespace mng
