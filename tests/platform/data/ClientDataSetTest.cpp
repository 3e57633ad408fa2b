// Fields, cursors, editing, filters, locate, indexes, aggregates, clones and data sources
// of the in-memory client dataset.
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/Locale.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/DataModule.h"
#include "data/DataSource.h"
#include "data/RowStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace data;
using core::Variant;

namespace {

// A small register of payments: ID, NAZWA(20), KWOTA currency, DATA_WYK date, STATUS(1), RATA.
void define(ClientDataSet& ds)
{
    // The order of the columns matters, since AppendRecord takes its values by position. ID alone
    // is marked required, and the test of post errors relies on that to make Post fail.
    ds.FieldDefs() = {
        {"ID", FieldType::ftInteger, 0, true},
        {"NAZWA", FieldType::ftString, 20},
        {"KWOTA", FieldType::ftBCD, 2},
        {"DATA_WYK", FieldType::ftDate},
        {"STATUS", FieldType::ftString, 1},
        {"RATA", FieldType::ftSmallint},
    };
}

// One payment in plain values. The amount is a text with a decimal comma, which fill hands to
// Currency::parse, so it does not pass through a double.
struct Row {
    int id;
    const char* name;
    const char* kwota;
    int y, m, d;
    const char* status;
    int rata;
};

// The expected lists in the tests depend on these values. IDs 2 and 4 differ in name by case
// alone, 1 and 5 share a date, 1, 3 and 5 have status O, and the amounts add up to 526,24.
// Changing a row means going through those expectations again.
const std::vector<Row> kRows = {
    {1, "Żak", "100,50", 2024, 1, 15, "O", 2},
    {2, "Adamski", "20", 2024, 3, 1, "G", 1},
    {3, "Łukasik", "300,25", 2023, 12, 31, "O", 1},
    {4, "adamski", "5,5", 2024, 2, 10, "P", 3},
    {5, "Ćwik", "99,99", 2024, 1, 15, "O", 1},
};

// Opens the dataset with the five sample rows, no logged changes and the cursor on the first row.
// It can run again on a closed dataset, as the filter test does after adding a calculated field.
void fill(ClientDataSet& ds)
{
    define(ds);
    ds.CreateDataSet();
    for (const Row& r : kRows)
        ds.AppendRecord({Variant(r.id), Variant(std::string(r.name)),
                         Variant(core::Currency::parse(r.kwota)),
                         Variant::fromDateTime(core::EncodeDate(r.y, r.m, r.d)), Variant(std::string(r.status)),
                         Variant(r.rata)});
    // Until this merge the appended rows count as changes: ChangeCount would not be 0, and
    // CancelUpdates would take the rows away again.
    ds.MergeChangeLog();
    ds.First();
}

// Returns the IDs in the order and through the filter now in force, then puts the cursor back by
// bookmark. The walk moves the cursor, so a pending edit would be posted by calling this.
std::vector<int> ids(ClientDataSet& ds)
{
    std::vector<int> out;
    Bookmark b = ds.GetBookmark();
    for (ds.First(); !ds.Eof(); ds.Next())
        out.push_back(ds.FieldByName("ID").AsInteger());
    // If the bookmark no longer names a row, for instance in an empty dataset, the cursor stays
    // where the walk ended.
    if (ds.BookmarkValid(b))
        ds.GotoBookmark(b);
    return out;
}

} // namespace

TEST(FieldTest, TypeOrdinalsAreTheClassLibrarys)
{
    // The numbers have gaps, such as ftInteger 3 and ftFloat 6, so they are pinned one by one.
    // Adding a type to the enumeration must not shift the others.
    EXPECT_EQ(ordinal(FieldType::ftUnknown), 0);
    EXPECT_EQ(ordinal(FieldType::ftString), 1);
    EXPECT_EQ(ordinal(FieldType::ftSmallint), 2);
    EXPECT_EQ(ordinal(FieldType::ftInteger), 3);
    EXPECT_EQ(ordinal(FieldType::ftFloat), 6);
    EXPECT_EQ(ordinal(FieldType::ftBCD), 8);
    EXPECT_EQ(ordinal(FieldType::ftDateTime), 11);
    EXPECT_EQ(ordinal(FieldType::ftBlob), 15);
    EXPECT_EQ(ordinal(FieldType::ftMemo), 16);
    EXPECT_EQ(ordinal(FieldType::ftDataSet), 29);
    EXPECT_EQ(ordinal(FieldType::ftOraBlob), 30);
    EXPECT_EQ(ordinal(FieldType::ftOraClob), 31);
    EXPECT_EQ(ordinal(FieldType::ftTimeStamp), 36);
    EXPECT_EQ(ordinal(FieldType::ftFMTBcd), 37);
}

TEST(FieldTest, AccessByNameAndTextCutToSize)
{
    ClientDataSet ds("cds");
    fill(ds);
    // Names are matched without regard to case, and both calls return the same Field object. For
    // an unknown name FindField gives nullptr, while FieldByName raises.
    EXPECT_EQ(ds.FindField("nazwa"), &ds.FieldByName("NAZWA"));
    EXPECT_EQ(ds.FindField("BRAK"), nullptr);
    EXPECT_THROW(ds.FieldByName("BRAK"), core::EDatabaseError);

    ds.Edit();
    // Twenty characters, Polish letters counted as one each.
    ds.FieldByName("NAZWA").SetAsString("Źdźbło żółtej łąki i więcej");
    // The cut falls after 6 + 1 + 6 + 1 + 4 + 1 + 1 = 20 characters. Counting bytes would stop
    // much earlier and could split a letter.
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Źdźbło żółtej łąki i");
    // SetValue obeys the field size as SetAsString does, so a one-character column keeps "X" of
    // "XYZ".
    ds.FieldByName("STATUS").SetValue(Variant(std::string("XYZ")));
    EXPECT_EQ(ds.FieldByName("STATUS").AsString(), "X");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Źdźbło żółtej łąki i");
    EXPECT_EQ(ds.FieldValues("STATUS").toString(), "X");
    // The old value survives the post. It is the value from before the change was logged, here the
    // one fill merged.
    EXPECT_EQ(ds.FieldByName("NAZWA").OldValue().toString(), "Żak");
}

