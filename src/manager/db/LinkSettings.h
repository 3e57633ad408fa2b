#pragma once
// What the two library connections take from a link: the fields of the connection
// description, read once through one adapter.
#include <string>
#include <vector>

namespace mng {

class ConnectionInfo;

struct LinkSettings {
    struct Param {
        std::string key;
        std::string value;
        bool force = false;
        int libType = 0;  // 0: every library
    };
    int kind = 0;  // ConnectionInfo::DbKind
    std::string alias;
    std::string user;
    std::string password;
    std::string serverCharSet;
    std::string dialect;
    std::string vendorLib;
    std::string libraryName;
    std::string driverFunc;
    std::vector<Param> params;

    static LinkSettings from(const ConnectionInfo& info);
    // The value of the first parameter whose key is exactly `key`; empty when none.
    const Param* firstParam(const std::string& key) const;
};

}  // namespace mng
