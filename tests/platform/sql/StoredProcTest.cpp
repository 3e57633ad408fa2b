/*
 * Calls stored procedures in two ways: through sql::StoredProc, which reads the declared
 * parameters and returns outputs by name, and through a plain SELECT for a procedure that yields
 * rows. The fixture creates both procedures anew for each test, so generator values start from 1
 * again. Within a test the order is start, prepare, set inputs, execute, read outputs.
 */
#include "TestDatabase.h"

#include "sql/EIBInterBaseError.h"
#include "sql/Statement.h"
#include "sql/StoredProc.h"
#include "sql/Transaction.h"

#include <gtest/gtest.h>

namespace {

class StoredProcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The procedure bodies contain semicolons, so SET TERM makes ^ the end of a statement
        // while they are created and then puts the semicolon back.
        t.runSql(R"(
CREATE EXCEPTION E_KOD 'Błąd: zła kwota';
CREATE GENERATOR GEN_OSOBY;
SET TERM ^ ;
CREATE PROCEDURE NM_SP_MN_GEN_ID (ID_SYSTEMU INTEGER, KWOTA NUMERIC(15,2), NAZWA VARCHAR(20))
RETURNS (ID_OSOBY INTEGER, WARTOSC NUMERIC(15,2), OPIS VARCHAR(40), KODBLEDU INTEGER)
AS
BEGIN
  IF (KWOTA < 0) THEN EXCEPTION E_KOD;
  ID_OSOBY = GEN_ID(GEN_OSOBY, 1);
  WARTOSC = KWOTA * 2;
  OPIS = NAZWA || ' – ' || COALESCE(ID_SYSTEMU, -1);
  KODBLEDU = 0;
END ^
CREATE PROCEDURE OB_DATA (N INTEGER) RETURNS (I INTEGER, TXT VARCHAR(10))
AS
BEGIN
  I = 0;
  WHILE (I < N) DO
  BEGIN
    I = I + 1;
    TXT = 'wiersz ' || I;
    SUSPEND;
  END
END ^
SET TERM ; ^
)");
    }
    TestDatabase t;
};

TEST_F(StoredProcTest, ReadsDeclaredParametersAndReturnsOutputsByName)
{
    sql::Transaction tr(t.db());
    tr.start();
    sql::StoredProc sp(t.db(), tr);
    sp.prepare("nm_sp_mn_gen_id");
    EXPECT_EQ(sp.procedureName(), "NM_SP_MN_GEN_ID");
    std::vector<std::string> names;
    for (const sql::ProcedureParam& p : sp.declaredParams())
        names.push_back((p.output ? "out:" : "in:") + p.name);
    // Inputs come first, then outputs, both in the order of the declaration.
    EXPECT_EQ(names, (std::vector<std::string>{"in:ID_SYSTEMU", "in:KWOTA", "in:NAZWA", "out:ID_OSOBY", "out:WARTOSC",
                                               "out:OPIS", "out:KODBLEDU"}));
    const sql::FieldType types[] = {sql::FieldType::Integer, sql::FieldType::Numeric, sql::FieldType::VarChar};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sp.declaredParams()[static_cast<std::size_t>(i)].type, types[i]) << i;
    EXPECT_EQ(sp.declaredParams()[1].scale, -2);
    EXPECT_TRUE(sp.hasInput("Id_Systemu"));
    EXPECT_FALSE(sp.hasInput("ROK"));  // optional inputs are set only when declared
    EXPECT_TRUE(sp.hasOutput("kodbledu"));
    EXPECT_TRUE(sp.hasParam("WARTOSC"));

    sp.setParam("KWOTA", core::Variant(core::Currency::fromRaw(12345000)));
    sp.setParam("nazwa", core::Variant("Łódź"));
    sp.execute();  // ID_SYSTEMU not set: NULL
    EXPECT_EQ(sp.output("ID_OSOBY").toInt(), 1);
    // KWOTA went in as 1234.50 and the procedure doubles it: raw 24690000 is 2469.00.
    EXPECT_EQ(sp.output("wartosc").toCurrency(), core::Currency::fromRaw(24690000));
    // The -1 comes from COALESCE in the procedure, which shows that the input left unset arrived
    // as NULL and not as 0.
    EXPECT_EQ(sp.output("OPIS").toString(), "Łódź – -1");
    EXPECT_FALSE(sp.isNull("KODBLEDU"));

    sp.setParam("ID_SYSTEMU", core::Variant(512));  // the others keep their values
    sp.execute();
    // The second run draws the next generator value, so the outputs were read anew and not kept
    // from the first run.
    EXPECT_EQ(sp.output("ID_OSOBY").toInt(), 2);
    EXPECT_EQ(sp.output("OPIS").toString(), "Łódź – 512");

    EXPECT_THROW(sp.setParam("ROK", core::Variant(2024)), sql::EIBClientError);
    EXPECT_THROW(sp.output("NOWYNUMER"), sql::EIBClientError);
    tr.commit();
}

TEST_F(StoredProcTest, ProcedureExceptionCarriesItsPolishMessage)
{
    sql::Transaction tr(t.db());
    tr.start();
    sql::StoredProc sp(t.db(), tr);
    sp.prepare("NM_SP_MN_GEN_ID");
    // A negative KWOTA makes the procedure raise E_KOD before it draws a number or sets an output.
    sp.setParam("KWOTA", core::Variant(-1));
    try {
        sp.execute();
        FAIL();
    } catch (const sql::EIBInterBaseError& e) {
        EXPECT_EQ(e.iscCode(), 335544517);  // exception raised by a procedure
        EXPECT_NE(e.message().find("Błąd: zła kwota"), std::string::npos) << e.message();
    }
}

TEST_F(StoredProcTest, UnknownProcedureRaises)
{
    sql::Transaction tr(t.db());
    sql::StoredProc sp(t.db(), tr);
    EXPECT_THROW(sp.prepare("NO_SUCH_PROC"), sql::EIBClientError);
    EXPECT_THROW(sp.prepare("OB_DATA; DROP TABLE X"), sql::EIBClientError);
    EXPECT_THROW(sp.execute(), sql::EIBClientError);
}

TEST_F(StoredProcTest, SelectableProcedureInFrom)
{
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    // Here :N stands outside a procedure body and is an ordinary parameter. Each SUSPEND in
    // OB_DATA gives one row, so 3 yields three rows, which the query turns round.
    st.prepare("SELECT I, TXT FROM OB_DATA(:N) ORDER BY I DESC");
    st.setParam("N", core::Variant(3));
    st.open();
    std::vector<std::string> rows;
    while (st.fetch())
        rows.push_back(st.value("TXT").toString());
    EXPECT_EQ(rows, (std::vector<std::string>{"wiersz 3", "wiersz 2", "wiersz 1"}));
}

}  // namespace
