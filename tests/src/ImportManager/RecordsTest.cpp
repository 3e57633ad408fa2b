// Statement records, the assignment rules on titles, the line reader and the choice of reader.
#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

#include "ImportFixtures.h"
#include "ImportManager/FileReader.h"
#include "ImportManager/ImportFact.h"
#include "ImportManager/Ob2Vxl.h"
#include "ImportManager/Tl2Vxl.h"
#include "ImportManager/Wyciag.h"
#include "core/Exception.h"

using namespace vxl;
using core::Currency;

TEST(Records, NewLineHasFourEmptySplitsAndInitialValues) {
    Przelew p;
    std::vector<int> systems;
    for (const PrzelewDet& d : p) {
        systems.push_back(d.getIdSystemu());
        EXPECT_EQ(d.getKwota(), Currency());
        EXPECT_EQ(d.getChecked(), 'T');
        EXPECT_EQ(d.getId(), -1);
    }
    // This is the order in which iteration visits the splits, and it is not sorted by system.
    // clearDets must bring back the same order.
    EXPECT_EQ(systems, (std::vector<int>{0, 128, 8, 512}));
    EXPECT_EQ(p.getKwota(), Currency());
    // "-1" stands for an account or reference that has not been set, and the balances below use
    // the amount -1 in the same way. The line's own amount starts at zero, as the sum of four
    // empty splits.
    for (const std::string& s : {p.getNwk(), p.getRefK(), p.getRefB(), p.getNrBKontr(), p.getNrKKontr()}) EXPECT_EQ(s, "-1");
    EXPECT_EQ(p.getSaldoPocz(), Currency::fromInt(-1));
    EXPECT_EQ(p.getSaldoKonc(), Currency::fromInt(-1));
    EXPECT_EQ(p.getDataWal(), 0);
    EXPECT_EQ(p.getDekret(), 'N');
}

TEST(Records, MergeAddsIntoTheSplitOfItsSystemOnly) {
    Przelew p;
    PrzelewDet d(8, 'T');
    d.setKwota(zl("12.34"));
    d.setStatus("Przydzielony");
    d.setKwotaZaks(zl("1"));
    p.addDet(d);
    // One ten-thousandth checks that the addition keeps four decimal places: 12.34 + 0.0001 =
    // 12.3401.
    d.setKwota(zl("0.0001"));
    d.setStatus("drugi");
    d.setKwotaZaks(zl("2"));
    p.addDet(d);
    for (const PrzelewDet& s : p) {
        if (s.getIdSystemu() == 8) {
            EXPECT_EQ(s.getKwota(), zl("12.3401"));
            // Amounts add up, but the status and KwotaZaks of the later detail replace the earlier
            // ones: 1 then 2 leaves 2, not 3.
            EXPECT_EQ(s.getStatus(), "drugi");
            EXPECT_EQ(s.getKwotaZaks(), zl("2"));
        } else {
            EXPECT_EQ(s.getKwota(), Currency());
        }
    }
    EXPECT_EQ(p.getKwota(), zl("12.3401"));
    // No split exists for system 4096, so this detail is dropped silently: no fifth split, no
    // exception, the total unchanged.
    PrzelewDet other(4096, 'T');
    other.setKwota(zl("5"));
    p.addDet(other);
    EXPECT_EQ(p.getKwota(), zl("12.3401"));

    // Clearing does not leave the line without splits. It returns to the four empty ones, so
    // addDet can be used again at once.
    p.clearDets();
    std::vector<int> systems;
    for (const PrzelewDet& s : p) {
        systems.push_back(s.getIdSystemu());
        EXPECT_EQ(s.getId(), -1);
        EXPECT_EQ(s.getStatus(), "");
        EXPECT_EQ(s.getChecked(), 'T');
    }
    EXPECT_EQ(systems, (std::vector<int>{0, 128, 8, 512}));
    EXPECT_EQ(p.getKwota(), Currency());
}

