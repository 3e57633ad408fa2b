/*
 * Copies a connection description into plain values that no longer depend on it. Parameters keep
 * their order, forced flag and library type; nothing is filtered here.
 */
#include "manager/db/LinkSettings.h"

#include "manager/config/ConnectionInfo.h"

namespace mng {

LinkSettings LinkSettings::from(const ConnectionInfo& info) {
    LinkSettings s;
    s.kind = info.getKind();
    s.alias = info.getAlias();
    s.user = info.getUser();
    s.password = info.getPassword();
    s.serverCharSet = info.getServerCharSet();
    s.dialect = info.getDialect();
    s.vendorLib = info.getVendorLib();
    s.libraryName = info.getLibraryName();
    s.driverFunc = info.getDriverFunc();
    for (const Parameter& p : info.getParameters())
        s.params.push_back({p.getKey(), p.getValue(), p.isForced(), p.getLibType()});
    return s;
}

// Case matters in the comparison. The pointer leads into params and is valid only until that list
// changes.
const LinkSettings::Param* LinkSettings::firstParam(const std::string& key) const {
    for (const auto& p : params)
        if (p.key == key) return &p;
    return nullptr;
}

}  // namespace mng
