// Operator storage and system parameters on a real embedded database.
#include "UserTestSupport.h"

#include <fstream>
#include <sstream>

#include "core/CodePage.h"
#include "core/DateTime.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/user/AccountChecks.h"
#include "manager/user/SystemParams.h"
#include "manager/user/UserLoader.h"
#include "manager/user/UserRules.h"
#include "manager/user/UserSaver.h"

using namespace mng;

// Rows go in through UserDb, and the classes under test then work on the application connection
// that its constructor opened in ManagerDB. Values read back with text() or scalar() come through
// a separate attachment, so those checks also prove that the work was committed. Tests that look
// into the error log call Manager's init first, let UserDb go at the end of an inner block, call
// done() and only then open the log. Static switches and services that a test sets are put back at
// its end, because they outlive it.
TEST(UserStorage, OwnAndGroupRightsAreReadOnceEach) {
    UserDb db;
    db.addUser(10, "Operator1", sha1Base64("tajne"));
    db.grant(10, 512, "VMREJ");
    db.grant(10, 1, "ADM");
    db.grant(10, -4, "X");
    db.exec("insert into OP_OPERGRUP values (10, 7)");
    // Group 7 repeats the operator's own right 512 VMREJ, which makes a duplicate to be merged.
    // Group 8 has no row in OP_OPERGRUP for operator 10, so its right must stay out.
    db.exec("insert into OP_GRFUN values (7, 512, 'VMREJ')");
    db.exec("insert into OP_GRFUN values (7, 512, 'VMSLW')");
    db.exec("insert into OP_GRFUN values (8, 512, 'OBCA')");

    User u = UserLoader(db.connection()).readUser(10);
    ASSERT_TRUE(u.isValid());
    EXPECT_EQ(u.getName(), "Operator1");
    EXPECT_EQ(u.getDescription(), "Opis Operator1");
    EXPECT_EQ(u.getStatus(), 'A');
    EXPECT_TRUE(u.hasRight(512, "VMREJ"));
    EXPECT_TRUE(u.hasRight(512, "VMSLW"));   // through the group
    EXPECT_TRUE(u.hasRight(1, "ADM"));
    EXPECT_FALSE(u.hasRight(512, "ADM"));    // the same code of another system
    EXPECT_FALSE(u.hasRight(512, "OBCA"));   // a group the operator is not in
    EXPECT_TRUE(u.hasRight(0, "X"));         // a negative system is the undefined one
    // Counted in the list itself, as hasRight would be true for a doubled entry too.
    int vmrej = 0;
    for (const auto& r : u.getRights().items()) vmrej += r.second == "VMREJ";
    EXPECT_EQ(vmrej, 1);
    EXPECT_FALSE(UserLoader(db.connection()).readUser(99).isValid());
    EXPECT_FALSE(UserLoader(db.connection()).readUser(kUndefinedUserID).isValid());
}

// The transfer tool's operators carry SID from their row as stored, blanks and all; the
// other programs and a table without the column leave it empty.
TEST(UserStorage, TheOperatorsSidIsReadWhereAsked) {
    UserDb db;
    db.addUser(10, "Operator1", "x");
    // The switch is static. The destructor turns it off even when an exception leaves the body, so
    // later tests read operators without SID.
    struct ReadSid {
        ~ReadSid() { User::setReadSid(false); }
    } restore;
    User::setReadSid(true);
    EXPECT_EQ(UserLoader(db.connection()).readUser(10).getSid(), "");   // no column yet
    // The column appears while the application connection stays open, so its absence at the read
    // above must not be remembered.
    db.exec("alter table OP_OPER add SID varchar(60)");
    db.exec("update OP_OPER set SID = '  S-1-5-21-1004  ' where KOD_OPER = 10");
    EXPECT_EQ(UserLoader(db.connection()).readUser(10).getSid(), "  S-1-5-21-1004  ");
    // Starts as false, so a list without operator 10 fails the check as well.
    bool listed = false;
    for (const User& u : UserLoader(db.connection()).readUsers(false, false))
        if (u.getID() == 10) listed = u.getSid() == "  S-1-5-21-1004  ";
    EXPECT_TRUE(listed);
    // The column is still there and filled: the switch alone decides now.
    User::setReadSid(false);
    EXPECT_EQ(UserLoader(db.connection()).readUser(10).getSid(), "");
}

TEST(UserStorage, ActiveOperatorsInNameOrder) {
    UserDb db;
    db.addUser(10, "ZENON", "x", "A");
    db.addUser(11, "ADAM", "x", "T");
    db.addUser(12, "BOLEK", "x", "B");
    db.addUser(13, "CEZARY", "x", "a");
    // A and T count as active; B and the lower-case a do not. ZENON has the lower number and was
    // inserted first, so ADAM in front shows that the name decides the order.
    Users active = UserLoader(db.connection()).readUsers(true, false);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].getName(), "ADAM");
    // The row holds T, but a loaded operator reports A.
    EXPECT_EQ(active[0].getStatus(), 'A');
    EXPECT_EQ(active[1].getName(), "ZENON");
    // Rows of all statuses, the administrator of the installation script included.
    EXPECT_EQ(UserLoader(db.connection()).readUsers(false, false).size(), 5u);
}

