#include "sql/ConnectParams.h"

namespace sql {

bool isRemotePath(const std::string& database)
{
    if (database.size() > 2 && (database.compare(0, 2, "\\\\") == 0 || database.compare(0, 2, "//") == 0))
        return true;  // \\server\path
    const auto colon = database.find(':');
    if (colon == std::string::npos || colon < 2)
        return false;  // plain path or a drive letter
    const char first = database[0];
    return first != '/' && first != '\\' && first != '.';
}

}  // namespace sql
