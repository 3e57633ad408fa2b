// The connection manager: the VK_FIELDS probe, the administration row, observers, the
// connection log, login, and the Manager's database operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "DbFixture.h"
#include "data/Field.h"
#include "core/Exception.h"
#include "data/Params.h"
#include "manager/db/ConnectionObserver.h"
#include "manager/db/ConnectionObserverLog.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "manager/db/User.h"
#include "manager/db/UserReader.h"
#include "manager/db/BaseConfig.h"

using namespace mng;
using data::FieldType;

namespace {

// Appends "tag:event" to a vector held by reference, so one vector shared by several recorders
// shows the order between observers as well as the order of events. The vector must outlive the
// manager, because onDestroyed is still written while the manager is being destroyed; the tests
// declare the log before the ConnectionMan for that reason.
struct Recorder : ConnectionObserver {
    explicit Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void beforeConnect(ConnectionMan&) override { log_.push_back(tag_ + ":beforeConnect"); }
    void afterConnect(ConnectionMan&) override { log_.push_back(tag_ + ":afterConnect"); }
    void beforeDisconnect(ConnectionMan&) override { log_.push_back(tag_ + ":beforeDisconnect"); }
    void afterDisconnect(ConnectionMan&) override { log_.push_back(tag_ + ":afterDisconnect"); }
    void beforeLogin(ConnectionMan&) override { log_.push_back(tag_ + ":beforeLogin"); }
    void afterLogin(ConnectionMan&, bool changed) override {
        log_.push_back(tag_ + ":afterLogin:" + (changed ? "1" : "0"));
    }
    void onDestroyed(ConnectionMan&) override { log_.push_back(tag_ + ":onDestroyed"); }
    std::vector<std::string>& log_;
    std::string tag_;
};

// Stores the digest rather than the password itself, and sets STATUS to 'A', since login looks at
// both. Call it before the login under test.
void setAdminPassword(DbFixture& fx, const std::string& password) {
    fx.exec("update OP_OPER set STATUS='A', HASLO='" + sha1Base64(password) + "' where KOD_OPER=1");
}

}  // namespace

using ConnectionManTest = LibTest;
// The values 1 and 2 are the library kinds that start() hands to ManagerDB::init. The fixture is a
// member of the test object, so each run gets a new database and nothing carries over from one
// kind to the other.
INSTANTIATE_TEST_SUITE_P(Libs, ConnectionManTest, ::testing::Values(1, 2));

TEST_P(ConnectionManTest, FirstConnectCreatesTheProbeTableAndReadsTypes) {
    // The returned reference belongs to the ManagerDB singleton. The fixture's destructor calls
    // done() until the use count is zero, so the test must not release the manager itself.
    ConnectionMan& m = start();
    EXPECT_EQ(fx.count("rdb$relations", "rdb$relation_name='VK_FIELDS'"), 1);
    EXPECT_FALSE(m.probePending());
    EXPECT_EQ(m.fieldType(fkInteger), FieldType::ftInteger);
    EXPECT_EQ(m.fieldType(fkSmallint), FieldType::ftSmallint);
    EXPECT_EQ(m.fieldType(fkString), FieldType::ftString);
    EXPECT_EQ(m.fieldType(fkMemo), FieldType::ftMemo);
    EXPECT_EQ(m.fieldType(fkBlob), FieldType::ftBlob);
    EXPECT_EQ(m.fieldType(fkNone), FieldType::ftUnknown);
    EXPECT_EQ(m.fieldType(fkDateTime), m.fieldType(fkTimeStamp));
    EXPECT_EQ(m.fieldType(fkFixedChar), FieldType::ftString);
    // The two kinds report the same columns with different types: a DATE column is ftTimeStamp
    // under kind 1 and ftDateTime under kind 2. The numeric type is pinned for kind 1 alone.
    if (GetParam() == 1) {
        EXPECT_EQ(m.fieldType(fkDate), FieldType::ftTimeStamp);
        EXPECT_EQ(m.fieldType(fkNumeric), FieldType::ftFMTBcd);
    } else {
        EXPECT_EQ(m.fieldType(fkDate), FieldType::ftDateTime);
    }
    EXPECT_FALSE(m.getServerVersion().empty());
    // A second connect on the same link does not probe again.
    m.disconnect();
    // Dropping the table makes a second probe visible: if connect() probed again it would create
    // VK_FIELDS anew and the count below would be 1 instead of 0. The drop is done while the
    // application connection is closed.
    fx.exec("drop table VK_FIELDS");
    m.connect();
    EXPECT_EQ(fx.count("rdb$relations", "rdb$relation_name='VK_FIELDS'"), 0);
}