TEST(UserStorage, LoginNameIgnoresCaseAndBlanksAndPlainPasswordIsUpgradedOnce) {
    UserDb db;
    db.addUser(10, "Operator1", sha1Base64("tajne"));
    db.addUser(11, "Stary", "haslo1");
    UserLoader loader(db.connection());

    // Blanks are cut from both the name and the password, but only the name ignores case: "Tajne"
    // below is refused.
    EXPECT_EQ(loader.findUserByLogin("  operator1 ", " tajne "), 10);
    EXPECT_EQ(loader.findUserByLogin("OPERATOR1", "Tajne"), kUndefinedUserID);

    // HASLO of this row is the plain text "haslo1". A successful login replaces it with the
    // digest.
    User old = loader.loginUser("stary", "haslo1");
    ASSERT_TRUE(old.isValid());
    EXPECT_EQ(db.text("select HASLO from OP_OPER where KOD_OPER=11"), sha1Base64("haslo1"));
    // SHA-1 gives 20 bytes, and Base64 turns each started group of 3 into 4 characters: 7 groups,
    // 28 characters.
    EXPECT_EQ(db.text("select HASLO from OP_OPER where KOD_OPER=11").size(), 28u);
    EXPECT_EQ(loader.findUserByLogin("stary", "haslo1"), 11);  // now through the digest
}

TEST(UserStorage, TheStoredDigestTypedAsPasswordDoesNotLogIn) {
    UserDb db;
    const std::string digest = sha1Base64("tajne");
    db.addUser(10, "OPERATOR1", digest);
    UserLoader loader(db.connection());
    // A row with a plain password does log in, so the lookup has to tell the two kinds of stored
    // text apart. A bare comparison would find this text equal to HASLO.
    EXPECT_EQ(loader.findUserByLogin("operator1", digest), kUndefinedUserID);
    // The login without a dialog digests what it is given as well.
    EXPECT_FALSE(loader.readUserByLogin(User("operator1", digest)).isValid());
    EXPECT_TRUE(loader.readUserByLogin(User("operator1", "tajne")).isValid());
    // Neither the refusals nor the good login rewrote the row. An upgrade applied by mistake would
    // have stored a digest of the digest.
    EXPECT_EQ(db.text("select HASLO from OP_OPER where KOD_OPER=10"), digest);
}

TEST(UserStorage, ChangePasswordStoresTheDigestAndTheDate) {
    UserDb db;
    db.addUser(10, "OPERATOR1", "stare");
    const core::TDateTime changed = UserSaver(db.connection()).changePassword(10, "Nowe#1");
    EXPECT_EQ(changed, core::Date());
    EXPECT_EQ(db.text("select HASLO from OP_OPER where KOD_OPER=10"), sha1Base64("Nowe#1"));
    // addUser left DATA_ZMH as NULL, so the date can only come from changePassword.
    EXPECT_EQ(db.scalar("select DATA_ZMH from OP_OPER where KOD_OPER=10").toDateTime(), core::Date());
    try {
        // No row has the number 77. A change that reaches no row must end in an exception, not
        // pass as done.
        UserSaver(db.connection()).changePassword(77, "x");
        FAIL() << "no error for an unknown operator";
    } catch (const VKEDefault& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas próby zmiany hasła operatora");
        EXPECT_EQ(e.getDetails(), "W bazie danych nie ma operatora o identyfikatorze 77");
    }
}

TEST(SystemParamsDb, DefaultsWithoutARowAndValuesFromTheRow) {
    UserDb db;
    SystemParams none(db.connection());
    EXPECT_EQ(none.getPasswordValidity(), -1);
    EXPECT_EQ(none.getPasswordMinLength(), 0);
    EXPECT_FALSE(none.blockUserAccount());
    // The value for no service is -1 because 0 is an id that a row can carry, as the second half
    // shows.
    EXPECT_EQ(none.getLoginWS().getId(), -1);
    db.setParams("<systemParams passwordValidity=\"30\" blockUserAccount=\"T\"><loginWS id=\"0\" url=\"u\"/></systemParams>");
    SystemParams p(db.connection());
    EXPECT_EQ(p.getPasswordValidity(), 30);
    EXPECT_TRUE(p.blockUserAccount());
    EXPECT_EQ(p.getLoginWS().getId(), 0);
}

