// The structure viewer over Paradox tables made here with pxlib.
#include <gtest/gtest.h>

extern "C" {
#include <paradox.h>
}

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PROGMAIN/TFDBStruct.h"
#include "core/CFloat.h"
#include "core/CodePage.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "core/Text.h"
#include "manager/config/VKException.h"
#include "baseforms/TDirectorySel.h"
#include "px/PxTable.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Menu.h"
#include "ui/MessageBox.h"
#include "ui/ModalHook.h"

namespace fs = std::filesystem;

namespace {

struct PxField {
    std::string name;
    char type;
    int len;
};

// pxlib's own encoding of a date ("Y-M-D"), a time ("H:M:S.mmm") or a timestamp
// ("Y-M-D H:M:S").
double pxMoment(pxdoc_t* doc, char type, const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    pxval_t* v = nullptr;
    if (type == pxfDate && std::sscanf(text.c_str(), "%d-%d-%d", &y, &mo, &d) == 3)
        v = PX_make_date(doc, y, mo, d);
    else if (type == pxfTime && std::sscanf(text.c_str(), "%d:%d:%d.%d", &h, &mi, &s, &ms) == 4)
        v = PX_make_time(doc, h, mi, s);
    else if (type == pxfTimestamp && std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6)
        v = PX_make_timestamp(doc, y, mo, d, h, mi, s);
    EXPECT_NE(v, nullptr) << text;
    if (!v)
        return 0;
    const double out = type == pxfTimestamp ? v->value.dval : static_cast<double>(v->value.lval) + ms;
    doc->free(doc, v);
    return out;
}

// A Paradox table of the given fields (the first `keys` make the primary key) and rows,
// each value given as text (Alpha in Windows-1250), a number or a moment for pxMoment;
// "" leaves the value null.
void makeTable(const fs::path& file, const std::vector<PxField>& defs, int keys,
               const std::vector<std::vector<std::string>>& rows)
{
    pxdoc_t* doc = PX_new();
    std::vector<pxfield_t> fields(defs.size());
    for (std::size_t i = 0; i < defs.size(); ++i) {
        fields[i].px_fname = strdup(defs[i].name.c_str());
        fields[i].px_ftype = defs[i].type;
        fields[i].px_flen = defs[i].len;
        fields[i].px_fdc = 0;
    }
    pxfield_t* owned = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * defs.size(), "test"));
    std::memcpy(owned, fields.data(), sizeof(pxfield_t) * defs.size());
    ASSERT_EQ(PX_create_file(doc, owned, static_cast<int>(defs.size()), file.c_str(),
                             keys > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB),
              0);
    PX_set_value(doc, "codepage", 1250);
    if (keys > 0)
        PX_set_value(doc, "numprimkeys", static_cast<float>(keys));
    int size = 0;
    for (const auto& d : defs)
        size += d.len;
    for (const auto& row : rows) {
        std::vector<char> data(static_cast<std::size_t>(size), 0);
        int off = 0;
        for (std::size_t i = 0; i < defs.size(); ++i) {
            char* at = data.data() + off;
            const std::string& v = row[i];
            if (v.empty()) {
                off += defs[i].len;
                continue;
            }
            switch (defs[i].type) {
            case pxfAlpha: PX_put_data_alpha(doc, at, defs[i].len, const_cast<char*>(core::toCp1250(v).c_str())); break;
            case pxfShort: PX_put_data_short(doc, at, defs[i].len, static_cast<short>(std::stoi(v))); break;
            case pxfLong:
            case pxfAutoInc: PX_put_data_long(doc, at, defs[i].len, std::stoi(v)); break;
            case pxfDate:
            case pxfTime: PX_put_data_long(doc, at, defs[i].len, static_cast<int>(pxMoment(doc, defs[i].type, v))); break;
            case pxfTimestamp: PX_put_data_double(doc, at, defs[i].len, pxMoment(doc, pxfTimestamp, v)); break;
            case pxfCurrency:
            case pxfNumber: {
                double x = 0;
                core::ParseCFloat(v, x);
                PX_put_data_double(doc, at, defs[i].len, x);
                break;
            }
            case pxfLogical: PX_put_data_byte(doc, at, defs[i].len, v == "1" ? 1 : 0); break;
            default: break;
            }
            off += defs[i].len;
        }
        ASSERT_GE(PX_put_record(doc, data.data()), 0);
    }
    PX_close(doc);
    PX_delete(doc);  // frees the field array and its names
}

