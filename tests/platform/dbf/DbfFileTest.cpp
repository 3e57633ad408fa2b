#include "dbf/DbfFile.h"
#include "dbf/EDBEngineError.h"

#include "../core/TempFolder.h"
#include "DbfFixtures.h"
#include "core/Clock.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Files.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

using dbf::DbfFile;
using dbf::EDBEngineError;
using dbf::FieldDesc;
using core::Variant;

namespace {

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The raw text of field `field` of record `index`.
std::string rawField(const std::string& path, uint32_t index, int field)
{
    DbfFile f(path);
    std::string raw;
    f.scan([&](uint32_t, bool, const uint8_t* rec) {
        const FieldDesc& d = f.fields()[std::size_t(field)];
        raw.assign(reinterpret_cast<const char*>(rec + d.offset), std::size_t(d.length));
        return false;
    }, index);
    return raw;
}

int errorCode(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EDBEngineError& e) {
        return e.ErrorCode();
    }
    return 0;
}

} // namespace

namespace {

void checkValuesStoredAsTheFieldTypesSay()
{
    TempFolder tmp;
    std::string path = tmp.file("T.DBF");
    DbfFile::create(path, {{"TXT", 'C', 5}, {"INT", 'N', 6}, {"AMT", 'N', 10, 2}, {"FLT", 'F', 9, 3},
                           {"DAT", 'D'}, {"LOG", 'L'}});
    struct Case {
        int field;
        Variant in;
        std::string raw;        // as stored
        std::string readBack;   // toString of the value read, "NULL" for null
    };
    const std::vector<Case> cases = {
        {0, Variant("abcdefg"), "abcde", "abcde"},          // cut to the width
        {0, Variant("ab"), "ab   ", "ab"},                   // padded, read without blanks
        {0, Variant(), "     ", ""},                         // NULL is blanks
        {0, Variant("ąęł"), "\xB9\xEA\xB3  ", "ąęł"},        // CP1250 by default
        {1, Variant(-42), "   -42", "-42"},
        {1, Variant(), "      ", "NULL"},
        {2, Variant(core::Currency::parse("1234.5")), "   1234.50", "1234,5"},
        {2, Variant(core::Currency::parse("-0.005")), "     -0.01", "-0,01"},   // half away from zero
        {2, Variant(7), "      7.00", "7"},
        {2, Variant(2.675), "      2.67", "2,67"},          // a binary float as printf rounds it
        {3, Variant(3.14159), "    3.142", "3,142"},
        {3, Variant(-0.0001), "    0.000", "0"},            // no negative zero
        {4, Variant::fromDateTime(core::EncodeDate(2026, 3, 15)), "20260315", core::Variant::fromDateTime(core::EncodeDate(2026, 3, 15)).toString()},
        {4, Variant(), "        ", "NULL"},
        {5, Variant(true), "T", "True"},
        {5, Variant(), "?", "NULL"},
    };
    DbfFile f(path, DbfFile::ReadWrite);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        std::vector<Variant> row(6);
        row[std::size_t(c.field)] = c.in;
        uint32_t at = f.append(row);
        EXPECT_EQ(at, i);
        EXPECT_EQ(rawField(path, at, c.field), c.raw) << "case " << i;
        std::vector<Variant> back;
        ASSERT_TRUE(f.read(at, back));
        EXPECT_EQ(back[std::size_t(c.field)].isNull() ? "NULL" : back[std::size_t(c.field)].toString(), c.readBack) << "case " << i;
    }
}

} // namespace

TEST(DbfFileTest, ValuesAreStoredAsTheFieldTypesSay)
{
    checkValuesStoredAsTheFieldTypesSay();
}

// A Polish LC_NUMERIC (a decimal comma for the C library) changes nothing in the file.
TEST(DbfFileTest, ValuesAreStoredAsTheFieldTypesSayUnderAPolishNumericLocale)
{
    if (!std::setlocale(LC_NUMERIC, "pl_PL.UTF-8"))
        GTEST_SKIP() << "the pl_PL.UTF-8 locale is not installed (scripts/install-deps.sh makes it)";
    struct Restore {
        ~Restore() { std::setlocale(LC_NUMERIC, "C"); }
    } restore;
    checkValuesStoredAsTheFieldTypesSay();
}

TEST(DbfFileTest, ColumnTypesOfTheDatasets)
{
    using data::FieldType;
    struct Case { FieldDesc f; FieldType t; };
    const std::vector<Case> cases = {
        {{"A", 'C', 10}, FieldType::ftString},  {{"A", 'N', 9}, FieldType::ftInteger},
        {{"A", 'N', 12}, FieldType::ftLargeint}, {{"A", 'N', 12, 2}, FieldType::ftBCD},
        {{"A", 'N', 20, 2}, FieldType::ftFloat},  {{"A", 'N', 12, 6}, FieldType::ftFloat},
        {{"A", 'F', 12, 2}, FieldType::ftFloat},  {{"A", 'D', 8}, FieldType::ftDate},
        {{"A", 'L', 1}, FieldType::ftBoolean},    {{"A", 'M', 10}, FieldType::ftMemo},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dbf::fieldTypeOf(c.f), c.t) << c.f.type << c.f.length << "," << c.f.decimals;
}

