#pragma once
// The test mains' part of a run on the tests' own Firebird server: without the server
// installed, every test of the run is skipped with the reason (ctest shows it as skipped).
#include <gtest/gtest.h>

#include "FirebirdServer.h"

class ServerRunSkip : public ::testing::Environment {
public:
    void SetUp() override { GTEST_SKIP() << FirebirdServer::missing(); }

    static void addIfNeeded()
    {
        if (FirebirdServer::requested() && !FirebirdServer::missing().empty())
            ::testing::AddGlobalTestEnvironment(new ServerRunSkip);
    }
};