// A secondary index file: its fields (the index's, the key's and a hint) in the table format,
// the index's name in its header.
void makeIndexFile(const fs::path& file, const std::vector<PxField>& defs, int type, const std::string& name)
{
    pxdoc_t* doc = PX_new();
    pxfield_t* owned = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * defs.size(), "test"));
    for (std::size_t i = 0; i < defs.size(); ++i) {
        owned[i].px_fname = strdup(defs[i].name.c_str());
        owned[i].px_ftype = defs[i].type;
        owned[i].px_flen = defs[i].len;
        owned[i].px_fdc = 0;
    }
    ASSERT_EQ(PX_create_file(doc, owned, static_cast<int>(defs.size()), file.c_str(), type), 0);
    PX_set_parameter(doc, "tablename", name.c_str());
    PX_close(doc);
    PX_delete(doc);
}

struct DBStruct : ::testing::Test {
    DBStruct()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "dbstruct" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder / "tabele");
        previous = fs::current_path();
        fs::current_path(folder);
        // 10 fields: the tenth shows how a two-digit number leaves less of the name.
        makeTable(folder / "tabele" / "KLIENCI.DB",
                  {{"ID", pxfLong, 4},
                   {"NAZWA_KLIENTA_PELNA_DLUGA", pxfAlpha, 30},
                   {"MIASTO", pxfAlpha, 20},
                   {"SALDO", pxfCurrency, 8},
                   {"DATA_WPISU", pxfDate, 4},
                   {"AKTYWNY", pxfLogical, 1},
                   {"ZMIANA", pxfTimestamp, 8},
                   {"ILOSC", pxfShort, 2},
                   {"KURS", pxfNumber, 8},
                   {"UWAGI_DO_KLIENTA_ABCDEF", pxfAlpha, 10}},
                  1,
                  {{"1", "Zakład Usług Łódź", "Żółkiewka", "125.5", "2021-03-15", "1", "2021-03-15 14:05:09", "3", "1.25", "ą"},
                   {"2", "Spółka", "Kraków", "-7", "1899-12-29", "0", "1850-06-01 06:30:00", "4", "2", ""}});
        makeTable(folder / "tabele" / "A.DB", {{"X", pxfAlpha, 5}}, 0, {{"abc"}});
        std::ofstream(folder / "tabele" / "notatki.txt") << "nie tabela";
    }
    ~DBStruct() override { fs::current_path(previous); }

    fs::path folder, previous;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
};

}  // namespace

TEST_F(DBStruct, ListingOfATableWithAKeyAndOfOneWithout)
{
    px::Table klienci((folder / "tabele" / "KLIENCI.DB").string());
    ASSERT_EQ(klienci.recordCount(), 2);
    EXPECT_EQ(klienci.record(0)[1].toString(), "Zakład Usług Łódź");
    EXPECT_EQ(klienci.record(0)[2].toString(), "Żółkiewka");
    const auto lines = TFDBStruct::listing(klienci, "KLIENCI", "/dane");
    // Number and name in exactly 20 characters, required, calculated/lookup, key, type, default.
    auto field = [](const std::string& part, bool key, const std::string& type) {
        EXPECT_EQ(part.size(), 20u) << part;
        return part + "  - " + "  -  " + (key ? "Idx " : "  - ") + type + " ";
    };
    const std::vector<std::string> head{
        "File KLIENCI.DB, /dane",
        "Record size " + std::to_string(klienci.recordSize()) + ", 2 recs",
        std::string(47, '-'),
        field("1: ID               ", true, "Integer"),
        field("2: NAZWA_KLIENTA_PEL", false, "String   30"),
        field("3: MIASTO           ", false, "String   20"),
        field("4: SALDO            ", false, "Currency"),
        field("5: DATA_WPISU       ", false, "Date"),
        field("6: AKTYWNY          ", false, "Boolean"),
        field("7: ZMIANA           ", false, ""),
        field("8: ILOSC            ", false, "SmallInt"),
        field("9: KURS             ", false, "Float"),
        field("10: UWAGI_DO_KLIENTA", false, "String   10"),
        "",
        "Indeksy:",
        std::string(47, '-'),
        "Name     Expression               Fields",
        "-------- ------------------------ ------",
        std::string(13, ' ') + "ID",
        "[-]",
        "",
    };
    EXPECT_EQ(lines, head);

    px::Table a((folder / "tabele" / "A.DB").string());
    const auto noIndex = TFDBStruct::listing(a, "A", "/dane");
    ASSERT_GE(noIndex.size(), 3u);
    EXPECT_EQ(noIndex[noIndex.size() - 3], "-------- ------------------------ ------");
    EXPECT_EQ(noIndex[noIndex.size() - 2], "[-]");

    // The operator reads which file; the library's reason stays for the log.
    const std::vector<std::pair<std::string, std::string>> bad{
        {"notatki.txt", "Plik notatki.txt nie jest tabelą bazy Paradox."},
        {"BRAK.DB", "Nie można otworzyć pliku BRAK.DB."}};
    for (const auto& [name, message] : bad) {
        const std::string path = (folder / "tabele" / name).string();
        try {
            px::Table t(path);
            ADD_FAILURE() << name;
        } catch (const px::EPxError& e) {
            EXPECT_EQ(e.message(), message);
            EXPECT_EQ(e.reason().rfind(path + ": ", 0), 0u) << e.reason();
            EXPECT_GT(e.reason().size(), path.size() + 2) << e.reason();
        }
    }
}

