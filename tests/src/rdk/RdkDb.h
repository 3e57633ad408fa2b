#pragma once
// Three databases made from the project's scripts, open at once: the program's own (system
// 512), the document register's (system 25) and the liabilities ledger's (system 8), each
// named by a link of the Manager's configuration; an operator logged in on the main one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestDatabase.h"
#include "ui/ModalHook.h"

namespace mng {
class Configuration;
}

struct RdkHook : ui::ModalHook {
    RdkHook() : ui::ModalHook([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

class RdkDb : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The links of a system replaced: one per database given (none: an empty list).
    static void links(int system, std::initializer_list<TestDatabase*> dbs);
    static void dropApplication(int system);

    static std::unique_ptr<TestDatabase> main_;
    static std::unique_ptr<TestDatabase> reg_;
    static std::unique_ptr<TestDatabase> ledger_;
    static constexpr int kOperator = 41;
    RdkHook hook;
};