TEST(DbfFileTest, AppendByNameAndPositionThenHeaderCountsThem)
{
    TempFolder tmp;
    std::string path = tmp.file("KOLEJKA.DBF");
    DbfFile::create(path, dbftest::kolejkaFields());
    core::FixedClock clock(core::EncodeDate(2026, 4, 2) + 0.5);
    core::ClockOverride over(clock);
    DbfFile f(path, DbfFile::ReadWrite);
    f.append(DbfFile::NamedValues{{"operator", Variant("VELMORA")}, {"KWOTA", Variant(core::Currency::parse("10.5"))},
                                  {"NrWplaty", Variant("17")}});
    f.append(std::vector<Variant>{Variant("12:00:00"), Variant("5")});
    EXPECT_EQ(errorCode([&] { f.append(DbfFile::NamedValues{{"BRAK", Variant(1)}}); }), dbf::dbiErrNoField);
    EXPECT_EQ(errorCode([&] { f.append(std::vector<Variant>(15)); }), dbf::dbiErrValueFit);

    DbfFile again(path);
    EXPECT_EQ(again.recordCount(), 2u);
    EXPECT_EQ(again.header().year, 2026);
    EXPECT_EQ(again.header().month, 4);
    EXPECT_EQ(again.header().day, 2);
    std::vector<Variant> r;
    ASSERT_TRUE(again.read(0, r));
    EXPECT_EQ(r[2].toString(), "VELMORA");
    EXPECT_EQ(r[3].toCurrency(), core::Currency::parse("10.5"));
    EXPECT_EQ(r[4].toString(), "17");
    EXPECT_TRUE(r[11].isNull());
    ASSERT_TRUE(again.read(1, r));
    EXPECT_EQ(r[0].toString(), "12:00:00");
    EXPECT_EQ(r[1].toString(), "5");
    EXPECT_FALSE(again.read(2, r));
    // The record ends the file, followed by the end-of-file mark.
    std::string bytes = core::readFileBytes(path);
    EXPECT_EQ(bytes.size(), again.header().headerLength + 2u * again.header().recordLength + 1u);
    EXPECT_EQ(bytes.back(), '\x1A');
}

TEST(DbfFileTest, DeleteAndUpdateInPlace)
{
    TempFolder tmp;
    std::string path = tmp.file("VM_KOL.DBF");
    DbfFile::create(path, dbftest::vmKolFields());
    DbfFile f(path, DbfFile::ReadWrite);
    for (int i = 0; i < 3; ++i)
        f.append(DbfFile::NamedValues{{"NAZWA", Variant("N" + std::to_string(i))}, {"ID_OPLATY", Variant(i)}});
    f.setDeleted(1, true);
    f.update(1, f.byName({{"NAZWA", Variant("Zmieniony")}}));   // the flag stays
    f.update(2, f.byName({{"NAZWA", Variant("Trzeci")}, {"ID_OPLATY", Variant(9)}}));
    EXPECT_EQ(errorCode([&] { f.update(3, {}); }), dbf::dbiErrRecord);
    EXPECT_EQ(errorCode([&] { f.setDeleted(7, true); }), dbf::dbiErrRecord);

    std::vector<std::string> seen;
    std::vector<Variant> v;
    DbfFile r(path);
    r.scan([&](uint32_t i, bool deleted, const uint8_t* rec) {
        r.decode(rec, v);
        seen.push_back(std::to_string(i) + (deleted ? "*" : " ") + v[1].toString() + "/" + v[7].toString());
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"0 N0/0", "1*Zmieniony/", "2 Trzeci/9"}));
    EXPECT_EQ(r.recordCount(), 3u);
    EXPECT_EQ(errorCode([&] { r.append(std::vector<Variant>{}); }), dbf::dbiErrWrite);   // opened read-only
}