// The secondary indexes beside the table: one on a field (".X03", the file named in any
// case), one on two fields with its own name (".XG0"); a damaged index file is left out.
TEST_F(DBStruct, SecondaryIndexesMarkTheirFieldsAndAreListed)
{
    const fs::path dir = folder / "tabele";
    makeIndexFile(dir / "klienci.x03", {{"MIASTO", pxfAlpha, 20}, {"ID", pxfLong, 4}, {"Hint", pxfShort, 2}},
                  pxfFileTypIncSecIndex, "KLIENCI");
    makeIndexFile(dir / "KLIENCI.XG0",
                  {{"NAZWA_KLIENTA_PELNA_DLUGA", pxfAlpha, 30}, {"DATA_WPISU", pxfDate, 4}, {"ID", pxfLong, 4},
                   {"Hint", pxfShort, 2}},
                  pxfFileTypIncSecIndexG, "PoNazwieIDacieWpisu");
    std::ofstream(dir / "KLIENCI.XG1") << "uszkodzony indeks";
    px::Table klienci((dir / "KLIENCI.DB").string());
    const auto lines = TFDBStruct::listing(klienci, "KLIENCI", "/dane");
    ASSERT_GE(lines.size(), 13u);
    auto idx = [&](int field) { return lines[std::size_t(2 + field)].substr(20 + 4 + 5, 4); };
    EXPECT_EQ(idx(1), "Idx ") << "the key";
    EXPECT_EQ(idx(2), "Idx ") << "in the named index";
    EXPECT_EQ(idx(3), "Idx ") << "its own index";
    EXPECT_EQ(idx(4), "  - ");
    EXPECT_EQ(idx(5), "Idx ");
    const std::vector<std::string> tail(lines.end() - 7, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "Name     Expression               Fields",
                        "-------- ------------------------ ------",
                        std::string(13, ' ') + "ID",
                        "MIASTO           MIASTO",
                        "PoNazwieIDacieW  NAZWA_KLIENTA_PELNA_DLUGA;DATA_WPISU",
                        "[-]",
                        "",
                    }));
}