namespace {

// What the typed getters of a field give for the current row; a getter that raises is
// noted by its message.
struct Reads {
    bool isNull = false;
    std::string asString;
    int asInteger = 0;
    int64_t asLargeInt = 0;
    double asFloat = 0;
    // Kept as the raw integer of Currency, which counts ten-thousandths: -12,34 is -123400.
    // Comparing it does not involve rounding.
    int64_t asCurrency = 0;
    double asDateTime = 0;
    // Messages are collected with the getter's name, so two reads are equal when the same getters
    // failed in the same way.
    std::string errors;
    // Compares member by member, doubles exactly, because both ways of reading should yield
    // identical bits of data and not merely close numbers.
    bool operator==(const Reads&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints both sides of a failed comparison
// with it, so it has to stay in the namespace of Reads.
void PrintTo(const Reads& r, std::ostream* os)
{
    *os << "{null=" << r.isNull << " str='" << r.asString << "' int=" << r.asInteger << " large=" << r.asLargeInt
        << " float=" << r.asFloat << " curr=" << r.asCurrency << " dt=" << r.asDateTime << " errors=" << r.errors << "}";
}

// Calls the getters one after another on the current row and gathers what they return. The result
// depends on the dataset's state at the time of the call, which the test below uses by calling it
// before and after Edit.
Reads readsOf(const Field& f)
{
    Reads r;
    // Wrapping the getters separately lets the rest run when one raises, as AsInteger may on a
    // text that is not a number. The member then keeps its default and the message goes into
    // errors.
    auto attempt = [&](const char* name, auto get) {
        try {
            get();
        } catch (const std::exception& e) {
            r.errors += std::string(name) + ": " + e.what() + "; ";
        }
    };
    attempt("IsNull", [&] { r.isNull = f.IsNull(); });
    attempt("AsString", [&] { r.asString = f.AsString(); });
    attempt("AsInteger", [&] { r.asInteger = f.AsInteger(); });
    attempt("AsLargeInt", [&] { r.asLargeInt = f.AsLargeInt(); });
    attempt("AsFloat", [&] { r.asFloat = f.AsFloat(); });
    attempt("AsCurrency", [&] { r.asCurrency = f.AsCurrency().raw(); });
    attempt("AsDateTime", [&] { r.asDateTime = f.AsDateTime(); });
    return r;
}

} // namespace

// The typed getters read a browsed row's stored bytes in place; in the edit buffer they go
// through the value. Both roads give the same for every kind of column, NULLs, empty and
// numeric texts included, and an edit not yet posted is what is read.
TEST(FieldTest, TypedGettersOfAStoredRowAgreeWithTheValue)
{
    ClientDataSet ds("cds");
    ds.FieldDefs() = {
        {"B", FieldType::ftBoolean},   {"S", FieldType::ftSmallint}, {"I", FieldType::ftInteger},
        {"L", FieldType::ftLargeint},  {"F", FieldType::ftFloat},    {"N", FieldType::ftBCD, 2},
        {"C", FieldType::ftCurrency},  {"D", FieldType::ftDate},     {"T", FieldType::ftTime},
        {"DT", FieldType::ftDateTime}, {"TXT", FieldType::ftString, 20}, {"CH", FieldType::ftFixedChar, 3},
        {"M", FieldType::ftMemo},      {"NUM", FieldType::ftString, 10},
    };
    ds.CreateDataSet();
    // A leap day and a moment two seconds before the new year are values where a mistake in
    // splitting or joining dates would show.
    const double dzien = core::EncodeDate(2024, 2, 29);
    const double chwila = core::EncodeDateTime(2024, 12, 31, 23, 59, 58, 0);
    ds.AppendRecord({Variant(true), Variant(-7), Variant(123456), Variant(int64_t(9000000000LL)), Variant(-2.5),
                     Variant(core::Currency::parse("-12,34")), Variant(core::Currency::parse("1234567,89")),
                     Variant::fromDateTime(dzien), Variant::fromDateTime(core::EncodeTime(13, 30, 0, 0)),
                     Variant::fromDateTime(chwila), Variant(std::string("Żółć")), Variant(std::string("AB")),
                     Variant(std::string("długi tekst notatki, dłuższy niż bufor krótkich napisów")),
                     Variant(std::string(" 42 "))});
    // Fourteen null variants, one for each column defined above. A column added there needs a
    // value in the other two rows and a higher count here.
    ds.AppendRecord(std::vector<Variant>(14));
    ds.AppendRecord({Variant(false), Variant(0), Variant(0), Variant(int64_t(0)), Variant(0.0), Variant(core::Currency()),
                     Variant(core::Currency()), Variant::fromDateTime(0), Variant::fromDateTime(0),
                     Variant::fromDateTime(0), Variant(std::string()), Variant(std::string()), Variant(std::string()),
                     Variant(std::string("12,5"))});
    ds.MergeChangeLog();

    int row = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
        // These reads have to happen before Edit, while the row is still browsed. After it the
        // same getters would answer from the edit buffer and the comparison would test nothing.
        std::vector<Reads> stored;
        for (int i = 0; i < ds.FieldCount(); ++i)
            stored.push_back(readsOf(ds.Fields(i)));
        ds.Edit();
        for (int i = 0; i < ds.FieldCount(); ++i)
            EXPECT_EQ(stored[std::size_t(i)], readsOf(ds.Fields(i))) << "row " << row << ", " << ds.Fields(i).FieldName();
        // Leaves the edit state without posting. Otherwise the Next of the loop would post the
        // row, and the rows would no longer be the ones stored at the start.
        ds.Cancel();
        // The comparison above would also pass if both ways wrongly reported a value, so the row
        // of nulls is checked on its own.
        if (row == 1) {
            for (const Reads& r : stored)
                EXPECT_TRUE(r.isNull);
        }
    }

    // The literal checks catch an error common to both ways of reading, which the comparison
    // between them cannot see.
    ds.First();
    EXPECT_EQ(ds.FieldByName("I").AsInteger(), 123456);
    EXPECT_EQ(ds.FieldByName("S").AsInteger(), -7);
    EXPECT_EQ(ds.FieldByName("L").AsLargeInt(), 9000000000LL);
    EXPECT_EQ(ds.FieldByName("N").AsCurrency().raw(), -123400);
    EXPECT_EQ(ds.FieldByName("C").AsString(), "1234567,89");
    EXPECT_EQ(ds.FieldByName("D").AsDateTime(), dzien);
    EXPECT_EQ(ds.FieldByName("DT").AsDateTime(), chwila);
    EXPECT_EQ(ds.FieldByName("F").AsFloat(), -2.5);
    EXPECT_EQ(ds.FieldByName("TXT").AsString(), "Żółć");
    // The column holds " 42 "; the blanks around the number do not stop the conversion.
    EXPECT_EQ(ds.FieldByName("NUM").AsInteger(), 42);
    EXPECT_FALSE(ds.FieldByName("TXT").IsNull());

    ds.Edit();
    ds.FieldByName("I").SetAsInteger(5);
    ds.FieldByName("TXT").Clear();
    EXPECT_EQ(ds.FieldByName("I").AsInteger(), 5);
    EXPECT_TRUE(ds.FieldByName("TXT").IsNull());
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("I").AsInteger(), 123456);
    EXPECT_EQ(ds.FieldByName("TXT").AsString(), "Żółć");
}

TEST(FieldTest, DisplayAndEditTextFollowFormatsAndHandlers)
{
    ClientDataSet ds;
    ds.FieldDefs() = {{"N", FieldType::ftInteger}, {"K", FieldType::ftBCD, 4}, {"F", FieldType::ftFloat},
                      {"D", FieldType::ftDate}, {"S", FieldType::ftString, 10}};
    ds.CreateDataSet();
    ds.AppendRecord({Variant(7), Variant(core::Currency::parse("1234567,891")), Variant(2.5),
                     Variant::fromDateTime(core::EncodeDate(2024, 2, 29)), Variant(std::string("x"))});
    // The references are kept through the whole test, across format changes, Edit and Cancel, so
    // the dataset must not recreate its fields in those steps.
    Field& n = ds.FieldByName("N");
    Field& k = ds.FieldByName("K");
    Field& f = ds.FieldByName("F");
    Field& d = ds.FieldByName("D");
    // The format affects the display text alone: 7 is shown as "007", but the text offered for
    // editing stays "7".
    n.SetDisplayFormat("000");
    EXPECT_EQ(n.DisplayText(), "007");
    EXPECT_EQ(n.EditText(), "7");
    // The stored amount is 1234567,891. This format groups the thousands and shows two places,
    // while the next one shows four without grouping, which reveals that the third decimal was
    // kept.
    k.SetDisplayFormat("###,###,##0.00");
    EXPECT_EQ(k.DisplayText(), "1 234 567,89");
    k.SetDisplayFormat("##0.0000");
    EXPECT_EQ(k.DisplayText(), "1234567,8910");
    f.SetDisplayFormat("##0.0000");
    EXPECT_EQ(f.DisplayText(), "2,5000");
    // The format has to be emptied first, so that the currency flag decides the text and adds
    // "zł".
    k.SetDisplayFormat("");
    k.SetCurrency(true);
    EXPECT_EQ(k.DisplayText(), "1 234 567,89 zł");
    EXPECT_EQ(d.DisplayText(), "2024-02-29");
    d.SetDisplayFormat("dd.mm.yyyy");
    EXPECT_EQ(d.DisplayText(), "29.02.2024");
    EXPECT_EQ(n.GetAlignment(), Alignment::taRightJustify);

    Field& s = ds.FieldByName("S");
    // The handler replaces the text completely and learns from its last argument whether it is for
    // display or for editing. It reads AsString, which does not come back through this handler;
    // asking for DisplayText here would.
    s.OnGetText = [](Field& fld, std::string& text, bool display) {
        text.assign(1, display ? '[' : '(');
        text += fld.AsString();
        text.push_back(display ? ']' : ')');
    };
    EXPECT_EQ(s.DisplayText(), "[x]");
    EXPECT_EQ(s.EditText(), "(x)");
    // With a handler set, SetText leaves storing to it: "ab" arrives here and is stored as "<ab>".
    // SetAsString writes the value without calling the handler again.
    s.OnSetText = [](Field& fld, const std::string& text) { fld.SetAsString("<" + text + ">"); };
    ds.Edit();
    s.SetText("ab");
    EXPECT_EQ(s.AsString(), "<ab>");
    // An empty text typed into a number field means NULL, not zero and not a conversion error.
    n.SetText("");
    EXPECT_TRUE(n.IsNull());
    k.SetText("12,5");
    EXPECT_EQ(k.AsCurrency(), core::Currency::parse("12,5"));
    EXPECT_THROW(n.SetText("abc"), core::EConvertError);
    // The text is a valid number but exceeds 32 bits. The check accepts the base exception type,
    // so it does not fix which error is raised.
    EXPECT_THROW(ds.FieldByName("N").SetAsString("70000000000"), core::Exception);
    ds.Cancel();
}

