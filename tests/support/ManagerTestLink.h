#pragma once
// The test link of ManagerLink.h, its choice checked by the running test.
#include <gtest/gtest.h>

#include "ManagerLink.h"

inline void connectManagerToTestLink(mng::Manager& m, const TestDatabase& db) {
    EXPECT_TRUE(connectManagerLink(m, db));
}
