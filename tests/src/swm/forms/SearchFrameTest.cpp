// The person search: the SQL and bound values of each filling, the layout per kind, and
// the built query run against the register's tables of a real database.
#include <gtest/gtest.h>

#include <map>
#include <vector>
#include <string>

#include "../../NOMARIS/NomarisDb.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "swm/forms/TSWMFrmQueryBuilderPdm.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/RadioGroup.h"

namespace {

// A person search over the register alone: one row per person and address.
class OsobySearch : public swm::TSWMFrmQueryBuilderPdm {
public:
    using TSWMFrmQueryBuilderPdm::TSWMFrmQueryBuilderPdm;
    // The kind's own table is joined only for 'F' and 'P', the kinds whose conditions name fiz or
    // prw columns. Without the join those conditions would refer to an unknown alias. The other
    // kinds search through nmm and nma alone.
    mng::Query buildQuery() override
    {
        const char kind = rodzajOsoby();
        std::string from = "NM_ADRES adr " + joinClause(tMain, "adr.id_osoby") + " " + joinClause(tAdres, "adr.id_adresu");
        if (kind == 'F')
            from += " " + joinClause(tFiz, columnName(tMain, "id_osoby"));
        if (kind == 'P')
            from += " " + joinClause(tPrawne, columnName(tMain, "id_osoby"));
        mng::Query q(from, "nmm.id_osoby, " + selectColumns());
        addPredicates(q);
        // The id breaks ties between equal names, so the row order that the tests compare is
        // fixed.
        q.setOrderBy(columnName(tMain, "nazwa") + ", nmm.id_osoby");
        return q;
    }
};

// Values are read as text, so they compare alike whatever their type. The map is keyed by
// parameter name: two parameters with one name would leave only the later value.
std::map<std::string, std::string> boundValues(mng::Query& q)
{
    std::map<std::string, std::string> out;
    data::Params& ps = q.params();
    for (int i = 0; i < ps.Count(); ++i)
        out[ps.Items(i).Name()] = ps.Items(i).AsString();
    return out;
}

// The WHERE part with its blanks collapsed and none inside brackets.
std::string conditions(const std::string& sql)
{
    // A query without conditions has no WHERE and gives an empty string, which is what the
    // unfiltered case expects.
    const std::size_t where = sql.find(" WHERE ");
    if (where == std::string::npos)
        return "";
    // The 7 is the length of " WHERE ". Without an ORDER BY, find returns npos, the length becomes
    // huge and substr stops at the end of the text.
    const std::string part = sql.substr(where + 7, sql.find(" ORDER BY") - where - 7);
    std::string out;
    for (char ch : part)
    {
        // A blank is dropped at the start, after another blank and after an opening bracket. For
        // example "( a  = b )" becomes "(a = b)".
        if (ch == ' ' && (out.empty() || out.back() == ' ' || out.back() == '('))
            continue;
        // One pop is enough, because runs of blanks have already been reduced to one.
        if (ch == ')' && !out.empty() && out.back() == ' ')
            out.pop_back();
        out += ch;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The order of the members matters: the frame's initializer takes the address of the form, so the
// form has to be built first. The helpers reach the controls by name through the form, as the
// frame's fields are found there.
class SearchFrameTest : public ::testing::Test {
protected:
    NomarisDb db;
    ui::Form form{nullptr};
    OsobySearch* frame = new OsobySearch(&form);

    ui::Edit& ed(const char* name) { return *form.Find<ui::Edit>(name); }
    void setKind(int index) { form.Find<ui::RadioGroup>("rgRodzajOsb")->SetItemIndex(index); }
};

TEST_F(SearchFrameTest, FillingsGiveTheirConditionsWithEveryValueBound)
{
    struct Case {
        // Index of the radio group: 0 gives 'F', 1 'P', 2 'M' and 3 'N'. Index 3 adds no
        // RODZAJ_OSB condition, so with empty fields the query has no WHERE at all.
        int kind;
        // Texts to type, by control name. A blank text counts as not filled in, and a field the
        // kind does not use is ignored: kind 2 has a NIP and a PKD typed but searches by name
        // only.
        std::map<std::string, std::string> fields;
        // A full number is compared with "=", a shorter one with LIKE: PESEL "80010112345" against
        // "1234". A NIP is searched in three spellings joined with OR, but "12" is too short for a
        // hyphen after the third digit and gives one condition.
        std::string where;
        // Names are upper-cased and get a trailing "%", so "kowal" binds "KOWAL%". A typed "%" is
        // not doubled: "12%" stays "12%". For the NIP "1234" the two hyphenated spellings are
        // still equal, "123-4%", yet both are bound.
        std::map<std::string, std::string> values;
    };
    // Conditions as the builder writes them: each one bracketed, joined with AND.
    const Case cases[] = {
        {3, {}, "", {}},
        {0, {{"edNazwa", "  "}}, "(nmm.RODZAJ_OSB = 'F')", {}},
        {0,
         {{"edNazwa", "kowal"}, {"edImie", "jan"}, {"edPesel", "80010112345"}},
         "(nmm.RODZAJ_OSB = 'F') AND (fiz.NAZWISKO_UP LIKE :NAZWISKO_UP) AND (fiz.IMIE_UP LIKE :IMIE_UP) AND "
         "(fiz.PESEL = :PESEL)",
         {{"NAZWISKO_UP", "KOWAL%"}, {"IMIE_UP", "JAN%"}, {"PESEL", "80010112345"}}},
        {0, {{"edPesel", "1234"}}, "(nmm.RODZAJ_OSB = 'F') AND (fiz.PESEL LIKE :PESEL)", {{"PESEL", "1234%"}}},
        {0, {{"edPesel", "12%"}}, "(nmm.RODZAJ_OSB = 'F') AND (fiz.PESEL LIKE :PESEL)", {{"PESEL", "12%"}}},
        {1,
         {{"edNazwa", "firma"}, {"edImie", "fi"}, {"edRegon", "123456789012345"}, {"edPKD", "4711"}},
         "(nmm.RODZAJ_OSB = 'P') AND (nmm.REGON = :REGON) AND (nmm.PKD LIKE :PKD) AND "
         "(prw.NAZWA_PLN_UP LIKE :NAZWA_PLN_UP) AND (prw.NAZWA_SKR_UP LIKE :NAZWA_SKR_UP)",
         {{"REGON", "123456789012345"}, {"PKD", "4711%"}, {"NAZWA_PLN_UP", "FIRMA%"}, {"NAZWA_SKR_UP", "FI%"}}},
        {2,
         {{"edNazwa", "nowakowie"}, {"edNip", "1234567890"}, {"edPKD", "4711"}},
         "(nmm.RODZAJ_OSB = 'M') AND (nmm.NAZWA_UP LIKE :NAZWA_UP)",
         {{"NAZWA_UP", "NOWAKOWIE%"}}},
        {3,
         {{"edNip", "123-456-78-90"}},
         "((nmm.NIP = :NIP0) OR (nmm.NIP = :NIP1) OR (nmm.NIP = :NIP2))",
         {{"NIP0", "1234567890"}, {"NIP1", "123-456-78-90"}, {"NIP2", "123-45-67-890"}}},
        {3,
         {{"edNip", "1234"}},
         "((nmm.NIP LIKE :NIP0) OR (nmm.NIP LIKE :NIP1) OR (nmm.NIP LIKE :NIP2))",
         {{"NIP0", "1234%"}, {"NIP1", "123-4%"}, {"NIP2", "123-4%"}}},
        {3, {{"edNip", "12"}}, "((nmm.NIP LIKE :NIP0))", {{"NIP0", "12%"}}},
        {3,
         {{"edMiejsc", "gniezno"}, {"edUlica", "polna"}, {"edDom", "3a"}, {"edLokal", "5"}, {"edKodP", "62-200"},
          {"edPoczta", "gniezno"}},
         "(nma.MIASTO_UP LIKE :MIASTO_UP) AND (nma.ULICA_UP LIKE :ULICA_UP) AND (nma.DOM_UP LIKE :DOM_UP) AND "
         "(upper(nma.LOKAL) LIKE :LOKAL) AND (upper(nma.KOD) = :KOD) AND (upper(nma.POCZTA) LIKE :POCZTA)",
         {{"MIASTO_UP", "GNIEZNO%"},
          {"ULICA_UP", "POLNA%"},
          {"DOM_UP", "3A%"},
          {"LOKAL", "5%"},
          {"KOD", "62-200"},
          {"POCZTA", "GNIEZNO%"}}},
        {3, {{"edNazwa", "o'brien żak"}}, "(nmm.NAZWA_UP LIKE :NAZWA_UP)", {{"NAZWA_UP", "O'BRIEN ŻAK%"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        // The kind is set before the texts because changing it can move or empty fields: text
        // typed first might not be there when the query is built.
        setKind(c.kind);
        for (const auto& [name, text] : c.fields)
            ed(name.c_str()).SetText(text);
        mng::Query q = frame->buildQuery();
        const std::string sql = q.getSQL();
        EXPECT_EQ(boundValues(q), c.values);
        EXPECT_EQ(conditions(sql), c.where) << sql;
        for (const auto& [name, text] : c.fields)
        {
            // Blank texts are skipped, since two spaces could well occur in the SQL itself. The
            // search is case-sensitive and so finds the value as typed; an upper-cased one would
            // show up in the comparison of the conditions.
            if (!core::Trim(text).empty())
            {
                EXPECT_EQ(sql.find(text), std::string::npos) << "typed value in the text: " << sql;
            }
        }
        // All twelve fields are emptied, not just those of this case, so that nothing left over
        // adds a condition to the next one or is carried along by its change of kind.
        for (const char* name : {"edNazwa", "edImie", "edPesel", "edRegon", "edNip", "edPKD", "edMiejsc", "edUlica",
                                 "edDom", "edLokal", "edKodP", "edPoczta"})
            ed(name).Clear();
    }
}

}  // namespace

namespace {

TEST_F(SearchFrameTest, KindChangesArrangeTheFields)
{
    auto& rg = *form.Find<ui::RadioGroup>("rgRodzajOsb");
    // Before any choice is made the search covers all persons.
    EXPECT_EQ(frame->rodzajOsoby(), 'N');
    EXPECT_EQ(form.Find<ui::Label>("laNazwa")->Caption(), "Nazwa");
    EXPECT_FALSE(ed("edImie").Visible());

    rg.SetItemIndex(0);
    EXPECT_EQ(form.Find<ui::Label>("laNazwa")->Caption(), "Nazwisko");
    EXPECT_TRUE(ed("edImie").Visible());
    EXPECT_TRUE(ed("edPesel").Visible());
    ed("edNazwa").SetText("Kowalski ");
    ed("edImie").SetText(" Jan");
    ed("edPesel").SetText("80010112345");
    // Going from a natural person to all persons joins surname and first name, each trimmed, with
    // one space: "Kowalski " and " Jan" give "Kowalski Jan". The first name and PESEL are emptied.
    rg.SetItemIndex(3);
    EXPECT_EQ(ed("edNazwa").Text(), "Kowalski Jan");
    EXPECT_EQ(ed("edImie").Text(), "");
    EXPECT_EQ(ed("edPesel").Text(), "");

    rg.SetItemIndex(1);
    EXPECT_EQ(form.Find<ui::Label>("laNazwa")->Caption(), "Pełna nazwa");
    EXPECT_EQ(form.Find<ui::Label>("laImie")->Caption(), "Nazwa skrócona");
    // The joined name is not taken over as a company name.
    EXPECT_EQ(ed("edNazwa").Text(), "");
    EXPECT_FALSE(ed("edPesel").Visible());
    EXPECT_TRUE(ed("edRegon").Visible());

    ed("edNazwa").SetText("Firma");
    ed("edRegon").SetText("123456789");
    // Setting the kind from code moves the radio group and arranges the fields just as a choice in
    // the group does.
    frame->setRodzajOsoby('M');
    EXPECT_EQ(rg.ItemIndex(), 2);
    EXPECT_EQ(ed("edNazwa").Text(), "");
    EXPECT_EQ(ed("edRegon").Text(), "");
    EXPECT_FALSE(ed("edRegon").Visible());
    EXPECT_FALSE(ed("edImie").Visible());

    // Back to all persons from another kind than a natural person: the name is kept as typed.
    ed("edNazwa").SetText("Nowakowie");
    frame->setRodzajOsoby('N');
    EXPECT_EQ(ed("edNazwa").Text(), "Nowakowie");
    EXPECT_TRUE(ed("edRegon").Visible());
}

TEST_F(SearchFrameTest, SearchHandsTheQueryToTheHandlerAndItRuns)
{
    // Persons 1 and 3 have the same NIP digits, one plain and one as "123-45-67-890". A single
    // typed spelling finds both only if the search tries the others too.
    db.addFiz(1, "Kowalski", "Jan", "80010112345", "1234567890", 11, "Gniezno");
    db.addFiz(2, "Kowalska", "Anna", "82020254321", "", 12, "Poznań");
    db.addPrw(3, "Kowal Sp. z o.o.", "123-45-67-890", "", 13, "Gniezno");

    // The query is run inside the callback and the ids are added in row order. They pile up over
    // several searches, so the caller empties the list before each one.
    struct Collect : swm::FrameQueryBuilderEvent {
        std::vector<int> ids;
        void search(const mng::Query& q) override
        {
            mng::QueryDB run;
            run.setQuery(q, nullptr);
            run.open();
            for (data::DataSet& rows = run.dataSet(); !rows.Eof(); rows.Next())
                ids.push_back(rows.FieldByName("ID_OSOBY").AsInteger());
        }
    };
    auto* handler = new Collect;
    frame->setEventHandler(handler, true);
    struct Case {
        int kind;
        const char* field;
        const char* text;
        std::vector<int> ids;
    };
    // The ids are in name order: "Kowal Sp. z o.o." (3), "Kowalska" (2), "Kowalski" (1). Kind 0
    // leaves out the company. The NIP "1234" finds person 1 by "1234%" and person 3 by "123-4%".
    // The text with quotes is bound as a value, so it matches no name instead of every row.
    const Case cases[] = {
        {0, "edNazwa", "kowal", {2, 1}},
        {0, "edPesel", "80010112345", {1}},
        {3, "edNazwa", "kowal", {3, 2, 1}},
        {3, "edNip", "123-456-78-90", {3, 1}},
        {3, "edNip", "1234", {3, 1}},
        {1, "edNazwa", "kowal", {3}},
        {3, "edMiejsc", "gniezno", {3, 1}},
        {3, "edNazwa", "x' or ''='", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        setKind(c.kind);
        ed(c.field).SetText(c.text);
        handler->ids.clear();
        // The click calls the handler before it returns, so the ids can be compared at once.
        frame->bbSeekClick(nullptr);
        EXPECT_EQ(handler->ids, c.ids);
        // The next case may fill another field, and a text left here would narrow its result.
        ed(c.field).Clear();
    }
}

}  // namespace