TEST(DataSetTest, NavigationFlags)
{
    ClientDataSet ds;
    fill(ds);
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.RecNo(), 1);
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    // MoveBy returns the steps really taken. From row 1 a move by 3 reaches row 4; a further move
    // by 10 manages one step to row 5 and sets Eof.
    EXPECT_EQ(ds.MoveBy(3), 3);
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_EQ(ds.MoveBy(10), 1);
    EXPECT_TRUE(ds.Eof());
    // Moving past the end keeps the last row current, so its fields can still be read while Eof is
    // true.
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 5);
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    // From row 5 just four steps back are possible, so the result is -4, negative for a backward
    // move, and Bof is set.
    EXPECT_EQ(ds.MoveBy(-10), -4);
    EXPECT_TRUE(ds.Bof());
    ds.SetRecNo(3);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 3);

    // In an empty dataset Bof and Eof are both true at once and RecNo is 0, so a loop from First
    // until Eof does not run its body. Delete has no row to work on and raises.
    ClientDataSet empty;
    define(empty);
    empty.CreateDataSet();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_THROW(empty.Delete(), core::EDatabaseError);
}

TEST(DataSetTest, EditingEventsAndStates)
{
    ClientDataSet ds;
    fill(ds);
    std::vector<std::string> log;
    ds.BeforeInsert = [&](DataSet&) { log.push_back("BeforeInsert"); };
    // Tag serves as a counter for temporary IDs. It starts at -1000 and goes down by one per new
    // row, which gives -1001 for the first and -1002 for the second, clear of the positive sample
    // IDs.
    ds.OnNewRecord = [&](DataSet& d) {
        log.push_back("OnNewRecord");
        d.Tag -= 1;
        d.FieldByName("ID").SetAsInteger(d.Tag);
    };
    ds.AfterInsert = [&](DataSet&) { log.push_back("AfterInsert"); };
    ds.BeforePost = [&](DataSet& d) {
        log.push_back("BeforePost");
        d.FieldByName("NAZWA").SetAsString(core::Trim(d.FieldByName("NAZWA").AsString()));
    };
    ds.AfterPost = [&](DataSet&) { log.push_back("AfterPost"); };
    ds.Tag = -1000;

    ds.Append();
    EXPECT_EQ(ds.State(), DataSetState::dsInsert);
    // The handler has already set ID, yet the row is not modified. Values given in OnNewRecord do
    // not count as the user's input, which lets an untouched insert be dropped later.
    EXPECT_FALSE(ds.Modified());
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), -1001);
    ds.FieldByName("NAZWA").SetAsString("  Nowak ");
    ds.Post();
    EXPECT_EQ(ds.State(), DataSetState::dsBrowse);
    // BeforePost runs before the row is stored, so the value it trimmed is the one that is kept.
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Nowak");
    EXPECT_EQ(ds.RecNo(), 6);
    EXPECT_EQ(log, (std::vector<std::string>{"BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost", "AfterPost"}));

    // Insert at the first row puts the new row before it.
    ds.First();
    ds.Insert();
    ds.FieldByName("NAZWA").SetAsString("Brak");
    ds.Post();
    // The row inserted at the top stands first, and the appended one stays last.
    EXPECT_EQ(ids(ds), (std::vector<int>{-1002, 1, 2, 3, 4, 5, -1001}));

    // An unmodified insert is dropped when the cursor moves on.
    ds.Append();
    ds.First();
    // The count is the five sample rows and the two posted ones. The abandoned insert leaves no
    // row, although its handler used up an ID.
    EXPECT_EQ(ds.RecordCount(), 7);

    // A pending edit is posted by moving.
    ds.Edit();
    ds.FieldByName("STATUS").SetAsString("Z");
    // Next posts the edit as it leaves the row, and Prior returns to it, so the check reads the
    // stored value and not the edit buffer.
    ds.Next();
    ds.Prior();
    EXPECT_EQ(ds.FieldByName("STATUS").AsString(), "Z");

    ds.Edit();
    ds.FieldByName("STATUS").SetAsString("Q");
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("STATUS").AsString(), "Z");

    // The last row is the appended -1001. There is no row after it, so deleting it puts the cursor
    // on the one before, with ID 5.
    ds.Last();
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 5);

    // Outside dsEdit and dsInsert a setter raises; it does not start an edit by itself.
    EXPECT_THROW(ds.FieldByName("ID").SetAsInteger(1), core::EDatabaseError);   // not editing
}

TEST(DataSetTest, AHandlerMayPostTheRowAgain)
{
    ClientDataSet ds;
    fill(ds);
    int posts = 0;
    ds.AfterPost = [&](DataSet& d) {
        // The counter ends the recursion. The second post, made from here, raises AfterPost again
        // with the counter at 2 and goes no further.
        if (++posts == 1) {
            d.Edit();
            d.FieldByName("RATA").SetAsInteger(9);
            d.Post();
        }
    };
    ds.BeforePost = [&](DataSet& d) {
        // Status stays "B" during the nested Post, so this condition alone would recurse without
        // end. The dataset has to recognise a post made while it is still in BeforePost.
        if (d.FieldByName("STATUS").AsString() == "B")
            d.Post();   // posts from inside its own before-post
    };
    ds.Edit();
    ds.FieldByName("STATUS").SetAsString("B");
    ds.Post();
    EXPECT_EQ(ds.State(), DataSetState::dsBrowse);
    // The outer Post finishes after the nested edit was posted. It must not write back its older
    // copy of the row, or the 9 would be lost.
    EXPECT_EQ(ds.FieldByName("RATA").AsInteger(), 9);
    EXPECT_EQ(ds.FieldByName("STATUS").AsString(), "B");
}

TEST(DataSetTest, RequiredFieldAndPostErrorActions)
{
    ClientDataSet ds;
    fill(ds);
    ds.Append();
    ds.FieldByName("NAZWA").SetAsString("bez id");
    try {
        ds.Post();
        // FAIL records the failure and returns from the test, so the catch below sees nothing but
        // what Post raised.
        FAIL();
    } catch (core::EDatabaseError& e) {
        EXPECT_EQ(e.message(), "Pole 'ID' musi mieć wartość");
    }
    // A failed post keeps the row pending with its values, so the missing field can be filled in
    // and Post called again.
    EXPECT_EQ(ds.State(), DataSetState::dsInsert);

    // The handler repairs the row before asking for a retry. With daRetry and the cause still
    // present, the next attempt would fail in the same way.
    ds.OnPostError = [](DataSet& d, core::EDatabaseError&, DataAction& a) {
        d.FieldByName("ID").SetAsInteger(77);
        a = DataAction::daRetry;
    };
    ds.Post();
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 77);

    ds.Append();
    ds.FieldByName("NAZWA").SetAsString("znowu");
    // Aborting turns the database error into EAbort. The row is still pending after that, which is
    // why Cancel follows.
    ds.OnPostError = [](DataSet&, core::EDatabaseError&, DataAction& a) { a = DataAction::daAbort; };
    EXPECT_THROW(ds.Post(), EAbort);
    ds.Cancel();

    // Read-only is checked when the field is written, not when the row enters the edit state, so
    // Edit succeeds and the setter raises.
    ds.FieldByName("NAZWA").SetReadOnly(true);
    ds.Edit();
    EXPECT_THROW(ds.FieldByName("NAZWA").SetAsString("x"), core::EDatabaseError);
    ds.Cancel();
}