TEST_F(DBStruct, TheWindowListsATableAndSavesTheListing)
{
    const std::string tables = (folder / "tabele").string();
    hook.Answer([&](ui::Form& f) {
        auto& w = dynamic_cast<TFDBStruct&>(f);
        EXPECT_EQ(w.Caption(), "Struktura bazy danych");
        EXPECT_FALSE(w.btOtworz->Enabled());
        w.edDBPath->SetCaption(tables);
        w.refreshFiles();
        EXPECT_EQ(w.flFiles->Items(), (std::vector<std::string>{"A.DB", "KLIENCI.DB"}));
        w.flFiles->SetItemIndex(1);
        w.flFilesChange(w.flFiles);
        ASSERT_TRUE(w.btOtworz->Enabled());
        w.btOtworz->Click();
        EXPECT_TRUE(w.meStruct->Visible());
        EXPECT_TRUE(w.grBaza->Visible());
        EXPECT_EQ(w.meStruct->Lines().front(), "File KLIENCI.DB, " + tables);
        // The grid shows every value whole, dates and timestamps as such, before 1900 too.
        ASSERT_EQ(w.grBaza->RowCount(), 2);
        const std::vector<std::vector<std::string>> cells{
            {"1", "Zakład Usług Łódź", "Żółkiewka", "125,50 zł", "2021-03-15", "True", "2021-03-15 14:05:09", "3", "1,25", "ą"},
            {"2", "Spółka", "Kraków", "-7,00 zł", "1899-12-29", "False", "1850-06-01 06:30:00", "4", "2", ""}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 10; ++c)
                EXPECT_EQ(w.grBaza->CellText(r, c), cells[std::size_t(r)][std::size_t(c)]) << r << "," << c;
        EXPECT_EQ(w.Zapiszdopliku1->Caption(), "Zapisz do pliku KLIENCI.STR");
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        w.RenderToPng(std::string(tmp ? tmp : "/tmp") + "/TFDBStruct.png");
        w.Zapiszdopliku1->Click();
        w.bbOK->Click();
    });
    DBStructInfo(nullptr);
    EXPECT_EQ(FDBStruct, nullptr);
    std::ifstream in(folder / "KLIENCI.STR", std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(saved.rfind("File KLIENCI.DB, " + tables + "\r\nRecord size ", 0), 0u) << saved;
    EXPECT_NE(saved.find("\r\n[-]\r\n\r\n"), std::string::npos);
}

// pxlib's dates (days from 1 Jan 0001), times (milliseconds from midnight) and timestamps
// (milliseconds from 1 Jan 0001) come as the platform's date-times, before 1900 too; a null
// comes as Null.
TEST_F(DBStruct, DatesTimesAndTimestampsComeAsDateTimes)
{
    const fs::path file = folder / "tabele" / "CZAS.DB";
    makeTable(file, {{"DZIEN", pxfDate, 4}, {"GODZINA", pxfTime, 4}, {"CHWILA", pxfTimestamp, 8}}, 0,
              {{"2021-03-15", "13:45:30.250", "2021-03-15 13:45:30"},
               {"1899-12-29", "0:00:00.0", "1850-06-01 06:30:00"},
               {"0001-01-01", "23:59:59.999", "9999-12-31 23:59:59"},
               {"", "", ""}});
    const std::vector<std::vector<core::TDateTime>> expected{
        {core::EncodeDate(2021, 3, 15), core::EncodeTime(13, 45, 30, 250), core::EncodeDateTime(2021, 3, 15, 13, 45, 30, 0)},
        {core::EncodeDate(1899, 12, 29), 0, core::EncodeDateTime(1850, 6, 1, 6, 30, 0, 0)},
        {core::EncodeDate(1, 1, 1), core::EncodeTime(23, 59, 59, 999), core::EncodeDateTime(9999, 12, 31, 23, 59, 59, 0)},
    };
    px::Table table(file.string());
    ASSERT_EQ(table.recordCount(), 4);
    for (int r = 0; r < 3; ++r) {
        const auto row = table.record(r);
        for (std::size_t c = 0; c < 3; ++c) {
            ASSERT_EQ(row[c].type(), core::VarType::DateTime) << r << "," << c;
            EXPECT_EQ(core::DateTimeToMSecs(row[c].toDateTime()), core::DateTimeToMSecs(expected[std::size_t(r)][c]))
                << r << "," << c << ": " << row[c].toString();
        }
    }
    for (const auto& v : table.record(3))
        EXPECT_TRUE(v.isNull());
}

// A blank value (all zero bytes, as pxlib writes a value left out) of every kind reads as
// Null, also when the field after it holds a value; a zero, false or midnight is no blank.
TEST_F(DBStruct, BlankValuesOfEveryKindReadAsNull)
{
    const std::vector<PxField> kinds{{"L", pxfLong, 4},      {"A", pxfAutoInc, 4},  {"D", pxfDate, 4},
                                     {"T", pxfTime, 4},      {"S", pxfShort, 2},    {"N", pxfNumber, 8},
                                     {"C", pxfCurrency, 8},  {"B", pxfLogical, 1},  {"TS", pxfTimestamp, 8},
                                     {"X", pxfAlpha, 6}};
    // Each kind twice: blank, then a value; then a row of zeros where zero can be written.
    std::vector<PxField> defs;
    for (const PxField& k : kinds) {
        defs.push_back({k.name + "1", k.type, k.len});
        defs.push_back({k.name + "2", k.type, k.len});
    }
    const std::vector<std::string> values{"-7", "9", "2021-03-15", "13:45:30.250", "-3", "1.5", "-2.25", "1",
                                          "2021-03-15 13:45:30", "ąb"};
    const std::vector<std::string> zeros{"0", "", "", "0:00:00.0", "0", "0", "0", "0", "", ""};
    std::vector<std::string> blankFirst, zeroRow;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        blankFirst.insert(blankFirst.end(), {"", values[k]});
        zeroRow.insert(zeroRow.end(), {zeros[k], ""});
    }
    const fs::path file = folder / "tabele" / "PUSTE.DB";
    makeTable(file, defs, 0, {blankFirst, zeroRow});
    px::Table table(file.string());
    const auto row = table.record(0);
    ASSERT_EQ(row.size(), defs.size());
    const std::vector<std::string> shown{"-7", "9", "2021-03-15", "13:45:30", "-3", "1,5", "-2,25", "True",
                                         "2021-03-15 13:45:30", "ąb"};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        EXPECT_TRUE(row[2 * k].isNull()) << kinds[k].name << ": " << row[2 * k].toString();
        EXPECT_EQ(row[2 * k + 1].toString(), shown[k]) << kinds[k].name;
    }
    const auto zero = table.record(1);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        EXPECT_EQ(zero[2 * k].isNull(), zeros[k].empty()) << kinds[k].name << ": " << zero[2 * k].toString();
        EXPECT_TRUE(zero[2 * k + 1].isNull()) << kinds[k].name;
    }
    EXPECT_EQ(zero[0].toInt(), 0);
    EXPECT_EQ(zero[14].toBool(), false);
}

