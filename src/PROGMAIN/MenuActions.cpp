#include "MenuActions.h"

#include <map>

namespace menu {

namespace {
std::map<std::string, Handler>& table()
{
    static std::map<std::string, Handler> t;
    return t;
}
}  // namespace

void set(const std::string& name, Handler handler) { table()[name] = std::move(handler); }

const Handler* find(const std::string& name)
{
    auto it = table().find(name);
    return it == table().end() || !it->second ? nullptr : &it->second;
}

void clear() { table().clear(); }

}  // namespace menu