TEST(DataSetTest, FiltersInTheSyntaxTheFormsUse)
{
    core::Locale loc;
    // Pins the locale for this test, so that texts and dates in the filters do not depend on the
    // surroundings. The Locale object is declared first and therefore destroyed after the override
    // built from it.
    core::LocaleOverride pin(loc);
    ClientDataSet ds;
    fill(ds);
    ds.AddField("RAZEM", FieldType::ftInteger, 0, FieldKind::fkCalculated);
    // A filter text and the IDs it should let through, in append order. Numbers in filters take a
    // decimal point: KWOTA >= 99.99 accepts 100,50, 300,25 and 99,99. A trailing star in an
    // equality matches a beginning, and that match respects case, so 'Ad*' finds Adamski but not
    // adamski.
    struct Case {
        const char* filter;
        std::vector<int> expected;
    } cases[] = {
        {"STATUS = 'O'", {1, 3, 5}},
        {"1>0", {1, 2, 3, 4, 5}},
        {" ID = 2", {2}},
        {" ID IN (1, 4, 9) ", {1, 4}},
        {"STATUS <> 'G'", {1, 3, 4, 5}},
        {" DATA_WYK < '2024-01-15'", {3}},
        {"DATA_WYK >= '2024-01-15' AND DATA_WYK <= '2024-02-10'", {1, 4, 5}},
        {"STATUS='O' AND RATA=1", {3, 5}},
        {"(STATUS = 'G' OR STATUS = 'P') AND KWOTA > 10", {2}},
        {"NAZWA LIKE 'Ad%'", {2}},
        {"UPPER(NAZWA) LIKE 'AD%'", {2, 4}},
        {"NAZWA = 'Ad*'", {2}},
        {"NOT STATUS IN ('O')", {2, 4}},
        {"KWOTA >= 99.99", {1, 3, 5}},
        {"KWOTA * 2 > 200", {1, 3}},
        {"RAZEM = 4", {1}},
        {"NAZWA IS NULL", {}},
    };
    // RAZEM is twice RATA. Row 1 with RATA 2 is the single row giving 4, which shows that filters
    // can use calculated fields.
    ds.OnCalcFields = [](DataSet& d) {
        d.FieldByName("RAZEM").SetAsInteger(d.FieldByName("RATA").AsInteger() * 2);
    };
    // Reopens with the calculation handler in place. The handler and the added field outlive
    // Close, while fill sets the stored columns and the rows anew.
    ds.Close();
    fill(ds);
    for (const Case& c : cases) {
        ds.SetFilter(c.filter);
        ds.SetFiltered(true);
        EXPECT_EQ(ids(ds), c.expected) << c.filter;
        ds.SetFiltered(false);
    }
    EXPECT_THROW(ds.SetFilter("STATUS = "), core::EDatabaseError);
    EXPECT_THROW(ds.SetFilter("BRAK = 1"), core::EDatabaseError);
    // A filter that cannot be parsed or names an unknown field leaves the previous text in force.
    // Here that is the last entry of the table, so adding a case at its end changes this
    // expectation.
    EXPECT_EQ(ds.Filter(), "NAZWA IS NULL");

    ds.SetFilterOptions(foCaseInsensitive);
    ds.SetFilter("NAZWA = 'ADAMSKI'");
    ds.SetFiltered(true);
    EXPECT_EQ(ids(ds), (std::vector<int>{2, 4}));

    // OnFilterRecord works with or without a text; a posted row that leaves the filter
    // leaves the view.
    ds.SetFilter("");
    ds.OnFilterRecord = [](DataSet& d, bool& accept) { accept = d.FieldByName("RATA").AsInteger() == 1; };
    // Assigning the handler is a plain assignment that the dataset cannot notice, so the view is
    // rebuilt explicitly.
    ds.Resync();
    EXPECT_EQ(ids(ds), (std::vector<int>{2, 3, 5}));
    // The first visible row is ID 2. Giving it RATA 2 makes the handler refuse it, so posting
    // takes it out of the view.
    ds.First();
    ds.Edit();
    ds.FieldByName("RATA").SetAsInteger(2);
    ds.Post();
    EXPECT_EQ(ids(ds), (std::vector<int>{3, 5}));
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST(DataSetTest, LocateAndLookup)
{
    ClientDataSet ds;
    fill(ds);
    // Starts away from the first row, so that a failed search that moved the cursor would be
    // noticed.
    ds.SetRecNo(2);
    EXPECT_FALSE(ds.Locate("NAZWA", Variant(std::string("ADAMSKI"))));
    EXPECT_EQ(ds.RecNo(), 2);   // not found: position kept
    EXPECT_TRUE(ds.Locate("NAZWA", Variant(std::string("ADAMSKI")), loCaseInsensitive));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);
    // Both Adamski and adamski fit a case-insensitive beginning, and the earlier row in the order
    // wins.
    EXPECT_TRUE(ds.Locate("nazwa", Variant(std::string("ada")), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);
    EXPECT_FALSE(ds.Locate("NAZWA", Variant(std::string("Ada"))));
    // With the partial key but without the case option, "ada" passes over Adamski and finds
    // adamski, ID 4.
    EXPECT_TRUE(ds.Locate("NAZWA", Variant(std::string("ada")), loPartialKey));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 4);
    // For several fields the key is an array with its values in the order of the names. Rows 3 and
    // 5 both match, and the first is taken.
    EXPECT_TRUE(ds.Locate("STATUS;RATA", Variant(std::vector<Variant>{Variant(std::string("O")), Variant(1)})));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 3);
    // The text "5" is converted to the type of the column before comparing.
    EXPECT_TRUE(ds.Locate("ID", Variant(std::string("5"))));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 5);
    EXPECT_TRUE(ds.Locate("DATA_WYK;KWOTA", Variant(std::vector<Variant>{
                              Variant::fromDateTime(core::EncodeDate(2024, 1, 15)), Variant(core::Currency::parse("99,99"))})));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 5);
    // "P" cannot become an integer. Here that means no match, whereas Variant::equals raises for
    // the same mix.
    EXPECT_FALSE(ds.Locate("ID", Variant(std::string("P"))));
    // Two fields with a single value is a mistake in the call, not a search without result, so it
    // raises.
    EXPECT_THROW(ds.Locate("ID;RATA", Variant(1)), core::EDatabaseError);

    ds.First();
    EXPECT_EQ(ds.Lookup("ID", Variant(3), "NAZWA").toString(), "Łukasik");
    // Several result fields come back as an array in the order asked for; one result field gives
    // the plain value, and a missing key gives null. None of these calls moves the cursor, as the
    // last check shows.
    Variant both = ds.Lookup("ID", Variant(4), "NAZWA;RATA");
    ASSERT_TRUE(both.isArray());
    EXPECT_EQ(both.arrayItems()[1].toInt(), 3);
    EXPECT_TRUE(ds.Lookup("ID", Variant(42), "NAZWA").isNull());
    EXPECT_EQ(ds.RecNo(), 1);
}

TEST(DataSetTest, IndexesSortStablyAndSwitchAtRunTime)
{
    ClientDataSet ds;
    fill(ds);
    // A blank after the semicolon is accepted. Rows 1 and 5 share the date 2024-01-15, and RATA 1
    // puts row 5 before row 1 with RATA 2.
    ds.SetIndexFieldNames("DATA_WYK; RATA");
    EXPECT_EQ(ids(ds), (std::vector<int>{3, 5, 1, 4, 2}));
    ds.SetIndexFieldNames("STATUS");
    EXPECT_EQ(ids(ds), (std::vector<int>{2, 1, 3, 5, 4}));   // ties keep append order
    ds.SetIndexFieldNames("NAZWA");
    EXPECT_EQ(ids(ds), (std::vector<int>{4, 2, 5, 3, 1}));   // Polish order, lower case first
    // The fourth argument names the fields that run downwards while the others run upwards. Dates
    // still ascend here, but within 2024-01-15 ID 5 comes before 1.
    ds.AddIndex("idxDesc", "DATA_WYK;ID", 0, "ID");
    ds.SetIndexName("idxDesc");
    EXPECT_EQ(ids(ds), (std::vector<int>{3, 5, 1, 4, 2}));
    ds.AddIndex("idxAllDesc", "KWOTA", ixDescending);
    ds.SetIndexName("idxAllDesc");
    EXPECT_EQ(ids(ds), (std::vector<int>{3, 1, 5, 2, 4}));

    // A posted row moves to its place; the cursor follows it.
    ds.Locate("ID", Variant(4));
    ds.Edit();
    ds.FieldByName("KWOTA").SetAsCurrency(core::Currency::fromInt(1000));
    ds.Post();
    // With 1000 as the highest amount the row goes from last to first in the descending order, so
    // its record number changes while the cursor stays on it.
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 4);
    ds.AppendRecord({Variant(6), Variant(std::string("X")), Variant(core::Currency::fromInt(50))});
    // The new amount of 50 belongs between 99,99 and 20. Appending under an index therefore does
    // not mean standing last.
    EXPECT_EQ(ids(ds), (std::vector<int>{4, 3, 1, 5, 6, 2}));
    // Empty index fields bring back the order in which the rows were appended, with row 4 in its
    // old place despite the moves.
    ds.SetIndexFieldNames("");
    EXPECT_EQ(ids(ds), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_THROW(ds.SetIndexFieldNames("BRAK"), core::EDatabaseError);
}