TEST(DbfFileTest, ValueThatDoesNotFitWritesNothing)
{
    TempFolder tmp;
    std::string path = tmp.file("T.DBF");
    DbfFile::create(path, {{"AMT", 'N', 6, 2}, {"UWAGI", 'M'}});
    DbfFile f(path, DbfFile::ReadWrite);
    auto before = core::readFileBytes(tmp.file("T.DBT"));
    for (Variant v : {Variant(core::Currency::parse("1000")), Variant(1e300), Variant(1234567)}) {
        try {
            f.append(std::vector<Variant>{v, Variant("notatka")});
            FAIL() << v.toString();
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.ErrorCode(), dbf::dbiErrValueFit);
            EXPECT_NE(e.message().find("nie mieści się w polu AMT"), std::string::npos) << e.message();
        }
    }
    EXPECT_EQ(f.recordCount(), 0u);
    EXPECT_EQ(core::readFileBytes(tmp.file("T.DBT")), before);   // no memo block spent either
}

// The operator reads which field of which table refused a value or holds garbage.
TEST(DbfFileTest, ValueErrorsNameTheFieldAndTheTable)
{
    TempFolder tmp;
    const std::string path = tmp.file("WPLATY.DBF");
    DbfFile::create(path, {{"NAZWA", 'C', 10}, {"KWOTA", 'N', 6, 2}, {"DATA", 'D'}});
    DbfFile f(path, DbfFile::ReadWrite);
    f.append(std::vector<Variant>{Variant("a"), Variant(1), Variant::fromDateTime(core::EncodeDate(2024, 5, 6))});
    struct Case {
        const char* what;
        std::function<void()> act;
        int code;
        const char* field;
    };
    auto corrupt = [&](int offset, const char* bytes) {
        std::string b = core::readFileBytes(path);
        const std::size_t rec = std::size_t(uint8_t(b[8]) | (uint8_t(b[9]) << 8));
        b.replace(rec + std::size_t(offset), std::strlen(bytes), bytes);
        writeBytes(path, b);
    };
    std::vector<Variant> v;
    const std::vector<Case> cases = {
        {"text for a number", [&] { f.append(std::vector<Variant>{Variant("x"), Variant("dwa złote")}); },
         dbf::dbiErrValueFit, "KWOTA"},
        {"text for a date", [&] { f.append(std::vector<Variant>{Variant("x"), Variant(), Variant("jutro")}); },
         dbf::dbiErrValueFit, "DATA"},
        {"number too wide", [&] { f.append(std::vector<Variant>{Variant("x"), Variant(core::Currency::parse("1000"))}); },
         dbf::dbiErrValueFit, "KWOTA"},
        {"garbage number read", [&] { corrupt(11, "12x4.5"); DbfFile r(path); r.read(0, v); },
         dbf::dbiErrCorrupt, "KWOTA"},
        {"garbage date read", [&] { corrupt(11, "  1.00"); corrupt(17, "2024AB06"); DbfFile r(path); r.read(0, v); },
         dbf::dbiErrCorrupt, "DATA"},
    };
    for (const Case& c : cases) {
        try {
            c.act();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.what << ": " << e.message();
            EXPECT_NE(e.message().find(std::string(" ") + c.field + " "), std::string::npos) << c.what << ": " << e.message();
            EXPECT_NE(e.message().find(path), std::string::npos) << c.what << ": " << e.message();
        }
    }
}

TEST(DbfFileTest, TextInTheCodePageOfTheLanguageDriver)
{
    TempFolder tmp;
    const std::string polish = "Zażółć gęślą jaźń ŁÓDŹ";
    struct Case { uint8_t ld; std::string stored; };
    for (const Case& c : {Case{dbf::ldCp1250, "\xB9"}, Case{dbf::ldCp852, "\xA5"}, Case{0x00, "\xB9"}, Case{0x23, "\xA5"}}) {
        std::string path = tmp.file("T" + std::to_string(c.ld) + ".DBF");
        DbfFile::create(path, {{"T", 'C', 30}, {"M", 'M'}}, c.ld);
        DbfFile f(path, DbfFile::ReadWrite);
        f.append(std::vector<Variant>{Variant("ą"), Variant(polish)});
        f.append(std::vector<Variant>{Variant(polish), Variant()});
        EXPECT_EQ(rawField(path, 0, 0).substr(0, 1), c.stored) << int(c.ld);
        std::vector<Variant> v;
        ASSERT_TRUE(f.read(0, v));
        EXPECT_EQ(v[1].toString(), polish);
        ASSERT_TRUE(f.read(1, v));
        EXPECT_EQ(v[0].toString(), polish);
        EXPECT_EQ(v[1].toString(), "");
    }
}

