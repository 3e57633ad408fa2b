#pragma once
// A fresh embedded database with the installation schema, the Manager started for the
// stamp-duty system on it, and the modal hook that answers the ledger's dialogs.
#include <gtest/gtest.h>

#include <functional>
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
    // Runs `zmiana` with its first row of `tabela` held at a gate (a trigger waiting on a row
    // another transaction holds) while that other side reads `zapytanie` (the first column
    // of its first row, committed work only); returns what it read, "-" when no row reached
    // the gate.
    std::string przyWstrzymanymZapisie(const std::string& tabela, const std::function<void()>& zmiana,
                                       const std::string& zapytanie);
    std::string przyWstrzymanymLogu(const std::function<void()>& zmiana, const std::string& zapytanie) {
        return przyWstrzymanymZapisie("LZ_LOG", zmiana, zapytanie);
    }

    std::unique_ptr<TestDatabase> db_;
    LedgerHook hook;
};