TEST(SystemParamsDb, AReadingErrorIsWrittenToTheErrorLog) {
    const auto folder = userTestFolder("params_error");
    const std::string log = (folder / "errors_log.xml").string();
    Manager::getInstance().init(512, 1, log);
    {
        UserDb db;
        // One bad number costs only its own attribute: the validity keeps its default -1, while
        // blockUserAccount from the same element is still taken.
        db.setParams("<systemParams passwordValidity=\"trzydzieści\" blockUserAccount=\"T\"/>");
        SystemParams p(db.connection());
        EXPECT_TRUE(p.isReadable());
        EXPECT_EQ(p.getPasswordValidity(), -1);
        EXPECT_TRUE(p.blockUserAccount());
        // A row that cannot be read at all: unreadable, and logged too.
        db.setParams("<systemParams blockUserAccount=\"T\"");
        EXPECT_FALSE(SystemParams(db.connection()).isReadable());
        // Well-formed XML, but with another root element, which counts as unreadable too.
        db.setParams("<inne/>");
        EXPECT_FALSE(SystemParams(db.connection()).isReadable());
    }
    Manager::getInstance().done();
    std::ifstream in(log, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("passwordValidity"), std::string::npos) << text.str();
    // The log holds Windows-1250 bytes, so the Polish text is converted before the search. The
    // attribute name above is plain ASCII and needs no conversion.
    EXPECT_NE(text.str().find(core::toCp1250("Element główny parametrów nie jest elementem systemParams")), std::string::npos);
}

TEST(UserStorage, TheConnectionManagersLoginWithoutDialogRefusesTheStoredDigest) {
    UserDb db;
    const std::string digest = sha1Base64("tajne");
    db.addUser(10, "OPERATOR1", digest);
    // The manager comes from ManagerDB, which UserDb initialises and shuts down, so it is used
    // only while db lives.
    ConnectionMan& man = *ManagerDB::instance().getConnectionMan();
    EXPECT_FALSE(man.login(User("operator1", digest)));
    EXPECT_TRUE(man.login(User("operator1", " tajne ")));
    // The User passed in carried just a name and a password. The number shows that the manager
    // keeps the operator found in the database.
    EXPECT_EQ(man.getUser().getID(), 10);
}

// Both login roads share the lookup: an empty password never matches, not even an empty
// stored one, and the stored digest typed as the password does not either.
TEST(UserStorage, BothLoginRoadsRefuseAnEmptyPassword) {
    UserDb db;
    db.addUser(10, "PUSTY", "");
    ConnectionMan& man = *ManagerDB::instance().getConnectionMan();
    // Two blanks are cut to an empty text, which would equal this row's empty HASLO if the lookup
    // did not refuse it.
    for (const char* typed : {"", "  "}) {
        EXPECT_FALSE(UserLoader(db.connection()).loginUser("pusty", typed).isValid()) << typed;
        EXPECT_FALSE(man.login(User("pusty", typed))) << typed;
    }
}

// The login without a dialog applies the dialog's account checks.
TEST(UserStorage, TheLoginWithoutDialogAppliesTheAccountChecks) {
    const auto folder = userTestFolder("account_checks");
    const std::string log = (folder / "errors_log.xml").string();
    Manager::getInstance().init(512, 1, log);
    installUserServices();
    {
        UserDb db;
        // All four operators share one correct password, so a refusal below comes from the account
        // checks and not from the lookup.
        const std::string digest = sha1Base64("tajne");
        db.addUser(10, "AKTYWNY", digest);
        db.addUser(11, "ZABLOKOWANY", digest, "B");
        db.addUser(12, "ZAWIESZONY", digest, "N");
        // The date brings its own quotes, because addUser puts this argument into the SQL as it
        // stands to allow NULL.
        db.addUser(13, "STARY", digest, "A", "'2020-01-01'");
        db.setParams("<systemParams passwordValidity=\"30\" blockAccWhenPasswNotChanged=\"T\"/>");
        ConnectionMan& man = *ManagerDB::instance().getConnectionMan();
        const struct {
            const char* name;
            bool in;
        } cases[] = {{"aktywny", true}, {"zablokowany", false}, {"zawieszony", false}, {"stary", false}};
        for (const auto& c : cases) {
            // Otherwise the success of "aktywny" could still show in isUserLogged for the names
            // refused after it.
            man.setConnectionInfo(man.getConnectionInfo());  // forgets the operator
            EXPECT_EQ(man.login(User(c.name, "tajne")), c.in) << c.name;
            EXPECT_EQ(man.isUserLogged(), c.in) << c.name;
        }
        // Without the lock rule an expired password is only offered a change in the dialog.
        db.setParams("<systemParams passwordValidity=\"30\"/>");
        EXPECT_TRUE(man.login(User("stary", "tajne")));
        // Parameters that cannot be read refuse everybody.
        db.setParams("<systemParams");
        man.setConnectionInfo(man.getConnectionInfo());
        // The same login succeeded in the loop above, so only the broken parameters can refuse it.
        EXPECT_FALSE(man.login(User("aktywny", "tajne")));
        // Even an empty User gets this message: the parameters are judged whoever the operator is.
        EXPECT_EQ(accountRefusal(db.connection(), User(), "tajne"), SystemParams::unreadableMessage());
    }
    // The services are static, so they are emptied here to keep the account checks out of later
    // tests.
    ConnectionMan::setUserServices({});
    Manager::getInstance().done();
    std::ifstream in(log, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A refused login returns just false; its reason goes to the log. The three texts belong to
    // status B, status N and the expired password.
    EXPECT_NE(text.str().find(core::toCp1250("Konto użytkownika jest zablokowane")), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(core::toCp1250("Konto użytkownika jest zawieszone")), std::string::npos);
    EXPECT_NE(text.str().find(core::toCp1250("Minął okres ważności hasła")), std::string::npos);
}
