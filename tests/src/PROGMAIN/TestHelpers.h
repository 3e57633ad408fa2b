#pragma once
// Small helpers of the program's tests: an amount given in grosze, a text search.
#include "core/Currency.h"
#include "ui/ModalHook.h"

#include <gtest/gtest.h>

#include <string>

inline core::Currency zl(long long grosze) { return core::Currency::fromRaw(grosze * 100); }

inline bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The warning of a save whose confirmation template is in neither folder: the tests that are
// not about the printout run without templates and leave it unanswered.
inline bool isMissingTemplateWarning(const ui::ModalRecord& r) { return has(r.text, "Nie znaleziono wzorca wydruku"); }

// A failure reporter for a fixture's hook that lets that warning pass unanswered.
#define FAIL_UNLESS_TEMPLATE_WARNING(hook) \
    [this](const std::string& m) {         \
        if (hook.Shown().empty() || !isMissingTemplateWarning(hook.Shown().back())) ADD_FAILURE() << m; \
    }