// A table Paradox wrote (paradox/README.md) read as pxlib reads it, value for value; a blank
// value (all its bytes zero) of any kind is Null, where pxlib gives a blank Long, Date or
// Time as -2147483648; a date before the year 1 is Null too.
TEST_F(DBStruct, ATableParadoxWroteReadsAsPxlibReadsIt)
{
    const std::string path = (fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "tests/src/PROGMAIN/paradox/TypSammlung.DB").string();
    px::Table ours(path);
    pxdoc_t* doc = PX_new();
    ASSERT_EQ(PX_open_file(doc, path.c_str()), 0);
    const pxhead_t* head = doc->px_head;
    ASSERT_EQ(ours.recordCount(), head->px_numrecords);
    ASSERT_EQ(int(ours.fields().size()), head->px_numfields);
    EXPECT_EQ(ours.fields()[2].name, "Währung");
    auto utf8 = [](const char* cp1252) {
        std::string out;
        for (const unsigned char* c = reinterpret_cast<const unsigned char*>(cp1252); *c; ++c)
            core::utf8Append(out, *c < 0x80 || *c >= 0xA0 ? char32_t(*c) : char32_t(0xFFFD));
        return out;
    };
    int blanks = 0, compared = 0, misreadByPxlib = 0;
    std::vector<char> rec(std::size_t(head->px_recordsize));
    for (int r = 0; r < head->px_numrecords; ++r)
    {
        ASSERT_TRUE(PX_get_record(doc, r, rec.data()));
        const auto row = ours.record(r);
        int off = 0;
        for (int i = 0; i < head->px_numfields; ++i)
        {
            const pxfield_t& f = head->px_fields[i];
            char* at = rec.data() + off;
            off += f.px_flen;
            const core::Variant& v = row[std::size_t(i)];
            const std::string where = std::to_string(r) + "," + ours.fields()[std::size_t(i)].name;
            if (std::all_of(at, at + f.px_flen, [](char c) { return c == 0; }))
            {
                ++blanks;
                EXPECT_TRUE(v.isNull()) << where << ": " << v.toString();
                long theirs = 0;
                if ((f.px_ftype == pxfLong || f.px_ftype == pxfDate || f.px_ftype == pxfTime) &&
                    PX_get_data_long(doc, at, f.px_flen, &theirs) > 0)
                {
                    EXPECT_EQ(theirs, -2147483648L) << where;
                    ++misreadByPxlib;
                }
                continue;
            }
            ++compared;
            switch (f.px_ftype)
            {
            case pxfAlpha: {
                char* t = nullptr;
                ASSERT_GT(PX_get_data_alpha(doc, at, f.px_flen, &t), 0) << where;
                EXPECT_EQ(v.toString(), utf8(t)) << where;
                doc->free(doc, t);
                break;
            }
            case pxfShort: {
                short t = 0;
                PX_get_data_short(doc, at, f.px_flen, &t);
                EXPECT_EQ(v.toInt(), t) << where;
                break;
            }
            case pxfLong:
            case pxfAutoInc: {
                long t = 0;
                PX_get_data_long(doc, at, f.px_flen, &t);
                EXPECT_EQ(v.toInt64(), t) << where;
                break;
            }
            case pxfNumber:
            case pxfCurrency: {
                double t = 0;
                PX_get_data_double(doc, at, f.px_flen, &t);
                EXPECT_NEAR(v.toDouble(), t, 0.00005) << where;
                break;
            }
            case pxfLogical: {
                char t = 0;
                PX_get_data_byte(doc, at, f.px_flen, &t);
                EXPECT_EQ(v.toBool(), t != 0) << where;
                break;
            }
            case pxfDate: {
                long t = 0;
                PX_get_data_long(doc, at, f.px_flen, &t);
                if (t <= 0)
                {
                    EXPECT_TRUE(v.isNull()) << where << ": before the year 1";
                    break;
                }
                int y = 0, m = 0, d = 0;
                PX_SdnToGregorian(t + 1721425L, &y, &m, &d);
                EXPECT_EQ(core::DateTimeToMSecs(v.toDateTime()), core::DateTimeToMSecs(core::EncodeDate(y, m, d))) << where;
                break;
            }
            case pxfTime: {
                long t = 0;
                PX_get_data_long(doc, at, f.px_flen, &t);
                EXPECT_EQ(core::DateTimeToMSecs(v.toDateTime()),
                          core::DateTimeToMSecs(core::EncodeTime(int(t / 3600000), int(t / 60000 % 60), int(t / 1000 % 60), int(t % 1000))))
                    << where;
                break;
            }
            case pxfTimestamp: {
                double t = 0;
                PX_get_data_double(doc, at, f.px_flen, &t);
                const long long ms = std::llround(t);
                if (ms <= 0)
                {
                    EXPECT_TRUE(v.isNull()) << where << ": before the year 1";
                    break;
                }
                ASSERT_EQ(v.type(), core::VarType::DateTime) << where;
                int y = 0, m = 0, d = 0;
                PX_SdnToGregorian(long(ms / core::kMSecsPerDay) + 1721425L, &y, &m, &d);
                const int dayMs = int(ms % core::kMSecsPerDay);
                const core::TDateTime expected =
                    core::EncodeDateTime(y, m, d, dayMs / 3600000, dayMs / 60000 % 60, dayMs / 1000 % 60, dayMs % 1000);
                EXPECT_EQ(core::DateTimeToMSecs(v.toDateTime()), core::DateTimeToMSecs(expected)) << where;
                break;
            }
            default:
                EXPECT_TRUE(v.isNull()) << where << ": blobs, BCD and bytes are not read";
            }
        }
    }
    PX_close(doc);
    PX_delete(doc);
    EXPECT_GT(compared, 30);
    EXPECT_GT(blanks, 10);
    EXPECT_EQ(misreadByPxlib, 6) << "two blank Long values, two Dates and two Times";
}

