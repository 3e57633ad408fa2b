// The cash-desk link factory: the configured kind, the link that writes nothing, one link
// per kind built at its first use only, a failed construction tried again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/Files.h"
#include "konta/KWITY/Ob2Cx.h"

namespace fs = std::filesystem;
using namespace kwity;

namespace {

struct Link : IOb2Cx {
    explicit Link(int k) : kind(k) {}
    bool init() override { return true; }
    void insKwit2Kol(const TKwit&) override { ++written; }
    void insKwity2Kol(const TKwity& kw) override {
        for (const auto& [k, v] : kw) insKwit2Kol(v);
    }
    int kind;
    int written = 0;
};

struct Factory : ::testing::Test {
    Factory() {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "ob2cx" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
        // Each maker counts its calls under its own number. The makers capture this fixture, so
        // the destructor has to take them out before the object is gone.
        for (int k = 1; k <= 4; ++k)
            setOb2CxMaker(k, [this, k] { ++built[k]; return std::make_unique<Link>(k); });
    }
    ~Factory() override {
        for (int k = 1; k <= 4; ++k) setOb2CxMaker(k, {});
        core::SetProgramSettings({});
    }
    void setting(const char* value) {
        // Opening the stream truncates the file, so each call leaves exactly one setting. The
        // temporary closes at the end of the statement, which puts the text on disk before the
        // factory reads it.
        std::ofstream(folder / "VELMORA.INI") << "[KOLEJKA]\nDo kolejki=" << value << "\n";
    }
    fs::path folder;
    // Indexed directly by kind 1 to 4, so element 0 is unused.
    int built[5] = {};
};

} // namespace

TEST_F(Factory, KindsOutsideOneToFourWriteNothing) {
    // Both neighbours of the range, a negative number and a text that is no number must all lead
    // to the link whose init() returns false.
    for (const char* v : {"0", "5", "-1", "x"}) {
        setting(v);
        IOb2Cx& link = getOb2Cx();
        EXPECT_EQ(dynamic_cast<Link*>(&link), nullptr) << v;
        EXPECT_FALSE(link.init()) << v;
    }
    // Without a settings file the kind has no value at all, and the default must also be the link
    // that writes nothing.
    fs::remove(folder / "VELMORA.INI");
    EXPECT_FALSE(getOb2Cx().init());
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(built[k], 0);
}

TEST_F(Factory, EachKindIsItsOwnLinkBuiltOnceAtFirstUse) {
    setting("2");
    IOb2Cx& first = getOb2Cx();
    EXPECT_EQ(dynamic_cast<Link&>(first).kind, 2);
    EXPECT_EQ(&getOb2Cx(), &first);
    EXPECT_EQ(built[1] + built[3] + built[4], 0);
    EXPECT_EQ(built[2], 1);
    // The setting is read at each call without an argument, so a change takes effect at once and
    // needs no restart.
    setting("4");
    IOb2Cx& second = getOb2Cx();
    EXPECT_EQ(dynamic_cast<Link&>(second).kind, 4);
    // An explicit kind wins over the configured one, which is still 4 here.
    EXPECT_EQ(dynamic_cast<Link&>(getOb2Cx(1)).kind, 1);
    EXPECT_EQ(dynamic_cast<Link&>(getOb2Cx(3)).kind, 3);
    EXPECT_EQ(built[2], 1);
}

TEST_F(Factory, AFailedLinkLeavesTheOthersAndIsTriedAgain) {
    int tries = 0;
    // Replaces the fixture's maker for this kind by one that throws on its first call only. A
    // throw must leave nothing stored, so the next request calls the maker again and tries ends at
    // 2.
    setOb2CxMaker(kCxIBX, [&]() -> std::unique_ptr<IOb2Cx> {
        if (++tries == 1) throw std::runtime_error("no CX_OPERACJE");
        return std::make_unique<Link>(2);
    });
    EXPECT_THROW(getOb2Cx(kCxIBX), std::runtime_error);
    // Asked between the two attempts, to show that the failure of one kind does not block another.
    EXPECT_TRUE(getOb2Cx(kCxDBF).init());
    EXPECT_EQ(dynamic_cast<Link&>(getOb2Cx(kCxIBX)).kind, 2);
    EXPECT_EQ(tries, 2);
}
