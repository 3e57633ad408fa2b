// The data-access facades: typed parameters, fields by name, display-only columns, the
// reader over a query and over a stream, the Oracle form of selects from procedures.
#include <gtest/gtest.h>

#include "LedgerDb.h"
#include "data/DataSet.h"
#include "data/Params.h"
#include "konta/DAReader.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"

namespace {

// Row 15 has every column filled. Row 16 has a null PELNANAZWA and is inserted without ODSETKI_OD.
// This destructor runs before the one of LedgerDb, so zwolnij is called while the base fixture
// still exists.
class Fasady : public LedgerDb {
protected:
    Fasady() {
        exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ODSETKI_OD) values (15, 'POD', 'Podatek', 8.70)");
        exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) values (16, 'ROL', NULL)");
    }
    ~Fasady() override { hvda::FieldTypeMng::zwolnij(); }
};

TEST_F(Fasady, ParametersTakeTheServersTypesUnlessDeclared) {
    const hvda::FieldTypeMng& t = hvda::FieldTypeMng::instance();
    for (auto typ : {data::FieldType::ftInteger, data::FieldType::ftString, data::FieldType::ftDate})
        EXPECT_NE(t.typeFor(typ), data::FieldType::ftUnknown);
    // Boolean is the one type asked about here without a mapping; ftUnknown is the answer for
    // that, not an exception.
    EXPECT_EQ(t.typeFor(data::FieldType::ftBoolean), data::FieldType::ftUnknown);

    data::Param tekstowy("A");
    tekstowy.SetDataType(data::FieldType::ftString);
    hvda::ParamFacade(tekstowy).setInteger(5);
    // Writing an integer replaces the declared ftString, whereas the text written below leaves
    // ftInteger in place and reads back as the number 17.
    EXPECT_EQ(tekstowy.DataType(), t.typeFor(data::FieldType::ftInteger));
    data::Param calkowity("B");
    calkowity.SetDataType(data::FieldType::ftInteger);
    hvda::ParamFacade(calkowity).setString("17");
    EXPECT_EQ(calkowity.DataType(), data::FieldType::ftInteger);
    EXPECT_EQ(hvda::ParamFacade(calkowity).asInteger(), 17);

    try {
        hvda::ParamFacade().setInteger(1);
        ADD_FAILURE();
    } catch (const core::Exception& e) {
        EXPECT_EQ(e.message(), "NULLOWY m_Param w ParamFacade");
    }
}

TEST_F(Fasady, ReaderOverAQueryAndOverAStreamWithDisplayOnlyColumns) {
    for (int rodzaj : {0, 1}) {
        hvda::DAReader r(rodzaj);
        // The query below does not select this column, so its text can come only from the handler.
        r.addField("OPIS_EKRANU", [](data::Field&, std::string& text, bool) { text = "z programu"; });
        mng::Query q("VK_ZOBOW", "ID_ZOBOW, NAZWA, PELNANAZWA, ODSETKI_OD", false);
        q.setWhere(new mng::ComparePredicate("ID_ZOBOW", ":OD", mng::ComparePredicate::Ge));
        q.addWhere(new mng::ComparePredicate("ID_ZOBOW", ":DO", mng::ComparePredicate::Le));
        q.setOrderBy("ID_ZOBOW");
        r.setQuery(q);
        hvda::ParamFacade& od = r.param("OD");
        od.setInteger(15);
        // This call matters beyond the check: it moves the shared facade to DO. The next
        // setInteger(16) therefore sets the upper bound although the variable is called od;
        // without it, 16 would replace the 15 in OD.
        EXPECT_EQ(&od, &r.param("DO"));  // one facade, re-pointed
        od.setInteger(16);
        r.open();
        ASSERT_FALSE(r.eof()) << rodzaj;
        EXPECT_EQ(r.field("ID_ZOBOW").asInteger(), 15);
        // Raw currency counts ten-thousandths, so 8.70 is 87000.
        EXPECT_EQ(r.field("ODSETKI_OD").asCurrency(), core::Currency::fromRaw(87000)) << rodzaj;
        EXPECT_EQ(r.field("OPIS_EKRANU").field().DisplayText(), "z programu");
        r.next();
        // The second row is 16: its null name reads as an empty text and as 0, and the text 'ROL'
        // also reads as 0 instead of throwing.
        EXPECT_EQ(r.field("PELNANAZWA").asString(), "");
        EXPECT_EQ(r.field("PELNANAZWA").asInteger(), 0);
        EXPECT_EQ(r.field("NAZWA").asInteger(), 0);
        EXPECT_THROW(r.field("BRAK").asString(), core::Exception);
        r.close();
    }
}

TEST(QueryConvTest, OracleFormOfProcedureSelectsAndAddedColumns) {
    hvda::QueryConv c;
    struct P {
        const char* from;
        bool proc, oracle;
        const char* wynik;
    };
    // The select is wrapped only when both flags are set, and CAST appears only when there is a
    // parameter list to cut the type name from. The expected texts are exact, down to the doubled
    // spaces.
    for (const P& p : {P{"PROC(:A)", true, true, "TABLE( CAST( PROC(:A) AS TYPE_PROC ) )"},
                       P{"X", true, true, "TABLE( X  )"},
                       P{"PROC (:A, :B)", true, true, "TABLE( CAST( PROC (:A, :B) AS TYPE_PROC  ) )"},
                       P{"PROC(:A)", false, true, "PROC(:A)"},
                       P{" PROC(:A) ", true, false, "PROC(:A)"}}) {
        mng::Query q(p.from, "", p.proc);
        c.adaptFrom(q, p.oracle);
        EXPECT_EQ(q.getFrom(), p.wynik) << p.from;
    }
    hvda::FieldsFacade pola;
    mng::Query q("T", "", false);
    c.addColumns(q, pola);
    EXPECT_EQ(q.getColumns(), "*");
    pola.set(hvda::FieldFacade("B", nullptr));
    pola.set(hvda::FieldFacade("A", nullptr));
    // B was set first, yet A leads. The two trailing spaces are gone once addColumns has joined
    // the text to the star.
    EXPECT_EQ(pola.columnsText(), "'A' AS A, 'B' AS B  ");
    c.addColumns(q, pola);
    EXPECT_EQ(q.getColumns(), "*, 'A' AS A, 'B' AS B");
}

}  // namespace
