// Printer-definition files built byte by byte: index positions, names, clipping, selection.
#include "../../../platform/print/PrintTestSupport.h"
#include "TextPrintSupport.h"
#include "printing/PrinterSetup.h"
#include "printing/text/VkorPrinters.h"

#include <filesystem>

#include <gtest/gtest.h>

using namespace textprint;

namespace {
const std::string kMark = "\x07\x07\x07";
}

TEST(DefinitionFile, IndexPositionsOfBothFormats)
{
    PrintTemp tmp;
    const std::string fresh = tmp.file("new.dru"), old = tmp.file("old.dru");
    writeAll(fresh, kMark + record("EPSON", testSequences(), 1024) + record("ALPHA", testSequences(), 1024));
    writeAll(old, record("C", {}, 128) + record("A", {}, 128) + record("B", {}, 128));

    vkor_printers n(fresh);
    ASSERT_EQ(n.count(), 2);
    EXPECT_TRUE(n.isNewFormat());
    EXPECT_EQ(n.nameAt(0), "ALPHA");
    EXPECT_EQ(n.positionAt(0), 1027);
    EXPECT_EQ(n.positionAt(1), 3);

    vkor_printers o(old);
    ASSERT_EQ(o.count(), 3);
    EXPECT_FALSE(o.isNewFormat());
    EXPECT_EQ(o.names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(o.positionAt(0), 128);
    EXPECT_EQ(o.positionAt(1), 256);
    EXPECT_EQ(o.positionAt(2), 0);
}

TEST(DefinitionFile, NamesAreTrimmedSortedByByteAndSelectedIgnoringCase)
{
    PrintTemp tmp;
    const std::string f = tmp.file("names.dru");
    const std::string full(32, 'Z');
    auto lq = testSequences();
    lq[12] = "UPPER";
    auto lower = testSequences();
    lower[12] = "lower";
    writeAll(f, record("lq", lower, 128) + record("  LQ  ", lq, 128) + record(full, {}, 128) +
                    record("\x01\tDRAFT\x1f", {}, 128));
    vkor_printers p(f);
    EXPECT_EQ(p.names(), (std::vector<std::string>{"DRAFT", "LQ", full, "lq"}));

    EXPECT_TRUE(p.select("Lq "));
    EXPECT_EQ(p.selectedName(), "LQ");
    EXPECT_EQ(p.sequences().get(12), bytes_array("UPPER"));

    // An unknown name keeps the selection and its sequences.
    EXPECT_FALSE(p.select("OKI"));
    EXPECT_EQ(p.selectedName(), "LQ");
    EXPECT_EQ(p.sequences().get(12), bytes_array("UPPER"));
}

TEST(DefinitionFile, LongSequencesAreClippedAtTheRecordEnd)
{
    PrintTemp tmp;
    const std::string f = tmp.file("clip.dru");
    std::string r = record("OLD", {}, 128);
    r[32] = char(255);
    for (int i = 33; i < 128; ++i)
        r[std::size_t(i)] = char(i);
    writeAll(f, r);
    vkor_printers p(f);
    ASSERT_TRUE(p.select("OLD"));
    const bytes_array first = p.sequences().get(0);
    ASSERT_EQ(first.size(), 95u);
    EXPECT_EQ(first.front(), 33);
    EXPECT_EQ(first.back(), 127);
    for (int s = 1; s < prn_sequence::count; ++s)
        EXPECT_TRUE(p.sequences().get(s).empty()) << s;
}

TEST(DefinitionFile, SelectingAgainReadsNothingAndShortLastRecordIsNotSelectable)
{
    PrintTemp tmp;
    const std::string f = tmp.file("sel.dru");
    auto a = testSequences();
    a[12] = "first";
    writeAll(f, kMark + record("A", a, 1024) + record("B", testSequences(), 1024) + record("CUT", {}, 1024).substr(0, 40));
    vkor_printers p(f);
    ASSERT_EQ(p.count(), 3);
    EXPECT_EQ(p.nameAt(2), "CUT");

    ASSERT_TRUE(p.select("A"));
    EXPECT_EQ(p.recordReads(), 1);
    // The file changes; the selected printer is not read again.
    a[12] = "second";
    writeAll(f, kMark + record("A", a, 1024) + record("B", testSequences(), 1024));
    EXPECT_TRUE(p.select("a"));
    EXPECT_EQ(p.recordReads(), 1);
    EXPECT_EQ(p.sequences().get(12), bytes_array("first"));

    // Restore the cut record: listed, but its read fails and A stays selected.
    writeAll(f, kMark + record("A", a, 1024) + record("B", testSequences(), 1024) + record("CUT", {}, 1024).substr(0, 40));
    EXPECT_FALSE(p.select("CUT"));
    EXPECT_EQ(p.selectedName(), "A");
    EXPECT_EQ(p.sequences().get(12), bytes_array("first"));
}

TEST(DefinitionFile, MissingOrTinyFilesGiveAnEmptyList)
{
    PrintTemp tmp;
    writeAll(tmp.file("tiny.dru"), "\x07\x07");
    for (const std::string& f : {tmp.file("missing.dru"), tmp.file("tiny.dru"), std::string()})
    {
        vkor_printers p(f);
        EXPECT_EQ(p.count(), 0) << f;
        EXPECT_FALSE(p.select("")) << f;
    }
}

// The settings' default ".\\dravik.dru" is the file beside the program's current folder,
// whatever the letter case of its name there.
TEST(DefinitionFile, TheDefaultWindowsStyleNameIsOpenedInTheCurrentFolder)
{
    PrintTemp tmp;
    writeAll(tmp.file("Dravik.DRU"), kMark + record("EPSON LQ", testSequences(), 1024) + record("OKI 320", {}, 1024));
    const std::string name = prn::PrinterSetup(tmp.file("brak.ini")).getPrnDefsFile();
    ASSERT_EQ(name, ".\\dravik.dru");
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(tmp.file(""));
    std::vector<std::string> names;
    {
        vkor_printers p(name);
        names = p.names();
    }
    std::filesystem::current_path(was);
    EXPECT_EQ(names, (std::vector<std::string>{"EPSON LQ", "OKI 320"}));
}