// A walk that edits a field outside the index visits every row once, the rows of equal
// keys too, and leaves the order as it was.
TEST(DataSetTest, EditingOutsideTheIndexKeepsEachRowInItsPlace)
{
    ClientDataSet ds;
    fill(ds);
    ds.SetIndexFieldNames("STATUS");
    std::vector<int> visited;
    // If Post placed a row anew behind its equals, row 1 would go after 3 and 5 and the walk would
    // meet it again, possibly without end.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        visited.push_back(ds.FieldByName("ID").AsInteger());
        ds.Edit();
        ds.FieldByName("KWOTA").SetAsCurrency(core::Currency::fromInt(7));
        ds.Post();
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 1, 3, 5, 4}));
    EXPECT_EQ(ids(ds), (std::vector<int>{2, 1, 3, 5, 4}));
    // A key that no longer fits its place moves the row, after its new equals.
    ds.Locate("ID", Variant(2));
    ds.Edit();
    ds.FieldByName("STATUS").SetAsString("P");
    ds.Post();
    // ID 2 goes from status G to P and lands behind ID 4, which had that status before. The cursor
    // goes with it.
    EXPECT_EQ(ids(ds), (std::vector<int>{1, 3, 5, 4, 2}));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);
}

TEST(DataSetTest, SortOfManyRowsMatchesTheRowComparisonsWithNullsDescendingAndCase)
{
    // Generated rows with every kind the keys encode: texts with Polish letters and case,
    // negative and zero amounts, dates, small integers, nulls.
    ClientDataSet ds;
    define(ds);
    ds.CreateDataSet();
    const char* names[] = {"Żak", "żak", "Zając", "Łukasik", "lukas", "Ćwik", "cwik", "Adamski", "adamski", "Ąbel", "", "Óla", "ola"};
    // A fixed seed makes the rows the same on each run, so a failure can be repeated. The unsigned
    // arithmetic wraps around by definition.
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 1; i <= 600; ++i) {
        const uint32_t r = next();
        // Different bits of one random number feed the columns. Every eleventh value on average
        // gives a null name and every seventh a null amount. Raw amounts run from -1000 to 1000,
        // and dates and RATA from -2 to 2, so ties, zeros and negative keys are frequent.
        ds.AppendRecord({Variant(i), r % 11 == 0 ? Variant() : Variant(std::string(names[(r >> 8) % 13])),
                         r % 7 == 0 ? Variant() : Variant(core::Currency::fromRaw(int64_t((r >> 4) % 2001) - 1000)),
                         Variant::fromDateTime(double((r >> 12) % 5) - 2.0), Variant(std::string(1, "OGP"[r % 3])),
                         Variant(int((r >> 16) % 5) - 2)});
    }
    // The options apply to the whole index, while desc and ci list single fields by name. The sets
    // mix both ways, and some include ID, which leaves no ties, while others force the tie rule to
    // decide.
    struct Case {
        const char* fields;
        IndexOptions options;
        const char* desc;
        const char* ci;
    } cases[] = {
        {"NAZWA;ID", 0, "", ""},
        {"STATUS;NAZWA;ID", 0, "NAZWA", ""},
        {"NAZWA;KWOTA", ixCaseInsensitive, "", ""},
        {"KWOTA;DATA_WYK;RATA", ixDescending, "", ""},
        {"RATA;NAZWA", 0, "RATA", "NAZWA"},
    };
    // A plain comparison used as the reference for the index. Null equals null and stands before a
    // value; the caller reverses the sign for descending fields, so nulls come last there.
    // Non-text values compare as doubles, which hold these small numbers closely enough to keep
    // their order.
    auto cmpField = [](const Variant& a, const Variant& b, bool ci) {
        if (a.isNull() || b.isNull())
            return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
        if (a.type() == core::VarType::String)
            return ci ? core::AnsiCompareText(a.toString(), b.toString()) : core::AnsiCompareStr(a.toString(), b.toString());
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string name = "idx" + std::to_string(n++);
        ds.AddIndex(name, c.fields, c.options, c.desc, c.ci);
        ds.SetIndexName(name);
        std::vector<std::string> fields;
        // Takes the field list apart at the semicolons. For the last name find returns npos, so
        // substr takes the whole rest and the loop ends with an empty text.
        for (std::string rest = c.fields; !rest.empty();) {
            const std::size_t semi = rest.find(';');
            fields.push_back(rest.substr(0, semi));
            rest = semi == std::string::npos ? "" : rest.substr(semi + 1);
        }
        // Semicolons are put around both the list and the name, so that a short name cannot match
        // inside a longer one. An empty list matches no field.
        auto named = [](const char* list, const std::string& f) {
            return (";" + std::string(list) + ";").find(";" + f + ";") != std::string::npos;
        };
        std::vector<std::vector<Variant>> rows;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            std::vector<Variant> v;
            for (const std::string& f : fields)
                v.push_back(ds.FieldByName(f).Value());
            // ID goes in as an extra last item, outside the compared fields. The loop over fields
            // does not reach it, and the tie check reads it through back().
            v.push_back(ds.FieldByName("ID").Value());
            rows.push_back(v);
        }
        ASSERT_EQ(rows.size(), 600u);
        // Comparing neighbours is enough, because the reference order is transitive: if no
        // adjacent pair is reversed, no distant pair is.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            int order = 0;
            // Stops at the first field that differs, as a compound key does, and later fields
            // matter just for ties.
            for (std::size_t k = 0; k < fields.size() && order == 0; ++k) {
                order = cmpField(rows[i - 1][k], rows[i][k], (c.options & ixCaseInsensitive) || named(c.ci, fields[k]));
                if ((c.options & ixDescending) || named(c.desc, fields[k]))
                    order = -order;
            }
            EXPECT_LE(order, 0) << "row " << i;
            if (order == 0) { // ties keep the natural order
                // IDs were given out in append order, so a smaller ID means an earlier row. This
                // holds for descending indexes too: equal keys are not reversed.
                EXPECT_LT(rows[i - 1].back().toInt(), rows[i].back().toInt()) << "row " << i;
            }
        }
    }
}

TEST(DataSetTest, AggregatesFollowPostsDeletesAndTheFilter)
{
    ClientDataSet ds;
    define(ds);
    Field& sum = ds.AddField("SUMA", FieldType::ftBCD, 0, FieldKind::fkAggregate);
    sum.SetExpression("SUM(KWOTA)");
    // A total needs two switches, this one on the field and SetAggregatesActive on the dataset.
    // Turning off the second makes the value null again at the end.
    sum.SetActive(true);
    Field& cnt = ds.AddField("ILE", FieldType::ftInteger, 0, FieldKind::fkAggregate);
    cnt.SetExpression("COUNT(*)");
    cnt.SetActive(true);
    ds.CreateDataSet();
    ds.SetAggregatesActive(true);
    // Over no rows the sum is null, not zero.
    EXPECT_TRUE(sum.Value().isNull());
    for (const Row& r : kRows)
        ds.AppendRecord({Variant(r.id), Variant(std::string(r.name)), Variant(core::Currency::parse(r.kwota)),
                         Variant(), Variant(std::string(r.status))});
    EXPECT_EQ(sum.AsCurrency(), core::Currency::parse("526,24"));
    EXPECT_EQ(cnt.AsInteger(), 5);
    ds.First();
    ds.Delete();
    // 526,24 less the deleted 100,50 is 425,74. The cursor is now on ID 2, and the edit below
    // raises its 20 to 30 for 435,74.
    EXPECT_EQ(sum.AsCurrency(), core::Currency::parse("425,74"));
    ds.Edit();
    ds.FieldByName("KWOTA").SetAsCurrency(core::Currency::fromInt(30));
    ds.Post();
    EXPECT_EQ(sum.AsCurrency(), core::Currency::parse("435,74"));
    // Aggregates sum the rows the filter lets through.
    ds.SetFilter("STATUS = 'O'");
    ds.SetFiltered(true);
    // Rows 3 and 5 remain with status O, and 300,25 + 99,99 = 400,24. Changing the filter has to
    // recompute the totals as posting does.
    EXPECT_EQ(sum.AsCurrency(), core::Currency::parse("400,24"));
    EXPECT_EQ(cnt.AsInteger(), 2);
    ds.SetAggregatesActive(false);
    EXPECT_TRUE(sum.Value().isNull());
}