TEST(DbfFileTest, MemosAreWrittenToNewBlocks)
{
    TempFolder tmp;
    std::string path = tmp.file("M.DBF");
    DbfFile::create(path, {{"ID", 'N', 4}, {"UWAGI", 'M'}});
    DbfFile f(path, DbfFile::ReadWrite);
    std::string big(1500, 'x');
    f.append(std::vector<Variant>{Variant(1), Variant(big)});
    f.append(std::vector<Variant>{Variant(2), Variant("krótka\r\nnotatka")});
    f.update(0, {Variant(1), Variant("nowa")});
    std::vector<Variant> v;
    ASSERT_TRUE(f.read(0, v));
    EXPECT_EQ(v[1].toString(), "nowa");
    ASSERT_TRUE(f.read(1, v));
    EXPECT_EQ(v[1].toString(), "krótka\r\nnotatka");
    // Blocks: header, 1-3 the long memo, 4 the second, 5 the update.
    EXPECT_EQ(rawField(path, 1, 1), "         4");
    EXPECT_EQ(core::readFileBytes(tmp.file("M.DBT")).size(), 6u * 512u);
}

TEST(DbfFileTest, BrokenTablesRaiseTheLayersError)
{
    TempFolder tmp;
    std::string good = tmp.file("G.DBF");
    DbfFile::create(good, {{"NAZWA", 'C', 10}, {"KWOTA", 'N', 8, 2}});
    {
        DbfFile f(good, DbfFile::ReadWrite);
        f.append(std::vector<Variant>{Variant("a"), Variant(1)});
    }
    const std::string base = core::readFileBytes(good);
    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
        int code;
    };
    const std::vector<Case> cases = {
        {"short file", [](std::string& b) { b.resize(20); }, dbf::dbiErrCorrupt},
        {"foxpro version", [](std::string& b) { b[0] = '\x30'; }, dbf::dbiErrCorrupt},
        {"header length past the end", [](std::string& b) { b[8] = '\xFF'; b[9] = '\x7F'; }, dbf::dbiErrCorrupt},
        {"record shorter than its fields", [](std::string& b) { b[10] = 5; b[11] = 0; }, dbf::dbiErrCorrupt},
        {"no fields", [](std::string& b) { b[32] = '\x0D'; }, dbf::dbiErrCorrupt},
        {"unnamed field", [](std::string& b) { b[32] = 0; }, dbf::dbiErrCorrupt},
        {"unknown type", [](std::string& b) { b[32 + 11] = 'B'; }, dbf::dbiErrFieldType},
        {"date of width 6", [](std::string& b) { b[64 + 11] = 'D'; b[64 + 16] = 6; }, dbf::dbiErrCorrupt},
    };
    std::string path = tmp.file("B.DBF");
    for (const Case& c : cases) {
        std::string b = base;
        c.change(b);
        writeBytes(path, b);
        EXPECT_EQ(errorCode([&] { DbfFile f(path); }), c.code) << c.what;
    }
    // Garbage in a record is reported when it is read, not skipped.
    std::string b = base;
    std::size_t rec = std::size_t(uint8_t(b[8]) | (uint8_t(b[9]) << 8));
    b.replace(rec + 11, 8, "12x4.5  ");
    writeBytes(path, b);
    DbfFile f(path);
    std::vector<Variant> v;
    EXPECT_EQ(errorCode([&] { f.read(0, v); }), dbf::dbiErrCorrupt);
    // A header counting more records than the file holds: those that are there are read.
    b = base;
    b[4] = 9;
    writeBytes(path, b);
    DbfFile more(path);
    int n = 0;
    more.scan([&](uint32_t, bool, const uint8_t*) { return ++n, true; });
    EXPECT_EQ(n, 1);

    EXPECT_EQ(errorCode([&] { DbfFile missing(tmp.file("BRAK.DBF")); }), dbf::dbiErrNotFound);
    DbfFile::create(tmp.file("MEMO.DBF"), {{"UWAGI", 'M'}});
    ::unlink(tmp.file("MEMO.DBT").c_str());
    EXPECT_EQ(errorCode([&] { DbfFile noMemo(tmp.file("MEMO.DBF")); }), dbf::dbiErrNotFound);
    EXPECT_EQ(errorCode([&] { DbfFile::create(good, {{"A", 'C', 1}}); }), dbf::dbiErrWrite);   // exists
    EXPECT_EQ(errorCode([&] { DbfFile::create(tmp.file("X.DBF"), {{"A", 'B', 1}}); }), dbf::dbiErrFieldType);
}

TEST(DbfFileTest, LockHeldElsewhereEndsInTheLayersError)
{
    TempFolder tmp;
    std::string path = tmp.file("L.DBF");
    DbfFile::create(path, {{"A", 'C', 4}});
    DbfFile f(path, DbfFile::ReadWrite);
    f.setLockTimeout(100);
    int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);

    EXPECT_EQ(errorCode([&] { f.append(std::vector<Variant>{Variant("x")}); }), dbf::dbiErrLocked);
    EXPECT_EQ(errorCode([&] { f.recordCount(); }), dbf::dbiErrLocked);
    ::close(fd);   // released with the descriptor
    f.append(std::vector<Variant>{Variant("x")});
    EXPECT_EQ(f.recordCount(), 1u);
}