TEST(Records, StatementCopiesAreIndependentAndClearKeepsTheHeader) {
    Wyciag a;
    a.setPatch("/x/a.sta");
    a.setBank("UNKNOWN");
    Przelew p;
    for (const char* t : {"jeden", "dwa", "trzy"}) {
        p.setTytulem(t);
        a.add(p);
    }
    Wyciag b;
    // Assigning to an existing object exercises operator=, which a declaration with an initialiser
    // would not. Changing and then emptying a afterwards shows whether the two share lines.
    b = a;
    a.lineAt(0).setTytulem("zmieniony");
    a.clear();
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.getPatch(), "/x/a.sta");
    EXPECT_EQ(a.getBank(), "UNKNOWN");
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].getTytulem(), "jeden");
    EXPECT_EQ(b.getPatch(), "/x/a.sta");
}

TEST(Rules, TitleMarkers) {
    struct Case {
        const char* title;
        int system;  // 0: unmarked
        int kept;
    };
    // Three markers are known. NR…VK needs capitals and a number above zero, and may stand
    // anywhere in the title. N, eight digits and S must come first, leading spaces aside.
    // ==a_b_c== needs three parts, and a zero or a letter in the middle one is refused.
    const Case cases[] = {
        {"Opłata za wodę NR1234VK", 8, 1234},
        {"opłata nr1234vk", 0, 0},
        {"NR0VK", 0, 0},
        {"NRABCVK", 0, 0},
        {"VK12NR", 0, 0},
        {"N12345678S", 8, 12345678},
        {"   N12345678S", 8, 12345678},
        {"N1234567S", 0, 0},
        {"NOTA N12345678S", 0, 0},
        {"Podatek ==2024_12_345==", 128, 0},
        {"==2024_0_345==", 0, 0},
        {"==2024_x_345==", 0, 0},
        {"==2024_12==", 0, 0},
        {"NR12VK ==2024_3_5==", 128, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Przelew line;
        line.setTytulem(c.title);
        // Detail and rules are new for each case, since a rule keeps the number it found and a
        // detail keeps its system.
        PrzelewDet det;
        Ob2Vxl ob;
        Tl2Vxl tl;
        ob.check(line, det);
        // The order matters when a title carries both markers: in the last case the first rule
        // sets system 8 and keeps 12, then the second changes the system to 128 and leaves that 12
        // where it was.
        tl.check(line, det);
        EXPECT_EQ(det.getIdSystemu(), c.system);
        EXPECT_EQ(det.getStatus(), c.system ? "Przydzielony" : "");
        EXPECT_EQ(line.getDekret(), c.system ? 'T' : 'N');
        EXPECT_EQ(ob.getId(), c.kept);
    }
}

TEST_F(ImportTest, LineReaderModesLongLinesAndFinalLineEnd) {
    auto lines = [](const std::string& p, int mode) {
        std::vector<std::string> out;
        FileReader r(mode);
        // A successful open has already read the first line, so it is taken before next is called.
        // For an empty or missing file open returns false and the list stays empty.
        for (bool ok = r.open(p, mode); ok; ok = r.next()) out.push_back(r.line());
        return out;
    };
    using V = std::vector<std::string>;
    // In mode 0 a final line end is followed by one more, empty line. Code that takes the last
    // line for a trailer has to allow for it.
    EXPECT_EQ(lines(write("a.txt", "a\r\nb\r\n"), 0), (V{"a", "b", ""}));
    EXPECT_EQ(lines(write("b.txt", "a\r\nb"), 0), (V{"a", "b"}));
    EXPECT_EQ(lines(write("c.txt", "a\fb\n"), 0), (V{"a", "b", ""}));
    // Mode 1 ends a line at \r alone, so the \n of the pair turns up at the start of the next
    // line.
    EXPECT_EQ(lines(write("d.txt", "a\r\nb"), 1), (V{"a", "\nb"}));
    EXPECT_EQ(lines(write("e.txt", ""), 0), V{});
    EXPECT_EQ(lines(path("missing.txt"), 0), V{});
    // A line far longer than the buffer arrives whole.
    const std::string longLine(10000, 'x');
    EXPECT_EQ(lines(write("f.txt", longLine + "\r\n" + std::string(1500, 'y')), 0),
              (V{longLine, std::string(1500, 'y')}));
    // \r\n, a lone \r and a lone \n each count as one line end, and the final one does not open a
    // fifth line. The count can therefore be one lower than the number of lines FileReader
    // delivers.
    EXPECT_EQ(FCounter().count(write("g.txt", "1\r\n2\r3\n4\n")), 4);
    EXPECT_EQ(FCounter().count(path("g.txt")), 4);
    EXPECT_EQ(FCounter().count(write("h.txt", "1\n\n2")), 3);
    // Unlike FileReader, which just returns false, the counter throws when the file is missing.
    EXPECT_THROW(FCounter().count(path("missing.txt")), core::EInOutError);
}

TEST_F(ImportTest, FactoryChoosesByPathAndSettings) {
    struct Case {
        const char* path;
        const char* ini;
        const char* reader;  // class name fragment, "" for none
        bool reduced = false;
    };
    // No such files need exist, because the factory looks at the path text and the settings. Case
    // is ignored, the .sta2 choice does not depend on STA, and ".STA" in a folder name wins over
    // the .csv ending. A setting without a reader gives null, and STA=4 has one in the reduced
    // edition only.
    const Case cases[] = {
        {"/d/a.sta2", "STA=7", "ImportSTA2"},
        {"/d/x.sta", "STA=3", "ImportSTAPKO"},
        {"/d/x.sta", "STA=7", ""},
        {"/d/x.sta", "STA=4", ""},
        {"/d/x.sta", "STA=4", "ImportSTAMBR", true},
        {"/d/x.STA", "", "ImportSTA"},
        {"/d/x.sta", "STA=1", "ImportSTASAP"},
        {"/d/x.sta", "STA=2", "ImportSTAGetIn"},
        {"/d/IMPORT.STA/plik.csv", "", "ImportSTA"},
        {"/d/x.csv", "CVS=1", ""},
        {"/d/x.csv", "", "ImportCVS"},
        {"/d/x.doc", "", ""},
        {"/d/x.pli", "", "ImportPLI"},
        {"/d/x.pli", "PLI=1", "ImportPLIcitibank"},
        {"/d/x.pli", "PLI=2", "ImportPLI0"},
        {"/d/x.pli", "PLI=3", ""},
        {"/d/x.wyc", "", "ImportWYC"},
        {"/d/x.wyc", "WYC=1", ""},
        {"/d/x.txt", "", "ImportTXT"},
        {"/d/x.txt", "TXT=2", ""},
        {"/d/x.unl", "", "ImportUNL"},
        {"/d/x.unl", "UNL=1", ""},
        {"/d/wyciąg.sta", "", "ImportSTA", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.ini + (c.reduced ? " reduced" : ""));
        setIni(c.ini);
        IImport* r = ImportFact(c.reduced).create(c.path);
        if (!*c.reader) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ASSERT_NE(r, nullptr);
        const std::string name = typeid(*r).name();
        // GCC and Clang write a class name with its length in front, and an E closes a name inside
        // a namespace: ImportSTA is found as 9ImportSTAE. The length and the E keep it from
        // matching ImportSTA2, whose text is 10ImportSTA2E.
        const std::string mangled = std::to_string(std::strlen(c.reader)) + c.reader + "E";
        EXPECT_NE(name.find(mangled), std::string::npos) << name;
    }
    // A missing section reads as all zeros; the readers are single instances.
    vxl::ImportIni::setFileName(path("none.ini"));
    EXPECT_EQ(ImportFact().create("/d/a.sta"), ImportFact().create("/e/b.STA"));
    // Each edition has reader instances of its own, so a reduced run does not touch the statement
    // held by the full reader.
    EXPECT_NE(ImportFact().create("/d/a.sta"), ImportFact(true).create("/d/a.sta"));
}