// A file of the list that is no table: its error leaves the click, the earlier listing is
// gone and the window stays. A file "A.DB" opens the table "A".
TEST_F(DBStruct, AFileThatIsNoTableRaisesAndHidesTheListing)
{
    fs::create_directory(folder / "zle");
    fs::copy_file(folder / "tabele" / "A.DB", folder / "zle" / "A.DB");
    std::ofstream(folder / "zle" / "ZLY.DB") << "to nie jest tabela Paradoxu";
    hook.Answer([&](ui::Form& f) {
        auto& w = dynamic_cast<TFDBStruct&>(f);
        w.edDBPath->SetCaption((folder / "zle").string());
        w.refreshFiles();
        ASSERT_EQ(w.flFiles->Items(), (std::vector<std::string>{"A.DB", "ZLY.DB"}));
        w.flFiles->SetItemIndex(0);
        w.btOtworz->Click();
        EXPECT_EQ(w.meStruct->Lines().front(), "File A.DB, " + (folder / "zle").string());
        EXPECT_EQ(w.Zapiszdopliku1->Caption(), "Zapisz do pliku A.STR");
        w.flFiles->SetItemIndex(1);
        try {
            w.btOtworz->Click();
            ADD_FAILURE() << "no error";
        } catch (const mng::VKEDefault& e) {
            EXPECT_EQ(e.getTitle(), "Plik ZLY.DB nie jest tabelą bazy Paradox.");
            EXPECT_NE(e.getDetails().find("unknown file type"), std::string::npos) << e.getDetails();
        }
        EXPECT_FALSE(w.grBaza->Visible());
        EXPECT_FALSE(w.meStruct->Visible());
        EXPECT_TRUE(w.meStruct->Lines().empty());
        EXPECT_TRUE(w.Visible());
        w.bbOK->Click();
    });
    DBStructInfo(nullptr);
    EXPECT_EQ(hook.Shown().size(), 1u);
}

