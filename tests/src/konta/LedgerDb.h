#pragma once
// A fresh embedded database with the installation schema, the Manager started for the
// stamp-duty system on it, and the modal hook that answers the ledger's dialogs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "core/Variant.h"
#include "ui/ModalHook.h"

struct LedgerHook : ui::ModalHook {
    LedgerHook() : ui::ModalHook([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

class LedgerDb : public ::testing::Test {
protected:
    LedgerDb();
    ~LedgerDb() override;

    void exec(const std::string& statement) { db_->exec(statement); }
    core::Variant scalar(const std::string& sqlText) { return db_->scalar(sqlText); }
    long long count(const std::string& table, const std::string& where = {});
    // The current year of the register (the script sets it for every system).
    int rok();

    std::unique_ptr<TestDatabase> db_;
    LedgerHook hook;
};