TEST_P(ConnectionManTest, ProbeAddsMissingColumns) {
    // Nine of the ten columns are present and FLD_BLOB is left out, so the probe has to add one: 9
    // + 1 = 10. The table must exist before start(), because the probe runs during the first
    // connect.
    fx.exec("create table VK_FIELDS(FLD_INTEGER INTEGER, FLD_SMALLINT SMALLINT, FLD_DATE DATE, FLD_TIMESTAMP "
            "TIMESTAMP, FLD_NUMERIC_SMALL NUMERIC(4,0), FLD_NUMERIC NUMERIC(15,2), FLD_FIXEDCHAR CHAR(1), "
            "FLD_STRING VARCHAR(10), FLD_MEMO BLOB SUB_TYPE 1)");
    start();
    EXPECT_EQ(fx.count("rdb$relation_fields", "rdb$relation_name='VK_FIELDS'"), 10);
    EXPECT_EQ(fx.count("rdb$relation_fields", "rdb$relation_name='VK_FIELDS' and rdb$field_name='FLD_BLOB'"), 1);
}

TEST_P(ConnectionManTest, ProbeAddsBothBlobColumns) {
    // Here eight columns exist and both FLD_MEMO and FLD_BLOB are missing, so 8 + 2 = 10. The type
    // check on fkMemo then shows that a column just added is also read for its type in the same
    // connect.
    fx.exec("create table VK_FIELDS(FLD_INTEGER INTEGER, FLD_SMALLINT SMALLINT, FLD_DATE DATE, FLD_TIMESTAMP "
            "TIMESTAMP, FLD_NUMERIC_SMALL NUMERIC(4,0), FLD_NUMERIC NUMERIC(15,2), FLD_FIXEDCHAR CHAR(1), "
            "FLD_STRING VARCHAR(10))");
    ConnectionMan& m = start();
    EXPECT_EQ(fx.count("rdb$relation_fields", "rdb$relation_name='VK_FIELDS'"), 10);
    EXPECT_EQ(m.fieldType(fkMemo), FieldType::ftMemo);
}

TEST_P(ConnectionManTest, AdministrationRowIsInsertedOnceAndNeverChanged) {
    // The schema already brings the row, so it is removed first to make connect() insert it.
    fx.exec("delete from VK_REJESTR where ID_SYSTEMU=1");
    start();
    EXPECT_EQ(fx.scalar("select NAZWA from VK_REJESTR where ID_SYSTEMU=1").toString(), "ADMIN");
    EXPECT_EQ(fx.scalar("select DBVERSION from VK_REJESTR where ID_SYSTEMU=1").toString(), "070319");
    // The changed name tells an untouched row from a rewritten one. After the reconnect a second
    // insert would give a count of 2, and an update would put "ADMIN" back.
    fx.exec("update VK_REJESTR set NAZWA='INNA' where ID_SYSTEMU=1");
    auto& m = ManagerDB::instance();
    m.disconnect();
    m.connect();
    EXPECT_EQ(fx.count("VK_REJESTR", "ID_SYSTEMU=1"), 1);
    EXPECT_EQ(fx.scalar("select NAZWA from VK_REJESTR where ID_SYSTEMU=1").toString(), "INNA");
}

TEST_P(ConnectionManTest, ObserversAreToldInOrder) {
    std::vector<std::string> log;
    {
        // A manager of its own instead of the ManagerDB one, so that the end of the block destroys
        // it and the closing notifications are in the log before it is compared.
        ConnectionMan m(GetParam());
        auto* a = new Recorder(log, "a");
        m.addObserver(a);
        m.addObserver(new Recorder(log, "b"));
        // Adding the same pointer again must be ignored. If it were kept twice, the count would be
        // 3 and "a" would appear twice for each event.
        m.addObserver(a);
        EXPECT_EQ(m.observerCount(), 2u);
        // This recorder is on the stack and was not added, so removing it must leave the list as
        // it is. Its tag "x" must not turn up in the expected log.
        Recorder stray(log, "x");
        m.removeObserver(&stray);
        EXPECT_EQ(m.observerCount(), 2u);
        m.connectTo(fx.link());
        // An equal link on an open connection reconnects without probing again.
        m.setConnectionInfo(fx.link());
        EXPECT_FALSE(m.isUserLogged());
    }
    // Eighteen entries: four from connectTo, eight from setConnectionInfo, which disconnects and
    // connects again, four from the disconnect made when the manager is destroyed while still
    // open, and two onDestroyed. Within each event the observers are called in the order they were
    // added.
    std::vector<std::string> expected = {
        "a:beforeConnect", "b:beforeConnect", "a:afterConnect", "b:afterConnect",
        "a:beforeDisconnect", "b:beforeDisconnect", "a:afterDisconnect", "b:afterDisconnect",
        "a:beforeConnect", "b:beforeConnect", "a:afterConnect", "b:afterConnect",
        "a:beforeDisconnect", "b:beforeDisconnect", "a:afterDisconnect", "b:afterDisconnect",
        "a:onDestroyed", "b:onDestroyed"};
    EXPECT_EQ(log, expected);
}

