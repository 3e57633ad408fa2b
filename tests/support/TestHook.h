#pragma once
// A modal hook whose unanswered showings fail the running test.
#include "ui/ModalHook.h"

#include <gtest/gtest.h>

struct TestHook : ui::ModalHook {
    TestHook() : ui::ModalHook([](const std::string& m) { ADD_FAILURE() << m; }) {}
};
