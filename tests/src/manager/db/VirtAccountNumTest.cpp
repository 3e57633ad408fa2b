// Virtual account numbers: check digits, prefixes, speed-collect numbers, reading.
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "manager/db/VirtAccountNum.h"

using namespace mng;

namespace {
// Returns the code of the VKEVirtAccountNum that f throws, or -1 when f returns normally. Another
// exception type passes through and fails the test.
int codeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VKEVirtAccountNum& e) {
        return e.getCode();
    }
    return -1;
}
}  // namespace

TEST(VirtAccountNum, CheckDigits) {
    // The check digits are 98 minus the remainder mod 97 of the body followed by 252100 (P=25,
    // L=21, then 00). For a zero body 252100 mod 97 is 94, so the result is 4, padded to "04".
    EXPECT_EQ(VirtAccountNum::calculateCheckDigits(std::string(24, '0')), "04");
    // IBAN PL61 1090 1014 0000 0712 1981 2874 (a published example).
    EXPECT_EQ(VirtAccountNum::calculateCheckDigits("109010140000071219812874"), "61");
    EXPECT_EQ(codeOf([] { VirtAccountNum::calculateCheckDigits(std::string(23, '1')); }), 9);
    EXPECT_EQ(codeOf([] { VirtAccountNum::calculateCheckDigits(std::string(25, '1')); }), 9);
    // The trailing blank keeps the length at 24, so the length check passes and the digit check is
    // the one that answers.
    EXPECT_EQ(codeOf([] { VirtAccountNum::calculateCheckDigits("10901014000007121981287 "); }), 10);
    for (int i = 0; i < 200; ++i) {
        // Twelve digits plus twelve zeros. The largest step, 199 * 7919 = 1575881, can't add a
        // thirteenth digit.
        std::string body = std::to_string(100000000000LL + i * 7919LL) + "000000000000";
        std::string cd = VirtAccountNum::calculateCheckDigits(body);
        ASSERT_EQ(cd.size(), 2u);
        int n = std::stoi(cd);
        // A remainder of 0 to 96 taken from 98 leaves 2 to 98.
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 98);
    }
}

TEST(VirtAccountNum, PrefixAndErrors) {
    EXPECT_EQ(VirtAccountNum::preparePrefix("1090 1014-0000 07"), "109010140000" "07");
    EXPECT_EQ(codeOf([] { VirtAccountNum::preparePrefix(" - "); }), 2);
    // Five characters would be too short as well, so code 3 shows that the letter is found before
    // the length is judged.
    EXPECT_EQ(codeOf([] { VirtAccountNum::preparePrefix("1090A"); }), 3);
    // Eight digits remain once the blank is gone, and eight is still too few: the prefix needs at
    // least nine.
    EXPECT_EQ(codeOf([] { VirtAccountNum::preparePrefix("1234 5678"); }), 4);
    VKEVirtAccountNum e(4, "s", "f", 1);
    EXPECT_EQ(e.getMessage(), "Błąd podczas tworzenia numeru wirtualnego rachunku bankowego");
    EXPECT_EQ(e.getDescription(),
              "Prefiks do tworzenia numeru wirtualnego rachunku bankowego jest za krótki (powinno być więcej niż 8 "
              "znaków)");
    EXPECT_EQ(VKEVirtAccountNum(12, "s", "f", 1).getDescription(), "");
    EXPECT_EQ(VKEVirtAccountNum(14, "s", "f", 1).getMessage(), "");
}

TEST(VirtAccountNum, Format) {
    VirtAccountNum n(EntityID(SysID(8), 5), "61109010140000071219812874");
    EXPECT_TRUE(n.isDefined());
    EXPECT_EQ(n.formatNRB(" "), "61 1090 1014 0000 0712 1981 2874");
    EXPECT_EQ(VirtAccountNum().formatNRB(" "), "");
    EXPECT_FALSE(VirtAccountNum(EntityID(SysID(8), 0), "1").isDefined());
}

using VirtAccountDbTest = LibTest;
INSTANTIATE_TEST_SUITE_P(Libs, VirtAccountDbTest, ::testing::Values(1, 2));

TEST_P(VirtAccountDbTest, ReadsNumbersAndBuildsThemFromSpeedCollect) {
    // System 8 has index 38; its prefix with blanks and dashes.
    fx.exec("insert into VK_REJESTR(ID_SYSTEMU,NAZWA,KONTO) values(8,'OBLIGON','1090 1014-0000')");
    // The second half is the speed-collect number: 38 for the system's index, then the account id
    // 125 padded to ten digits.
    const std::string body = "109010140000" "380000000125";
    const std::string nrb = VirtAccountNum::calculateCheckDigits(body) + body;
    fx.exec("insert into VK_KONTA_W(ID_SYSTEMU, ID_KONTA_W, NRB) values(8, 125, '" + nrb + "')");
    start();
    VirtAccountNumDB db;
    VirtAccountNum byId = db.loadByID(EntityID(SysID(8), 125));
    EXPECT_TRUE(byId.isDefined());
    EXPECT_EQ(byId.getNRB(), nrb);
    EXPECT_EQ(VirtAccountNum::loadFor(EntityID(SysID(8), 125)).getNRB(), nrb);
    EXPECT_EQ(db.buildFromSpeedCollect("380000000125"), nrb);
    // The same call takes the short speed-collect number as well as a full one.
    VirtAccountNum bySc = db.loadByNRB("380000000125");
    EXPECT_EQ(bySc.getID().getElementID(), 125);
    // Check digits start at 02, so a number beginning with 00 can't match the stored row.
    EXPECT_FALSE(db.loadByNRB("00" + body).isDefined());
    EXPECT_FALSE(db.loadByID(EntityID(SysID(8), 7)).isDefined());
    EXPECT_EQ(codeOf([&] { db.buildFromSpeedCollect("3"); }), 11);
    EXPECT_EQ(codeOf([&] { db.buildFromSpeedCollect("AB0000000125"); }), 12);
    // Index 05 is refused with 13, while 39 below gets past that step and fails on the prefix.
    EXPECT_EQ(codeOf([&] { db.buildFromSpeedCollect("050000000125"); }), 13);
    // Index 39 names system 9, which has no register row: the empty prefix.
    EXPECT_EQ(codeOf([&] { db.buildFromSpeedCollect("390000000125"); }), 2);
}