TEST_P(ConnectionManTest, OpenFailurePropagatesAndObserversGetNoAfterConnect) {
    std::vector<std::string> log;
    ConnectionMan m(GetParam());
    m.addObserver(new Recorder(log, "a"));
    ConnectionInfo bad = fx.link();
    bad.setAlias("/nonexistent/folder/none.fdb");
    // On a closed manager this stores the link without opening it, so the exception comes from
    // connect() below, inside EXPECT_THROW.
    m.setConnectionInfo(bad);
    EXPECT_THROW(m.connect(), core::Exception);
    EXPECT_FALSE(m.isConnected());
    // Compared while the manager is still alive, so onDestroyed is not in the log yet.
    EXPECT_EQ(log, std::vector<std::string>{"a:beforeConnect"});
}

TEST_P(ConnectionManTest, LoginReadsTheOperatorWithRightsAndTellsObservers) {
    setAdminPassword(fx, "Haslo1");
    // Rights come through groups: the first row gives group 5 the right VMREJ in system 512, the
    // second puts operator 1 into group 5. Both must be there before the login that reads them.
    fx.exec("insert into OP_GRFUN values(5, 512, 'VMREJ')");
    fx.exec("insert into OP_OPERGRUP values(1, 5)");
    ConnectionMan& m = start();
    EXPECT_FALSE(m.login(User("admin", "zle")));
    EXPECT_FALSE(m.isUserLogged());
    // The name is matched without its surrounding spaces and without regard to case: " admin "
    // finds the operator stored as "ADMIN".
    EXPECT_TRUE(m.login(User(" admin ", "Haslo1")));
    User u = m.getUser();
    EXPECT_EQ(u.getID(), 1);
    EXPECT_EQ(u.getName(), "ADMIN");
    EXPECT_TRUE(m.hasRight(SysID(1), "ADM"));
    EXPECT_TRUE(m.hasRight(SysID(512), "VMREJ"));
    // A right holds for one system: ADM in system 1 says nothing about system 8.
    EXPECT_FALSE(m.hasRight(SysID(8), "ADM"));
    // The config object is given no operator; it finds the one logged in through the manager,
    // hence code 1.
    BaseConfig cfg(SysID(8));
    EXPECT_EQ(cfg.getOperatorCode(), 1);
    // A plain stored password is accepted once and replaced by its digest.
    fx.exec("insert into OP_OPER(KOD_OPER,NAZWA,HASLO,STATUS) values(2,'JAN','plain','A')");
    EXPECT_TRUE(m.login(User("jan", "plain")));
    EXPECT_EQ(fx.scalar("select HASLO from OP_OPER where KOD_OPER=2").toString(), sha1Base64("plain"));
    // Without the operators' module a locked account still stays out.
    fx.exec("update OP_OPER set STATUS='B' where KOD_OPER=2");
    // The password is still the right one, so the refusal can come from STATUS='B' alone.
    EXPECT_FALSE(m.login(User("jan", "plain")));
    EXPECT_EQ(m.getUser().getID(), 2);  // a refused login keeps the operator logged in before
}