TEST(DataSetTest, CalculatedAndLookupFields)
{
    // Declared before the dataset that looks things up in it, and so destroyed after it. The
    // lookup field keeps a plain pointer to this one.
    ClientDataSet dict("VK_ZOBOW");
    dict.FieldDefs() = {{"ID_ZOBOW", FieldType::ftInteger}, {"NAZWA", FieldType::ftString, 40}};
    dict.CreateDataSet();
    dict.AppendRecord({Variant(1), Variant(std::string("Opłata skarbowa od pełnomocnictwa"))});
    dict.AppendRecord({Variant(2), Variant(std::string("Podatek"))});

    ClientDataSet ds;
    ds.FieldDefs() = {{"ID", FieldType::ftInteger}, {"ID_ZOBOW", FieldType::ftInteger}, {"KWOTA", FieldType::ftBCD},
                      {"ODSETKI", FieldType::ftBCD}};
    Field& naz = ds.AddField("NAZ_ZOBOW", FieldType::ftString, 10, FieldKind::fkLookup);
    // The value of KeyFields in this dataset is searched in LookupKeyFields of the other, and
    // LookupResultField of the row found becomes the field's value.
    naz.KeyFields = "ID_ZOBOW";
    naz.LookupDataSet = &dict;
    naz.LookupKeyFields = "ID_ZOBOW";
    naz.LookupResultField = "NAZWA";
    Field& razem = ds.AddField("RAZEM", FieldType::ftBCD, 0, FieldKind::fkCalculated);
    int calcs = 0;
    ds.OnCalcFields = [&](DataSet& d) {
        ++calcs;
        // A null amount reads as zero through AsCurrency, so the second row with 5 and a null
        // gives 5, not null.
        d.FieldByName("RAZEM").SetAsCurrency(d.FieldByName("KWOTA").AsCurrency() + d.FieldByName("ODSETKI").AsCurrency());
    };
    ds.CreateDataSet();
    ds.AppendRecord({Variant(1), Variant(1), Variant(core::Currency::fromInt(10)), Variant(core::Currency::fromInt(2))});
    ds.AppendRecord({Variant(2), Variant(3), Variant(core::Currency::fromInt(5)), Variant()});
    ds.First();
    EXPECT_EQ(naz.AsString(), "Opłata ska");   // cut to the field's size
    EXPECT_EQ(razem.AsCurrency(), core::Currency::fromInt(12));
    ds.Next();
    // Key 3 has no row in the dictionary, which makes the lookup field null and raises no error.
    EXPECT_TRUE(naz.IsNull());
    EXPECT_EQ(razem.AsCurrency(), core::Currency::fromInt(5));
    ds.Edit();
    ds.FieldByName("ID_ZOBOW").SetAsInteger(2);
    ds.FieldByName("ODSETKI").SetAsCurrency(core::Currency::fromInt(1));
    // Both derived fields follow the edit buffer before the row is posted: key 2 gives "Podatek",
    // and 5 + 1 gives 6.
    EXPECT_EQ(naz.AsString(), "Podatek");
    EXPECT_EQ(razem.AsCurrency(), core::Currency::fromInt(6));
    ds.Post();
    // How often the handler runs is left open, so it should depend on nothing but the current row.
    EXPECT_GT(calcs, 0);
}

TEST(DataSetTest, ChangeLogOldValuesAndCancelUpdates)
{
    ClientDataSet ds;
    fill(ds);
    EXPECT_EQ(ds.ChangeCount(), 0);
    ds.Locate("ID", Variant(2));
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("Nowy");
    ds.Post();
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("Nowszy");
    ds.Post();
    EXPECT_EQ(ds.GetUpdateStatus(), UpdateStatus::usModified);
    // Two posts on the same row keep the value from before the first, not "Nowy" in between.
    EXPECT_EQ(ds.FieldByName("NAZWA").OldValue().toString(), "Adamski");
    ds.Locate("ID", Variant(3));
    ds.Delete();
    ds.AppendRecord({Variant(9), Variant(std::string("Dziewiąty"))});
    // One modified, one deleted and one appended row make three changes. The second post of ID 2
    // adds none.
    EXPECT_EQ(ds.ChangeCount(), 3);
    EXPECT_EQ(ds.RecordCount(), 5);
    ds.CancelUpdates();
    EXPECT_EQ(ds.ChangeCount(), 0);
    // Cancelling restores the edited row, drops the appended one and brings the deleted ID 3 back
    // to its former place, not to the end.
    EXPECT_EQ(ids(ds), (std::vector<int>{1, 2, 3, 4, 5}));
    ds.Locate("ID", Variant(2));
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Adamski");

    ds.EmptyDataSet();
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(ds.FieldCount(), 6);
    ds.Close();
    ds.CreateDataSet();   // definitions stay
    EXPECT_EQ(ds.FieldCount(), 6);
    EXPECT_TRUE(ds.IsEmpty());
}

TEST(DataSetTest, BookmarksSurviveSortingAndDeletedRowsAreInvalid)
{
    ClientDataSet ds;
    fill(ds);
    ds.Locate("ID", Variant(4));
    Bookmark b = ds.GetBookmark();
    // A bookmark names a row and not a position, so it still leads to ID 4 after the new order has
    // put that row elsewhere.
    ds.SetIndexFieldNames("NAZWA");
    ds.Last();
    ds.GotoBookmark(b);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 4);
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(b));
    EXPECT_THROW(ds.GotoBookmark(b), core::EDatabaseError);
    // Takes the bookmark by reference and resets it, so the variable itself is no longer valid
    // afterwards.
    ds.FreeBookmark(b);
    EXPECT_FALSE(b.valid());
}

TEST(DataSetTest, ClonesShareRowsButNotPositionFilterOrOrder)
{
    ClientDataSet ds;
    fill(ds);
    ds.SetFilter("STATUS = 'O'");
    ds.SetFiltered(true);
    ClientDataSet keep, reset;
    // The second argument says whether to reset: false takes over the filter of the source and
    // shows three rows, true starts without it and shows five.
    keep.CloneCursor(ds, false);
    reset.CloneCursor(ds, true);
    EXPECT_EQ(keep.RecordCount(), 3);
    EXPECT_EQ(reset.RecordCount(), 5);
    reset.SetIndexFieldNames("ID");
    reset.Last();
    // Sorting the clone and moving to its end has left the cursor of the source on its first row.
    EXPECT_EQ(ds.RecNo(), 1);
    // A write through the clone lands in the shared rows.
    reset.Locate("ID", Variant(2));
    reset.Edit();
    reset.FieldByName("STATUS").SetAsString("O");
    reset.Post();
    // The source has no call of its own here: row 2 enters its filtered view, in its natural
    // place, because of a post made by the clone.
    EXPECT_EQ(ids(ds), (std::vector<int>{1, 2, 3, 5}));
    // The change log belongs to the shared rows, so the clone's edit counts in the source as well.
    EXPECT_EQ(ds.ChangeCount(), 1);
    reset.AppendRecord({Variant(8), Variant(std::string("Nowy")), Variant(), Variant(), Variant(std::string("O"))});
    EXPECT_EQ(ids(keep), (std::vector<int>{1, 2, 3, 5, 8}));
    ds.Close();
    // Closing the source does not free the rows while clones still use them. Five sample rows and
    // the appended one remain.
    EXPECT_EQ(reset.RecordCount(), 6);
}

