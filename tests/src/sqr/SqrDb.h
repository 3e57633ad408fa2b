#pragma once
// One database for the report runs of a test program: made from the project's scripts,
// with a table of report rows, ManagerDB's application connection opened on it.
#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/DateTime.h"

class TestDatabase;

class SqrDb {
public:
    static SqrDb& get();
    TestDatabase& db() { return *db_; }
    void exec(const std::string& s);

private:
    SqrDb();
    std::unique_ptr<TestDatabase> db_;
};

// A clean folder for report outputs under the tests' temporary folder.
std::string freshFolder(const std::string& name);
std::string readBytes(const std::string& path);
// 14:05:09 on a fixed day, for the output names.
inline core::TDateTime fixedMoment() { return core::EncodeDate(2011, 3, 1) + core::EncodeTime(14, 5, 9, 0); }
