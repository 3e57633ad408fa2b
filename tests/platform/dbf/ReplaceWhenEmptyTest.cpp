// An emptied queue put back to its empty template under the table's lock: only when every
// record is deleted, only from a template of the same layout, and seen at once by another
// program that keeps the table open.
#include "dbf/DbfFile.h"
#include "dbf/EDBEngineError.h"

#include "../core/TempFolder.h"
#include "DbfFixtures.h"

#include "core/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using dbf::DbfFile;
using core::Variant;

namespace {

struct Queue {
    TempFolder tmp;
    std::string queue = tmp.file("VM_KOL.DBF");
    std::string empty = tmp.file("EMPTYKOL.DBF");

    Queue()
    {
        DbfFile::create(empty, dbftest::vmKolFields());
        DbfFile::create(queue, dbftest::vmKolFields());
        DbfFile q(queue, DbfFile::ReadWrite);
        for (const char* name : {"Jan Nowak", "Anna Lis"})
            q.append(DbfFile::NamedValues{{"NAZWA", Variant(name)}, {"KWOTA", Variant(12.5)}});
    }
};

} // namespace

TEST(DbfReplaceWhenEmptyTest, OnlyATableOfDeletedRecordsIsReplacedAndOpenHandlesSeeIt)
{
    Queue t;
    DbfFile cashDesk(t.queue, DbfFile::ReadWrite);   // another program keeps the table open
    DbfFile q(t.queue, DbfFile::ReadWrite);
    q.setDeleted(0, true);
    const std::string before = core::readFileBytes(t.queue);
    EXPECT_FALSE(q.replaceWhenEmpty(t.empty));
    EXPECT_EQ(core::readFileBytes(t.queue), before);

    q.setDeleted(1, true);
    EXPECT_TRUE(q.replaceWhenEmpty(t.empty));
    EXPECT_EQ(core::readFileBytes(t.queue), core::readFileBytes(t.empty));
    EXPECT_EQ(q.recordCount(), 0u);

    // The other handle appends to the renewed table, not past the old records.
    EXPECT_EQ(cashDesk.append(DbfFile::NamedValues{{"NAZWA", Variant("Ewa Kos")}}), 0u);
    std::vector<Variant> row;
    ASSERT_TRUE(q.read(0, row));
    EXPECT_EQ(row[1].toString(), "Ewa Kos");
    EXPECT_EQ(std::filesystem::file_size(t.queue), core::readFileBytes(t.empty).size() + q.header().recordLength);
}

TEST(DbfReplaceWhenEmptyTest, ATemplateThatDoesNotFitLeavesTheTableAsItWas)
{
    Queue t;
    DbfFile q(t.queue, DbfFile::ReadWrite);
    q.setDeleted(0, true);
    q.setDeleted(1, true);
    const std::string before = core::readFileBytes(t.queue);

    const std::string other = t.tmp.file("OTHER.DBF");
    DbfFile::create(other, dbftest::kolejkaFields());
    const std::string filled = t.tmp.file("FILLED.DBF");
    DbfFile::create(filled, dbftest::vmKolFields());
    DbfFile(filled, DbfFile::ReadWrite).append(DbfFile::NamedValues{{"NAZWA", Variant("X")}});

    for (const std::string& bad : {other, filled, t.tmp.file("NONE.DBF")}) {
        EXPECT_THROW(q.replaceWhenEmpty(bad), dbf::EDBEngineError) << bad;
        EXPECT_EQ(core::readFileBytes(t.queue), before) << bad;
    }
}

// A queue cut inside its last record (the cash desk still writing it, a copy cut short):
// the whole records are read and the count says how many the header names; with those
// deleted the table is not renewed, so the cut record is still there for a later run.
TEST(DbfReplaceWhenEmptyTest, ATableCutInsideARecordCountsItAndIsNotRenewed)
{
    Queue t;
    const std::string whole = core::readFileBytes(t.queue);
    const std::size_t end = whole.size() - 1;  // without the end mark
    std::filesystem::resize_file(t.queue, end - 7);
    DbfFile q(t.queue, DbfFile::ReadWrite);
    const DbfFile::Counts c = q.recordCounts();
    EXPECT_EQ(c.counted, 2u);
    EXPECT_EQ(c.whole, 1u);
    EXPECT_TRUE(c.cut());
    int read = 0;
    q.scan([&](uint32_t, bool, const uint8_t*) { return ++read, true; });
    EXPECT_EQ(read, 1);

    q.setDeleted(0, true);
    const std::string before = core::readFileBytes(t.queue);
    EXPECT_FALSE(q.replaceWhenEmpty(t.empty));
    EXPECT_EQ(core::readFileBytes(t.queue), before);

    // The rest of the record arrives: it is read, and the count is whole again.
    std::ofstream(t.queue, std::ios::binary | std::ios::app) << whole.substr(end - 7);
    EXPECT_FALSE(q.recordCounts().cut());
    std::vector<Variant> row;
    ASSERT_TRUE(q.read(1, row));
    EXPECT_EQ(row[1].toString(), "Anna Lis");
}