TEST(DataSetTest, ACloneFollowsChangesAfterARowWasInsertedAmongItsRows)
{
    ClientDataSet ds;
    fill(ds);
    ClientDataSet open;
    open.CloneCursor(ds, true);
    open.SetFilter("STATUS = 'O'");
    open.SetFiltered(true);
    // A row inserted before another: the clone's rows no longer follow the order of storing.
    ds.Locate("ID", Variant(3));
    ds.Insert();
    ds.FieldByName("ID").SetAsInteger(9);
    ds.FieldByName("STATUS").SetAsString("O");
    ds.Post();
    // ID 9 was stored last but stands before 3, so the order of storing and the order shown differ
    // from here on.
    EXPECT_EQ(ids(open), (std::vector<int>{1, 9, 3, 5}));
    // Takes one row from the end of the clone's view and one from its start. A clone that searched
    // its rows as if they ascended by the order of storing could miss them and leave them in the
    // filtered view.
    for (int id : {5, 1}) {
        ASSERT_TRUE(ds.Locate("ID", Variant(id)));
        ds.Edit();
        ds.FieldByName("STATUS").SetAsString("G");
        ds.Post();
    }
    EXPECT_EQ(ids(open), (std::vector<int>{9, 3}));
}

TEST(DataSetTest, RowsCopiedAreTheCurrentOnesAndOfTheirOwn)
{
    ClientDataSet ds;
    fill(ds);
    ds.Locate("ID", Variant(2));
    ds.Delete();
    ds.Locate("ID", Variant(4));
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("Nowak");
    ds.Post();
    ClientDataSet kopia;
    // The copy takes the rows as they stand, without the deleted one and with the edited name. It
    // starts with an empty change log, although the source has two changes.
    kopia.OpenRows(ds.store()->copyRows());
    EXPECT_EQ(ids(kopia), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(kopia.ChangeCount(), 0);
    ASSERT_TRUE(kopia.Locate("ID", Variant(4)));
    EXPECT_EQ(kopia.FieldByName("NAZWA").AsString(), "Nowak");
    kopia.Edit();
    kopia.FieldByName("NAZWA").SetAsString("Kowal");
    kopia.Post();
    // The edit in the copy must not reach the source, which still has "Nowak".
    ASSERT_TRUE(ds.Locate("ID", Variant(4)));
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Nowak");
    ClientDataSet klon;
    klon.CloneCursor(ds, true);
    // A clone shares its rows with another dataset, so replacing them under it is refused.
    EXPECT_THROW(klon.OpenRows(ds.store()->copyRows()), core::EDatabaseError);
}

// Rows taken one by one from another store, and a fixed-size value written in place: what
// every cursor of the rows reads, with nothing logged.
TEST(DataSetTest, RowsCopiedOneByOneAndValuesWrittenInPlace)
{
    ClientDataSet ds;
    fill(ds);
    auto kopia = std::make_shared<RowStore>(ds.store()->defs());
    // Row identifiers count from 0 in append order, so 4 is the row with ID 5 and 0 the row with
    // ID 1. The copies stand in the order of the calls.
    for (RowId id : {RowId(4), RowId(0)})
        kopia->addFetchedCopy(*ds.store(), id);
    ClientDataSet k;
    k.OpenRows(kopia);
    EXPECT_EQ(ids(k), (std::vector<int>{5, 1}));
    ASSERT_TRUE(k.Locate("ID", Variant(5)));
    EXPECT_EQ(k.FieldByName("NAZWA").AsString(), "Ćwik");
    EXPECT_EQ(k.FieldByName("KWOTA").AsCurrency(), core::Currency::parse("99,99"));

    ClientDataSet klon;
    klon.CloneCursor(k, true);
    const int kwota = kopia->columnIndex("KWOTA");
    // Writes straight into the stored row, past the edit buffer and the change log. The clone
    // reads the new value at once, and ChangeCount stays 0.
    kopia->setFixedInPlace(k.currentRow(), kwota, Variant(core::Currency::parse("0,01")));
    ASSERT_TRUE(klon.Locate("ID", Variant(5)));
    EXPECT_EQ(klon.FieldByName("KWOTA").AsCurrency(), core::Currency::parse("0,01"));
    // A null can be written in place too and must leave the neighbouring columns of the row
    // untouched.
    kopia->setFixedInPlace(k.currentRow(), kwota, Variant());
    EXPECT_TRUE(klon.FieldByName("KWOTA").IsNull());
    EXPECT_EQ(klon.FieldByName("NAZWA").AsString(), "Ćwik");
    EXPECT_EQ(k.ChangeCount(), 0);
    // A text has no fixed size in the row, so this path refuses it.
    EXPECT_THROW(kopia->setFixedInPlace(k.currentRow(), kopia->columnIndex("NAZWA"), Variant(std::string("X"))),
                 core::EDatabaseError);

    // Copying a row needs matching columns; a store with a different set of them refuses the row.
    RowStore inne({{"ID", FieldType::ftInteger}});
    EXPECT_THROW(inne.addFetchedCopy(*ds.store(), 0), core::EDatabaseError);
}

namespace {
// Turns the notices a data source sends to its controls into short texts in the order they arrive,
// so the test can compare them. A null field in recordChanged stands for the whole record.
struct Recorder : DataLink {
    std::vector<std::string> seen;
    void activeChanged(bool a) override { seen.push_back(a ? "active" : "inactive"); }
    void dataSetChanged() override { seen.push_back("dataset"); }
    void recordChanged(Field* f) override { seen.push_back(f ? "field:" + f->FieldName() : "record"); }
    void stateChanged(DataSetState s) override { seen.push_back("state:" + std::to_string(int(s))); }
};
} // namespace

TEST(DataSourceTest, TellsControlsOfChangesAndCanSwitchDataSets)
{
    ClientDataSet a("a"), b("b");
    fill(a);
    fill(b);
    DataSource src("dsA", &a);
    Recorder rec;
    // The source keeps the address of the recorder, so the link has to be removed before the
    // recorder is gone.
    src.AddLink(&rec);
    std::vector<std::string> changes;
    src.OnDataChange = [&](DataSource&, Field* f) { changes.push_back(f ? f->FieldName() : "-"); };

    a.Next();
    EXPECT_EQ(rec.seen.back(), "record");
    // Edit on the source returns whether the dataset may be changed. With SetAutoEdit(false) it
    // returns false for a browsed dataset and does not start an edit.
    ASSERT_TRUE(src.Edit());   // AutoEdit puts the dataset into edit
    EXPECT_EQ(a.State(), DataSetState::dsEdit);
    a.FieldByName("NAZWA").SetAsString("x");
    EXPECT_EQ(rec.seen.back(), "field:NAZWA");
    EXPECT_EQ(changes.back(), "NAZWA");
    a.Cancel();

    // Suspended controls hear nothing until the last EnableControls, then one change.
    rec.seen.clear();
    a.DisableControls();
    // Suspending is counted. Two calls need two EnableControls, and after the first of them the
    // recorder must still be silent.
    a.DisableControls();
    a.First();
    a.Next();
    a.EnableControls();
    EXPECT_TRUE(rec.seen.empty());
    a.EnableControls();
    EXPECT_EQ(rec.seen.back(), "dataset");

    src.SetAutoEdit(false);
    EXPECT_FALSE(src.Edit());

    rec.seen.clear();
    src.SetDataSet(&b);
    // Switching to an open dataset announces the active state before anything about its data, so a
    // control knows it has a dataset when the data notice arrives.
    EXPECT_EQ(rec.seen.front(), "active");
    a.Next();
    // The switch itself sent two notices. The move in the old dataset must not add a third.
    EXPECT_EQ(rec.seen.size(), 2u);   // a is no longer watched
    b.Next();
    EXPECT_EQ(rec.seen.back(), "record");
    b.Close();
    EXPECT_EQ(rec.seen.back(), "inactive");
    {
        // Lives just in this block, while the source outlives it. Its destructor has to tell the
        // source, which would otherwise point at a dead object.
        ClientDataSet c;
        fill(c);
        src.SetDataSet(&c);
    }
    EXPECT_EQ(src.GetDataSet(), nullptr);   // a destroyed dataset is forgotten
    // The recorder was declared after the source and is destroyed before it, so it is unhooked
    // here.
    src.RemoveLink(&rec);
}

TEST(DataModuleTest, OwnsAndFindsComponentsByName)
{
    auto dm = std::make_unique<data::DataModule>("dmTest");
    // The first name is the key in the module, and the remaining arguments go to the constructor
    // of the component.
    auto& cds = dm->Add<ClientDataSet>("cdsDane", "cdsDane");
    auto& src = dm->Add<DataSource>("dsDane", "dsDane", &cds);
    EXPECT_EQ(dm->Find<ClientDataSet>("CDSDANE"), &cds);
    // A search by a base class finds the component as well. A name that exists with another type
    // gives nullptr, as the DataSource query for "cdsDane" shows.
    EXPECT_EQ(dm->Find<DataSet>("cdsDane"), &cds);
    EXPECT_EQ(dm->Find<DataSource>("dsDane"), &src);
    EXPECT_EQ(dm->Find<DataSource>("cdsDane"), nullptr);
    EXPECT_THROW(dm->Get<ClientDataSet>("brak"), core::EDatabaseError);
    // Names are unique without regard to case, so "cdsdane" clashes with the one above.
    EXPECT_THROW(dm->Add<ClientDataSet>("cdsdane"), core::EDatabaseError);
    fill(cds);
    EXPECT_EQ(dm->DataSets().size(), 1u);
    dm.reset();   // source goes first, then the dataset it points at
}

TEST(DataSetTest, ReadRowAtShowsAnotherRowWithoutMoving)
{
    ClientDataSet ds;
    define(ds);
    ds.AddField("PODWOJNA", FieldType::ftInteger, 0, FieldKind::fkCalculated);
    ds.OnCalcFields = [](DataSet& d) { d.FieldByName("PODWOJNA").SetAsInteger(d.FieldByName("ID").AsInteger() * 2); };
    ds.CreateDataSet();
    for (const Row& r : kRows)
        ds.AppendRecord({Variant(r.id), Variant(std::string(r.name))});
    ds.First();
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("w edycji");
    std::string seen;
    int doubled = 0;
    // The index counts from 0 in the current view, so 2 is the row with ID 3. While the callback
    // runs the fields show that row, calculated ones included, hence 3 * 2 = 6. Results have to be
    // copied out, because the fields change back afterwards.
    ds.ReadRowAt(2, [&] {
        seen = ds.FieldByName("NAZWA").AsString();
        doubled = ds.FieldByName("PODWOJNA").AsInteger();
    });
    EXPECT_EQ(seen, "Łukasik");
    EXPECT_EQ(doubled, 6);
    ds.ReadRowAt(0, [&] { seen = ds.FieldByName("NAZWA").AsString(); });
    EXPECT_EQ(seen, "w edycji");   // the current row shows its pending edit
    // Position, calculated value and edit state are as before the call, so the pending edit can
    // still be posted.
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.FieldByName("PODWOJNA").AsInteger(), 2);
    EXPECT_EQ(ds.State(), DataSetState::dsEdit);
    ds.Post();
    EXPECT_EQ(ds.ViewCount(), 5);
}

