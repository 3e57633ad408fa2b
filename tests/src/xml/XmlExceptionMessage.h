#pragma once
// The message of the XMLException a call raises ("<no exception>" when it raises none).
#include "xml/XMLException.h"

#include <functional>
#include <string>

inline std::string messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const xmlLib::XMLException& e) {
        return e.message();
    }
    return "<no exception>";
}
