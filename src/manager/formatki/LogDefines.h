#pragma once
// Definitions the change-log viewer and its dictionaries share. The namespace is nested in
// mng: a global namespace named log would clash with the C library's log().
#include <string>

namespace mng::log {

struct Defines {
    // Sort orders of the viewer; skNone is the default (no order).
    enum SortKind { skDate = 0, skOperator = 1, skDataId = 2, skSystem = 3, skOperation = 4, skNone = 5 };
    // "Data wpisu", "Nazwa operatora", "Identyfikator danych", "Nazwa systemu",
    // "Rodzaj operacji"; empty for skNone and any other value.
    static std::string sortText(SortKind kind);
};

}  // namespace mng::log