// Rows are built in one reused buffer: nothing of a posted or cancelled row reaches the next,
// and the typed setters keep the field's rules (handlers, cut text, date without time).
TEST(DataSetTest, EachNewRowStartsEmptyAndTypedSettersKeepTheFieldRules)
{
    ClientDataSet ds;
    define(ds);
    ds.CreateDataSet();
    int changes = 0;
    ds.FieldByName("KWOTA").OnChange = [&](Field&) { ++changes; };

    ds.Append();
    ds.FieldByName("ID").SetAsInteger(1);
    ds.FieldByName("NAZWA").SetAsString("Wiśniewski-Dąbrowski Józef");   // longer than 20 letters
    ds.FieldByName("KWOTA").SetAsCurrency(core::Currency::parse("12,34"));
    // The added 0.75 is six in the evening. A date column drops it, and the check below finds the
    // bare date.
    ds.FieldByName("DATA_WYK").SetAsDateTime(core::EncodeDate(2024, 5, 6) + 0.75);
    ds.FieldByName("STATUS").SetAsString("O");
    ds.Post();

    ds.Append();
    ds.FieldByName("ID").SetAsInteger(2);
    ds.FieldByName("NAZWA").SetAsString("Kowalski");
    // The cancelled row had ID and name set. Neither may show in the row appended next.
    ds.Cancel();

    ds.Append();
    ds.FieldByName("ID").SetAsInteger(3);
    ds.Post();

    ds.First();
    // "Wiśniewski-Dąbrowski" is exactly 10 + 1 + 9 = 20 characters, so the cut removes the blank
    // and the first name.
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Wiśniewski-Dąbrowski");
    EXPECT_EQ(ds.FieldByName("KWOTA").AsCurrency().raw(), 123400);
    EXPECT_EQ(ds.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2024, 5, 6));
    // One assignment to KWOTA means one call. Starting, posting or cancelling a row does not raise
    // OnChange for it.
    EXPECT_EQ(changes, 1);
    ds.Next();
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 3);
    for (const char* name : {"NAZWA", "KWOTA", "DATA_WYK", "STATUS", "RATA"})
        EXPECT_TRUE(ds.FieldByName(name).IsNull()) << name;
    EXPECT_EQ(ds.RecordCount(), 2);

    // A validation handler that refuses leaves the value it had.
    ds.FieldByName("NAZWA").OnValidate = [](Field& f) {
        if (f.AsString() == "X")
            throw core::EDatabaseError("nie");
    };
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("Nowak");
    EXPECT_THROW(ds.FieldByName("NAZWA").SetAsString("X"), core::EDatabaseError);
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Nowak");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Nowak");
}

TEST(VariantTest, CopiesMovesAndAnItemAssignedOverItsOwnArray)
{
    // The text is meant to exceed a string's internal buffer, so its characters live on the heap
    // and a read after release is more likely to show.
    Variant a(std::vector<Variant>{Variant(std::string("długi tekst poza buforem krótkim")), Variant(7)});
    Variant text = a.arrayItems()[0];
    // The source of the assignment lives inside the target. The item has to be copied or kept
    // alive before the array is released, or the text would be read from freed memory.
    a = a.arrayItems()[0];   // the array held the only copy of the item
    EXPECT_TRUE(a.isString());
    EXPECT_EQ(a.toString(), text.toString());
    Variant moved(std::move(text));
    EXPECT_EQ(moved.toString(), a.toString());
    moved = Variant(5);
    EXPECT_EQ(moved.toString(), "5");
    // After a number replaces the text, no remains of the text may be left to read.
    EXPECT_EQ(moved.stringRef(), "");
    Variant copy(moved);
    EXPECT_EQ(copy.toInt(), 5);
    copy = Variant::fromDateTime(2.5);
    EXPECT_EQ(copy.toDouble(), 2.5);
    EXPECT_THROW(Variant().toInt(), core::EConvertError);
}

// The rows handed out for reading straight from the store are those First and Next walk,
// in the index's order and through the filter, and the cursor ends where that walk ends; a
// dataset whose walk runs more than reads (a scroll handler, an edit) hands out none.
TEST(DataSetTest, RowsToWalkAreTheRowsTheCursorWalks)
{
    ClientDataSet ds;
    fill(ds);
    ds.SetIndexFieldNames("DATA_WYK;ID");
    ds.SetFilter("STATUS = 'O'");
    ds.SetFiltered(true);
    // Taken first as the reference. Among the rows with status O the date puts ID 3 first, and 1
    // and 5 share a date and follow by ID.
    const std::vector<int> walked = ids(ds);
    ASSERT_EQ(walked, (std::vector<int>{3, 1, 5}));
    const std::vector<RowId>* rows = ds.RowsToWalk();
    ASSERT_NE(rows, nullptr);
    std::vector<int> read;
    const int id = ds.store()->columnIndex("ID");
    for (RowId r : *rows)
        read.push_back(int(ds.store()->getInt(ds.store()->data(r), id)));
    EXPECT_EQ(read, walked);
    // Asking for the rows also moves the cursor to where a loop would have ended: on the last row
    // with Eof true. A caller must not expect to be on the row it started from.
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 5);

    int scrolls = 0;
    ds.AfterScroll = [&scrolls](DataSet&) { ++scrolls; };
    ds.First();
    // First has raised the handler itself, so the count starts again to show that the refused call
    // below scrolls nothing.
    scrolls = 0;
    EXPECT_EQ(ds.RowsToWalk(), nullptr);
    EXPECT_EQ(scrolls, 0);
    // A refusal leaves the cursor where it was, so the caller can fall back to an ordinary walk.
    EXPECT_EQ(ds.RecNo(), 1);
    // Removing the handler makes the edit state the one remaining reason for the next refusal,
    // which also must not post or cancel the edit.
    ds.AfterScroll = nullptr;
    ds.Edit();
    EXPECT_EQ(ds.RowsToWalk(), nullptr);
    EXPECT_EQ(ds.State(), DataSetState::dsEdit);
    ds.Cancel();
}