// The folder comes from the picker with the table mask: a folder without tables is refused
// with the picker's message and the picker stays; the chosen folder comes without a final
// delimiter, the current folder is put back, and nothing is selected in the new list.
TEST_F(DBStruct, TheFolderIsChosenWithThePicker)
{
    fs::create_directory(folder / "pusty");
    const std::string tables = (folder / "tabele").string();
    const std::string start = core::GetCurrentDir();
    TFDBStruct* viewer = nullptr;
    hook.Answer([&](ui::Form& f) {
        viewer = &dynamic_cast<TFDBStruct&>(f);
        viewer->Button1->Click();
        EXPECT_EQ(viewer->edDBPath->Caption(), tables);
        EXPECT_EQ(viewer->flFiles->Items(), (std::vector<std::string>{"A.DB", "KLIENCI.DB"}));
        EXPECT_FALSE(viewer->btOtworz->Enabled());
        viewer->btOtworz->Click();
        EXPECT_FALSE(viewer->meStruct->Visible()) << "nothing selected, nothing listed";

        // Cancelled: the folder stays and the list is pointed at it again.
        viewer->flFiles->SetItemIndex(0);
        viewer->flFilesChange(viewer->flFiles);
        EXPECT_TRUE(viewer->btOtworz->Enabled());
        viewer->Button1->Click();
        EXPECT_EQ(viewer->edDBPath->Caption(), tables);
        EXPECT_EQ(viewer->flFiles->Count(), 2);
        EXPECT_FALSE(viewer->btOtworz->Enabled());
        viewer->bbOK->Click();
    });
    hook.Answer([&](ui::Form& f) {
        auto& picker = dynamic_cast<TDirectorySel&>(f);
        EXPECT_EQ(picker.Caption(), "Wybierz bazę danych");
        EXPECT_EQ(picker.laMask->Caption(), "Pliki (*.DB):");
        picker.setFolder(folder.string());
        const auto dirs = picker.DirListBox->Items();
        picker.DirListBox->SetItemIndex(static_cast<int>(std::find(dirs.begin(), dirs.end(), "pusty") - dirs.begin()));
        picker.DirListBox->OnDblClick(picker.DirListBox);  // goes in, moving the current folder
        picker.bbSelect->Click();
        EXPECT_EQ(picker.ModalResult(), ui::mrNone);
        picker.setFolder(tables);
        EXPECT_EQ(picker.FileListBox1->Items(), (std::vector<std::string>{"A.DB", "KLIENCI.DB"}));
        picker.EditDirName->SetCaption(tables + "/");
        picker.bbSelect->Click();
    });
    hook.AnswerResult(ui::IDOK);
    hook.Answer([&](ui::Form& f) {
        auto& picker = dynamic_cast<TDirectorySel&>(f);
        EXPECT_EQ(picker.folder(), tables) << "the picker starts in the viewer's folder";
        picker.bbCancel->Click();
    });
    DBStructInfo(nullptr);
    ASSERT_EQ(hook.Shown().size(), 4u);
    EXPECT_EQ(hook.Shown()[2].text, "W wybranym katalogu nie ma pliku o zadanej masce");
    EXPECT_EQ(hook.Shown()[2].caption, "Wybierz bazę danych");
    EXPECT_EQ(fs::path(core::GetCurrentDir()), fs::path(start));
}
