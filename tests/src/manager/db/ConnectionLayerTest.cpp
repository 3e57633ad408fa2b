// Connection handle, library factories, the dbExpress-kind setters and the
// InterBase-Express-kind connection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "DbFixture.h"
#include "manager/config/Parameters.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/DbErrors.h"
#include "manager/db/LinkSettings.h"
#include "manager/db/ParamList.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/dbx/ConnectionDB_DBX.h"
#include "manager/db/dbx/ConnectionSetter.h"
#include "manager/db/dbx/SQLConnection.h"
#include "manager/db/dbx/TransactionDB_DBX.h"
#include "manager/db/ibx/ConnectionDB_IBX.h"
#include "manager/db/ibx/IBDatabase.h"

using namespace mng;

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test has to come first: with a shorter string the unsigned subtraction would wrap
    // round and compare() would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A complete link apart from the server kind, so a test can change one field and know what caused
// the difference. The password is not empty, which matters for the login prompt.
LinkSettings settings(int kind) {
    LinkSettings s;
    s.kind = kind;
    s.alias = "/data/baza.fdb";
    s.user = "SYSDBA";
    s.password = "tajne";
    return s;
}

// Runs `f` in a fresh temporary working directory and comes back.
template <class F>
void inTempDir(F f) {
    const char* base = std::getenv("VELMORA_TEST_TMP");
    // Process id and random number keep apart the directories of test programs running side by
    // side.
    auto dir = std::filesystem::path(base ? base : "/tmp") / ("cwd_" + std::to_string(::getpid()) + "_" +
                                                               std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    auto old = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it has to be put back on both ways
    // out. The code under test writes ConnectionParams.ini to a relative path, which is why it
    // must be moved at all.
    std::filesystem::current_path(dir);
    try {
        f(dir);
    } catch (...) {
        std::filesystem::current_path(old);
        // Rethrown so that the test still fails after the directory has been restored.
        throw;
    }
    std::filesystem::current_path(old);
}

std::string readFile(const std::filesystem::path& p) {
    // A file that cannot be opened yields an empty string. Checks that a text is absent would then
    // pass, so callers also look for a text that must be present.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(ConnectionFactories, CreatesEachRegisteredKindAndRejectsOthers) {
    EXPECT_EQ(ConnectionDB::create(1)->libType(), 1);
    EXPECT_EQ(ConnectionDB::create(2)->libType(), 2);
    // Covers both sides of the registered numbers 1 and 2. Kinds 3 and 4 are valid as database
    // servers, but the number here selects the library.
    for (int kind : {0, 3, 4, 99}) {
        try {
            ConnectionDB::create(kind);
            FAIL() << kind;
        } catch (const VKEConnectionType& e) {
            EXPECT_TRUE(endsWith(e.getMessage(), "(LibType: " + std::to_string(kind) + ")")) << e.getMessage();
            EXPECT_EQ(e.className(), "VKEConnectionType");
        }
    }
}

TEST(ConnectionFactories, FirstRegistrationOfAKindWins) {
    // Static because a member function of a local class cannot use an automatic variable of the
    // enclosing function.
    static int destroyed = 0;
    struct Other : ConnectionFactory {
        ~Other() override { ++destroyed; }
        std::unique_ptr<ConnectionDB> create() override { return nullptr; }
        std::unique_ptr<ConnectionDB> adopt(NativeConnection) override { return nullptr; }
    };
    auto* before = ConnectionFactories::instance().factory(1);
    ConnectionFactories::instance().registerFactory(1, std::make_unique<Other>());
    // The refused factory is destroyed within the call, not kept beside the first one. Had it been
    // accepted, create(1) below would return null and later tests in the process would suffer too.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ConnectionFactories::instance().factory(1), before);
    EXPECT_EQ(ConnectionDB::create(1)->libType(), 1);
}

TEST(ConnectionFactories, AdoptOnlyTakesItsOwnLibrarysComponent) {
    SQLConnection dbx;
    IBDatabase ibx;
    auto& reg = ConnectionFactories::instance();
    // One of the two pointers is set in each value, and a factory looks at the one for its own
    // library.
    NativeConnection a;
    a.dbx = &dbx;
    NativeConnection b;
    b.ibx = &ibx;
    // A foreign component is answered with null instead of an exception, so a caller can try one
    // factory after another.
    EXPECT_EQ(reg.factory(1)->adopt(b), nullptr);
    EXPECT_EQ(reg.factory(2)->adopt(a), nullptr);
    EXPECT_NE(reg.factory(1)->adopt(a), nullptr);
    EXPECT_NE(reg.factory(2)->adopt(b), nullptr);
}

TEST(ConnectionDB, SetListParamReplacesOrAppends) {
    ParamList l;
    l.add("user_name=x");
    l.add("lc_ctype=NONE");
    // The key is found without regard to case and its value replaced, so the list still has two
    // lines.
    ConnectionDB::setListParam(l, "LC_CTYPE", "WIN1250");
    ASSERT_EQ(l.count(), 2u);
    EXPECT_EQ(l.value("lc_ctype"), "WIN1250");
    ConnectionDB::setListParam(l, "sql_role_name", "R");
    // Lines count from 0, so an unknown key was appended as the third.
    EXPECT_EQ(l.line(2), "sql_role_name=R");
}

TEST(ConnectionDB, MisuseOfTheConnectionRaises) {
    for (int lib : {1, 2}) {
        auto c = ConnectionDB::create(lib);
        try {
            // A null data set is reported as an unknown one, with NULL in the message in place of
            // a class name, by both libraries alike.
            c->setConnectionFor(nullptr);
            FAIL();
        } catch (const VKEUnknownDataSet& e) {
            EXPECT_TRUE(endsWith(e.getMessage(), "NULL)")) << e.getMessage();
        }
    }
    auto dbx = ConnectionDB::create(1);
    // A null transaction object raises a different exception from the null data set.
    EXPECT_THROW(dbx->createTransaction(nullptr), VKEConnectionDB);
    auto ibx = ConnectionDB::create(2);
    EXPECT_THROW(ibx->createTransaction(nullptr), VKEConnectionDB);
}

// --- dbExpress-kind setters ------------------------------------------------------------

TEST(ConnectionSetter, DriverSettingsPerServerKind) {
    // Expected driver settings for a server kind. Kinds 1 and 3 share one set, and kind 4 differs
    // from them in connection, driver and library name.
    struct Case {
        int kind;
        const char* connection;
        const char* driver;
        const char* library;
        const char* func;
        const char* vendor;
    } cases[] = {
        {1, "__FB_AUTO__", "Firebird", "dbxfb.dll", "getSQLDriverINTERBASE", "gds32.dll"},
        {3, "__FB_AUTO__", "Firebird", "dbxfb.dll", "getSQLDriverINTERBASE", "gds32.dll"},
        {4, "__IB_AUTO__", "Interbase", "dbxint.dll", "getSQLDriverINTERBASE", "gds32.dll"},
        {2, "__ORA_AUTO__", "Oracle", "dbxora.dll", "getSQLDriverORACLE", "oci.dll"},
    };
    for (const auto& c : cases) {
        SQLConnection conn;
        ConnectionSetter s(settings(c.kind));
        // The defaults are written first and apply() lays the link's values over them. In the
        // other order the empty "Database=" and "User_Name=" defaults could wipe out what the link
        // supplied.
        s.writeDefaultParams(conn);
        s.apply(conn);
        EXPECT_EQ(conn.ConnectionName, c.connection);
        EXPECT_EQ(conn.DriverName, c.driver);
        EXPECT_EQ(conn.LibraryName, c.library);
        EXPECT_EQ(conn.GetDriverFunc, c.func);
        EXPECT_EQ(conn.VendorLib, c.vendor);
        EXPECT_EQ(conn.Params.value("DriverName"), c.driver);
        EXPECT_EQ(conn.Params.value("Database"), "/data/baza.fdb");
        EXPECT_EQ(conn.Params.value("User_Name"), "SYSDBA");
    }
    LinkSettings own = settings(3);
    // Library names given by the link take precedence over those built in for the kind. No
    // defaults are needed for that, so apply() is called alone.
    own.libraryName = "mylib.so";
    own.vendorLib = "fbclient.so";
    SQLConnection conn;
    ConnectionSetter(own).apply(conn);
    EXPECT_EQ(conn.LibraryName, "mylib.so");
    EXPECT_EQ(conn.VendorLib, "fbclient.so");
}

TEST(ConnectionSetter, UnknownServerKindRaises) {
    for (int kind : {0, 5}) {
        try {
            // The constructor already raises, so an unknown kind is stopped before a component is
            // touched.
            ConnectionSetter s(settings(kind));
            FAIL();
        } catch (const VKEUnknownDB& e) {
            EXPECT_EQ(e.getMessage(),
                      "Próba ustawienia parametrów połączeniowych do bazy nieznanego rodzaju (DbKind: " +
                          std::to_string(kind) + ")");
        }
    }
}

TEST(ConnectionSetter, DefaultParameterLists) {
    SQLConnection fb;
    ConnectionSetter(settings(3)).writeDefaultParams(fb);
    std::vector<std::string> expected = {"DriverName=Firebird", "Database=", "RoleName=RoleName", "User_Name=",
                                         "Password=", "ServerCharSet=WIN1250", "SQLDialect=1", "BlobSize=-1",
                                         "CommitRetain=False", "WaitOnLocks=True", "LocaleCode=0000",
                                         "IsolationLevel=ReadCommited", "Trim Char=False"};
    // The whole list is compared, so order and spelling count as well as the values.
    EXPECT_EQ(fb.Params.lines(), expected);
    SQLConnection ora;
    ConnectionSetter(settings(2)).writeDefaultParams(ora);
    // Spot checks by position, counted from 0; a line added to the Oracle list would shift them.
    EXPECT_EQ(ora.Params.line(1), "DataBase=");
    EXPECT_EQ(ora.Params.line(8), "IsolationLevel=ReadCommitted");
    EXPECT_EQ(ora.Params.line(12), "Decimal Separator=,");
}

TEST(ConnectionSetter, PrecedenceOfValues) {
    // Runs defaults and link settings in their usual order on a new component and returns a copy
    // of the resulting list. The link is taken by value, so the callers can go on changing theirs.
    auto applied = [](LinkSettings link) {
        SQLConnection c;
        ConnectionSetter s(link);
        s.writeDefaultParams(c);
        s.apply(c);
        return c.Params;
    };
    // Defaults when the link says nothing.
    ParamList p = applied(settings(3));
    EXPECT_EQ(p.value("SQLDialect"), "1");
    EXPECT_EQ(p.value("ServerCharSet"), "WIN1250");
    // The link's dialect and character set win over everything.
    LinkSettings l = settings(3);
    l.dialect = "3";
    l.serverCharSet = "UTF8";
    // Even a forced parameter loses here: the link asks for dialect 3, the parameter for 1, and 3
    // stays.
    l.params.push_back({"SQLDialect", "1", true, 0});
    p = applied(l);
    EXPECT_EQ(p.value("SQLDialect"), "3");
    EXPECT_EQ(p.value("ServerCharSet"), "UTF8");
    // A parameter without force only fills an empty key; with force it replaces.
    l = settings(3);
    // The default list already holds a non-empty RoleName, so the unforced "ADMIN" has no gap to
    // fill.
    l.params.push_back({"RoleName", "ADMIN", false, 0});
    EXPECT_EQ(applied(l).value("RoleName"), "RoleName");
    l.params.back().force = true;
    EXPECT_EQ(applied(l).value("RoleName"), "ADMIN");
    // A forced parameter beats the link's own user.
    l = settings(3);
    // The user is ranked the other way round from the dialect: "SYSDBA" from the link gives way to
    // the forced value.
    l.params.push_back({"User_Name", "INNY", true, 0});
    EXPECT_EQ(applied(l).value("User_Name"), "INNY");
    // Parameters of the other library are not written; those for every library are.
    l = settings(3);
    // The last field is the library number: 2 means the other library, so BlobSize keeps its
    // default of -1 despite the force flag, while 0 applies to both.
    l.params.push_back({"BlobSize", "100", true, 2});
    l.params.push_back({"WaitOnLocks", "False", true, 0});
    p = applied(l);
    EXPECT_EQ(p.value("BlobSize"), "-1");
    EXPECT_EQ(p.value("WaitOnLocks"), "False");
}

TEST(ConnectionSetter, EmptyPasswordSwitchesLoginPromptOn) {
    SQLConnection c;
    // Set to false first, so that a true afterwards must come from apply(). The second component
    // starts the same way and stays false because its link has a password.
    c.LoginPrompt = false;
    LinkSettings l = settings(3);
    l.password.clear();
    ConnectionSetter(l).apply(c);
    EXPECT_TRUE(c.LoginPrompt);
    SQLConnection d;
    d.LoginPrompt = false;
    ConnectionSetter(settings(3)).apply(d);
    EXPECT_FALSE(d.LoginPrompt);
}

TEST(ConnectionDB_DBX, OpensTheEmbeddedDatabaseAndNamesItsComponent) {
    DbFixture fx;
    ConnectionDB_DBX c;
    // The name is compared by its prefix alone, as what follows it can differ between components.
    EXPECT_EQ(c.component().Name.rfind("mng_connection_dbx", 0), 0u);
    EXPECT_FALSE(c.component().LoginPrompt);
    c.open(fx.link());
    EXPECT_TRUE(c.isConnected());
    EXPECT_EQ(c.component().Params.value("ServerCharSet"), "WIN1250");
    // A Firebird link gives each caller a TransactionDB_MLT, in contrast to the Oracle link tested
    // further down.
    EXPECT_NE(dynamic_cast<TransactionDB_MLT*>(c.newTransaction().get()), nullptr);
    c.close();
    EXPECT_FALSE(c.isConnected());
}

TEST(ConnectionDB_DBX, OpeningAnAdoptedComponentKeepsItsParameters) {
    DbFixture fx;
    SQLConnection own;
    // A value that differs from the default of -1, so rewriting the default list on opening would
    // show.
    own.Params.add("BlobSize=500");
    auto c = ConnectionFactories::instance().factory(1)->adopt(NativeConnection{&own, nullptr});
    c->open(fx.link());
    EXPECT_EQ(own.Params.value("BlobSize"), "500");
    EXPECT_TRUE(c->isConnected());
    // Destroying the handle must neither close nor delete the component, which lives on the stack
    // here.
    c.reset();
    EXPECT_TRUE(own.connected());  // the handle did not own the component
}

TEST(ConnectionDB_DBX, OracleLinkUsesTheSharedTransactionAndFailsClearly) {
    ConnectionDB_DBX c;
    ConnectionInfo ora;
    ora.setKind(2);
    ora.setAlias("orcl");
    ora.setUser("u");
    ora.setPassword("p");
    try {
        // Opening is expected to fail with a message that names Oracle, so the user can tell which
        // kind of link was at fault.
        c.open(ora);
        FAIL();
    } catch (const core::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Oracle"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(c.isConnected());
    // Even after the failed open the handle answers with the transaction class for Oracle,
    // TransactionDB_SGL.
    EXPECT_NE(dynamic_cast<TransactionDB_SGL*>(c.newTransaction().get()), nullptr);
}

TEST(ConnectionDB_DBX, SaveParametersWritesTheListWithThePasswordMasked) {
    DbFixture fx;
    inTempDir([&](const std::filesystem::path& dir) {
        ConnectionInfo l = fx.link();
        // The value "yes" does not switch the writing on, while "TRUE" in the second link does, so
        // the value is compared with "true" without regard to case.
        l.getParameters().add(Parameter("saveParameters", "yes", "", false, ""));
        ConnectionDB_DBX a;
        a.open(l);
        EXPECT_FALSE(std::filesystem::exists(dir / "ConnectionParams.ini"));
        ConnectionInfo t = fx.link();
        t.getParameters().add(Parameter("saveParameters", "TRUE", "", false, ""));
        ConnectionDB_DBX b;
        b.open(t);
        std::string text = readFile(dir / "ConnectionParams.ini");
        // Proves that the file was really written; without it the search for the password would
        // also succeed on an empty text.
        EXPECT_NE(text.find("Database=" + fx.testDb().path()), std::string::npos);
        EXPECT_EQ(text.find("masterkey"), std::string::npos) << text;
        EXPECT_NE(text.find("Password=*****"), std::string::npos) << text;
        // The component itself keeps the real password.
        EXPECT_EQ(b.component().Params.value("Password"), "masterkey");
    });
}

// Every entry whose name names a password is masked, in the lists of both library kinds.
TEST(ConnectionParamsIni, BothKindsMaskEveryPasswordNamedEntry) {
    DbFixture fx;
    // Builds a link with two extra secrets under names that hint at a password in Polish and in
    // English. They are forced and tied to no library, so they reach the parameter lists of both
    // kinds.
    auto link = [&] {
        ConnectionInfo l = fx.link();
        l.getParameters().add(Parameter("saveParameters", "true", "", false, ""));
        l.getParameters().add(Parameter("RoleHaslo", "sekret1", "", true, ""));
        l.getParameters().add(Parameter("ProxyPassword", "sekret2", "", true, ""));
        return l;
    };
    // Looks at both sides: the secrets must be gone and the masked lines must be there, so an
    // absent file cannot pass.
    auto check = [&](const std::filesystem::path& dir) {
        std::string text = readFile(dir / "ConnectionParams.ini");
        for (const char* secret : {"masterkey", "sekret1", "sekret2"})
            EXPECT_EQ(text.find(secret), std::string::npos) << text;
        for (const char* masked : {"Password=*****", "RoleHaslo=*****", "ProxyPassword=*****"})
            EXPECT_NE(text.find(masked), std::string::npos) << text;
    };
    inTempDir([&](const std::filesystem::path& dir) {
        ConnectionDB_DBX c;
        try {
            c.open(link());
        } catch (...) {  // the list is written before the connection is tried
        }
        check(dir);
    });
    inTempDir([&](const std::filesystem::path& dir) {
        ConnectionDB_IBX c;
        try {
            // A failed open is ignored here too, since the test concerns the file and not the
            // connection.
            c.open(link());
        } catch (...) {
        }
        check(dir);
        // Masking is done for the file alone; the component needs the real password to log in.
        EXPECT_EQ(c.component().Params.value("Password"), "masterkey");
    });
}

// --- InterBase-Express-kind connection ---------------------------------------------------

TEST(ConnectionDB_IBX, ComponentsAreNamedAndStartWithWin1250AndDialect1) {
    ConnectionDB_IBX a;
    ConnectionDB_IBX b;
    const std::string na = a.component().Name, nb = b.component().Name;
    ASSERT_EQ(na.rfind("mng_connection_ibx", 0), 0u);
    // The prefix is 18 characters long and a running number follows it. Just the difference
    // between the two is checked, because earlier tests may have used up numbers already.
    EXPECT_EQ(std::stoi(nb.substr(18)), std::stoi(na.substr(18)) + 1);
    // The default transaction carries the same number as its connection, so the two can be matched
    // by name.
    EXPECT_EQ(a.defaultTransaction()->Name, "mng_connection_trans_ibx" + na.substr(18));
    EXPECT_EQ(a.component().Params.value("lc_ctype"), "WIN1250");
    EXPECT_EQ(a.component().SQLDialect, 1);
    EXPECT_FALSE(a.component().LoginPrompt);
}

TEST(ConnectionDB_IBX, LinkAndParametersAreLaidOverTheDefaults) {
    // Opens a copy of the link with a path that does not exist and ignores the error. The settings
    // are written to the component before the connection is tried, so they can be inspected
    // without a server.
    auto opened = [](ConnectionInfo l) {
        auto c = std::make_unique<ConnectionDB_IBX>();
        l.setAlias("/nonexistent/folder/none.fdb");
        try {
            c->open(l);
        } catch (...) {
        }
        return c;
    };
    ConnectionInfo l;
    l.setKind(3);
    l.setUser("SYSDBA");
    l.setPassword("pw");
    // The link names no character set yet, so the default remains. The same link is built up step
    // by step below, and later checks depend on what was set earlier.
    EXPECT_EQ(opened(l)->component().Params.value("lc_ctype"), "WIN1250");
    l.setServerCharSet("UTF8");
    EXPECT_EQ(opened(l)->component().Params.value("lc_ctype"), "UTF8");
    l.setDialect("3");
    EXPECT_EQ(opened(l)->component().SQLDialect, 3);
    // "4" is a number but not an accepted dialect and "x" is no number; both fall back to 1
    // instead of raising an error.
    for (const char* bad : {"4", "x"}) {
        l.setDialect(bad);
        EXPECT_EQ(opened(l)->component().SQLDialect, 1) << bad;
    }
    // Unforced, so it does not displace the UTF8 that the link has set.
    l.getParameters().add(Parameter("lc_ctype", "NONE", "", false, "IBExpress"));
    EXPECT_EQ(opened(l)->component().Params.value("lc_ctype"), "UTF8");
    l.getParameters().clear();
    // With force the parameter beats the link's own character set. For the dbExpress kind the
    // order is the opposite, as there the link's character set wins. The list is cleared first so
    // that the previous entry has no part in the result.
    l.getParameters().add(Parameter("lc_ctype", "NONE", "", true, "IBExpress"));
    EXPECT_EQ(opened(l)->component().Params.value("lc_ctype"), "NONE");
    l.getParameters().clear();
    // Forced but meant for the other library, so it is passed over and UTF8 returns.
    l.getParameters().add(Parameter("lc_ctype", "NONE", "", true, "dbExpress"));
    EXPECT_EQ(opened(l)->component().Params.value("lc_ctype"), "UTF8");
    l.setPassword("");
    // As in the dbExpress kind, an empty password makes the component ask for a login.
    EXPECT_TRUE(opened(l)->component().LoginPrompt);
}

TEST(ConnectionDB_IBX, OpensTheEmbeddedDatabase) {
    DbFixture fx;
    ConnectionDB_IBX c;
    c.open(fx.link());
    EXPECT_TRUE(c.isConnected());
    c.close();
    EXPECT_FALSE(c.isConnected());
    // The same database under server kind 2 is refused, as this library does not serve Oracle.
    ConnectionInfo ora = fx.link(2);
    EXPECT_THROW(c.open(ora), core::Exception);
}

TEST(ConnectionDB_IBX, AdoptedComponentsAreLeftToTheirOwner) {
    DbFixture fx;
    IBDatabase db;
    IBTransaction tr;
    // Database and transaction are tied together by hand, since the adopting handle is expected to
    // use the transaction it finds on the database and not to create one.
    db.DefaultTransaction = &tr;
    tr.DefaultDatabase = &db;
    {
        auto c = ConnectionFactories::instance().factory(2)->adopt(NativeConnection{nullptr, &db});
        auto* ibx = dynamic_cast<ConnectionDB_IBX*>(c.get());
        ASSERT_NE(ibx, nullptr);
        EXPECT_EQ(ibx->defaultTransaction(), &tr);
        // The connection is opened through the handle, which goes out of scope just after. The
        // database must still be connected then, although the handle was the one that opened it.
        c->open(fx.link());
    }
    EXPECT_TRUE(db.connected());
    // Closed by its owner while the transaction it points to still exists, because locals are
    // destroyed in reverse order and the transaction goes first.
    db.close();
}