TEST_P(ConnectionManTest, ConnectionLogWritesItsRows) {
    setAdminPassword(fx, "Haslo1");
    auto& m = ManagerDB::instance();
    m.init(GetParam());
    // Logging is switched on before connect(), because the connect itself already writes a row.
    // Enabling it twice for the same system keeps one observer and raises its use count to 2.
    m.enableLog(SysID(512));
    m.enableLog(SysID(512));
    ConnectionMan& man = *m.getConnectionMan();
    // An ASSERT, because the next line dereferences observer(0).
    ASSERT_EQ(man.observerCount(), 1u);
    EXPECT_EQ(dynamic_cast<ConnectionObserverLog*>(man.observer(0))->getUseCount(), 2);
    m.setConnectionInfo(fx.link());
    m.connect();
    // Row 11 is written on connect, when nobody has logged in, so the operator is null. The system
    // passed to enableLog ends up in ID_DANYCH, while ID_SYSTEMU is 1.
    EXPECT_EQ(fx.count("LZ_LOG", "KOD_OPERACJI=11 and KOD_OPERATORA is null and ID_SYSTEMU=1 and ID_DANYCH=512"), 1);
    EXPECT_TRUE(m.login(User("ADMIN", "Haslo1")));
    EXPECT_EQ(fx.count("LZ_LOG", "KOD_OPERACJI=13 and KOD_OPERATORA=1"), 1);
    const std::string opis = fx.scalar("select OPIS from LZ_LOG where KOD_OPERACJI=13").toString();
    // The computer name is taken from the same helper the observer offers, so the expected text
    // fits whatever machine runs the test.
    EXPECT_EQ(opis, "Aplikacja: 'Velmora', Komputer: '" + ConnectionObserverLog::computerName() + "'");
    m.disconnect();
    // Disconnecting with an operator logged in writes 14 and then ends that login, which is why
    // the next connect and disconnect add another 12 but no further 14. The counts can be read
    // after the disconnect because the fixture has its own attachment.
    EXPECT_EQ(fx.count("LZ_LOG", "KOD_OPERACJI=14 and KOD_OPERATORA=1"), 1);
    EXPECT_EQ(fx.count("LZ_LOG", "KOD_OPERACJI=12"), 1);
    // Without a login only 11 and then 12; a missing table does not stop the disconnect.
    m.connect();
    EXPECT_EQ(fx.count("LZ_LOG", "KOD_OPERACJI=14"), 1);
    m.disconnect();
    EXPECT_EQ(fx.count("LZ_LOG", "KOD_OPERACJI=14"), 1);
    EXPECT_EQ(fx.count("LZ_LOG", "KOD_OPERACJI=12"), 2);
    fx.exec("drop table LZ_LOG");
    // With the table gone, the row for this connect cannot be written either, and connect() must
    // still succeed.
    m.connect();
    EXPECT_NO_THROW(m.disconnect());
    EXPECT_FALSE(m.isConnected());
}

TEST_P(ConnectionManTest, ParamTypeIsSetOnlyOnUnboundParameters) {
    ConnectionMan& m = start();
    data::Param p("X");
    m.setParamType(fkInteger, &p);
    EXPECT_EQ(p.DataType(), FieldType::ftInteger);
    data::Param b("Y");
    // Setting a value already gives the parameter a type, and setParamType must not replace it:
    // ftString stays although fkInteger is asked for.
    b.SetAsString("z");
    m.setParamType(fkInteger, &b);
    EXPECT_EQ(b.DataType(), FieldType::ftString);
}

TEST_P(ConnectionManTest, ManagerDatabaseOperations) {
    auto& m = ManagerDB::instance();
    m.init(GetParam());
    m.setConnectionInfo(fx.link());
    Query q("VK_REJESTR", "", false);
    // Before connect() the operations answer with -1, an empty text or false instead of throwing.
    // An empty version is also what a system without a register row gets once connected, as system
    // 4 shows below.
    EXPECT_EQ(m.getRecordCount(q), -1);
    EXPECT_EQ(m.getDBVersion(SysID(512)), "");
    EXPECT_FALSE(m.setDBVersion(SysID(512), "000002"));
    m.connect();
    // The version is the file name of the last schema script without folder and extension.
    EXPECT_EQ(m.getDBVersion(SysID(512)), std::filesystem::path(schemaScripts().back()).stem().string());
    EXPECT_EQ(m.getDBVersion(SysID(4)), "");
    EXPECT_FALSE(m.setDBVersion(SysID(0), "000002"));
    // The apostrophe shows that the version travels as data and comes back unchanged, without
    // breaking the statement.
    EXPECT_TRUE(m.setDBVersion(SysID(512), "00'02"));
    EXPECT_EQ(m.getDBVersion(SysID(512)), "00'02");
    EXPECT_EQ(m.getRecordCount(q), 3);
    q.addWhere(new ComparePredicate("ID_SYSTEMU", ":ID", ComparePredicate::Gt));
    // The parameter comes into being with the predicate text ":ID", so it can be set only after
    // addWhere. Of the three rows, those with an ID above 1 remain, which makes 2.
    q.paramByName("ID").SetAsInteger(1);
    EXPECT_EQ(m.getRecordCount(q), 2);
    // A system without its register row gets one, or its scripts would run at every start.
    EXPECT_TRUE(m.setDBVersion(SysID(4), "000003"));
    EXPECT_EQ(m.getDBVersion(SysID(4)), "000003");
    EXPECT_EQ(fx.scalar("select NAZWA from VK_REJESTR where ID_SYSTEMU = 4").toString(), SysID(4).getCode());
    EXPECT_FALSE(m.setDBVersion(SysID(512), "00000000001"));  // longer than the column: nothing changed
    // init and done are counted.
    m.init(GetParam());
    // The count goes from 2 to 1 here, so the connection stays open. The next done() brings it to
    // 0 and drops the connection manager, and the one after that must not take the count below
    // zero.
    m.done();
    EXPECT_TRUE(m.isConnected());
    m.done();
    EXPECT_EQ(m.getConnectionMan(), nullptr);
    m.done();
    EXPECT_EQ(m.useCount(), 0);
}
