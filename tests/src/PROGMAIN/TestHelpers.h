#pragma once
// Small helpers of the program's tests: an amount given in grosze, a text search.
#include "core/Currency.h"

#include <string>

inline core::Currency zl(long long grosze) { return core::Currency::fromRaw(grosze * 100); }

inline bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
