// The identifier inputs of the lease, perpetual-usufruct and water-billing systems over a
// real database: the identifier forms each accepts, the steps over its ids, the messages,
// and the searches a name starts; the empty water-billing preview.
#include "../SwmSysDb.h"

#include "swm/DisplayMakers.h"
#include "swm/forms/IdentInputerMakers.h"
#include "swm/forms/TSWMFrmIdentInputerAQ.h"
#include "swm/forms/TSWMFrmIdentInputerLE.h"
#include "swm/forms/TSWMFrmIdentInputerPU.h"
#include "swm/forms/TSWMSelectKontoDlg.h"
#include "swm/pu/PuIntf.h"
#include "swm/InterfacesMan.h"
#include "swm/Wymiar.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"

namespace {

using swm::KontoID;

// The database is built once for the whole suite, while the manager is set on it anew for each
// test. A test that changed rows would therefore change what later tests see.
class SysIdent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db_ = std::make_unique<TestDatabase>();
        buildSchema(*db_);
        const auto exec = swmfix::execOn(*db_);
        swmfix::addPersons(exec);
        swmfix::createRegisters(exec);
        swmfix::createLe(exec, true);
        swmfix::createPu(exec, true);
        swmfix::createAq(exec);
        // Person 35 is tied to one account in each system: 8 in 18, 18 in 19 and 40 in 20. A
        // search for that name thus ends in a single account. The contract and premises numbers in
        // the link rows are what the slash forms with a letter look up.
        for (const char* s : {
                 "insert into LE_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NIER_ULICA, ARCHIWUM) values (18, 3, 'Polna', 'N')",
                 "insert into LE_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NIER_ULICA, ARCHIWUM) values (18, 8, 'Polna', 'N')",
                 "insert into LE_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NIER_ULICA, ARCHIWUM) values (18, 100005, 'Polna', 'N')",
                 "insert into LE_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values "
                 "(18, 8, 35, 36, 'T', 'N')",
                 "insert into LE_DOS_UMO_LINK (ID_UMOWY, ID_KONTA_W) values (31200034, 3)",
                 "insert into LE_DOS_UMO_LINK (ID_UMOWY, ID_KONTA_W) values (21200034, 8)",
                 "insert into PU_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ARCHIWUM) values (19, 17, 'N')",
                 "insert into PU_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ARCHIWUM) values (19, 18, 'N')",
                 "insert into PU_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ARCHIWUM) values (19, 1200345, 'N')",
                 "insert into PU_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values "
                 "(19, 18, 35, 36, 'T', 'N')",
                 "insert into PU_DOS_UMO_LINK (ID_SYSTEMU, ID_KONTA_W, ID_UMOWY) values (19, 17, 11200345)",
                 "insert into PU_LOKALE_KNT (ID_SYSTEMU, ID_KONTA_W, LOK_IDENT) values (19, 18, 10012005)",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (20, 40, 'A')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (20, 42, 'A')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (8, 50, 'A')",
                 "insert into AQ_KARTOTEKA (ID_SYSTEMU, ID_KARTY, ADRES) values (20, 40, 'Wąska 7')",
                 "insert into AQ_PLATNIK (ID_SYSTEMU, ID_KARTY, ID_OSOBY, ID_ADRESU, LP) values (20, 40, 35, 36, 1)",
             })
            exec(s);
    }
    static void TearDownTestSuite() { db_.reset(); }
    void SetUp() override { on_ = std::make_unique<swmfix::ManagerOn>(*db_); }
    // The static seeker outlives a single test, so it is dealt with here, while the manager is
    // still in place; on_ goes after it.
    void TearDown() override {
        swm::SeekerDosId::zwolnij();
        on_.reset();
    }

    // The typed text resolved; the messages shown on the way are answered and collected.
    static int resolve(swm::TSWMFrmIdentInputer& in, const std::string& text, std::string* message = nullptr) {
        // A new hook for each call, so Shown() holds only the messages of this text. mrOk answers
        // each window; without an answer the modal call would have nobody to close it.
        ui::ModalHook hook;
        hook.AnswerResult(ui::mrOk);
        in.identEdit()->SetCaption(text);
        const KontoID k = in.findKontoID();
        // Only the first message is kept, and an empty string stands for none.
        if (message) *message = hook.Shown().empty() ? "" : hook.Shown()[0].text;
        // The system must be right even when no account was found, since the caller gets just the
        // number.
        EXPECT_EQ(k.getSysID(), in.getSysID());
        return k.getElementID();
    }

    // Static because SetUpTestSuite is static and runs before any test object exists.
    static std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<swmfix::ManagerOn> on_;
};
std::unique_ptr<TestDatabase> SysIdent::db_;

const char* const kInvalid = "Wprowadzona wartość nie jest poprawnym identyfikatorem konta wymiarowego";
const char* const kNotFound = "Nie zostało znalezione żadne konto o podanym identyfikatorze";

// One typed text with the account number and message it must give. An id of -1 with an empty
// message is a failure that is not reported to the user.
struct IdentCase {
    const char* text;
    int id;
    const char* message;
};

TEST_F(SysIdent, LeaseIdentifierForms) {
    ui::Form f(nullptr);
    auto* in = new swm::TSWMFrmIdentInputerLE(&f);
    // The slash form is first * 100000 + second, so "1/5" is 1 * 100000 + 5 = 100005. With a
    // letter it names a contract: "12/34" gives 1200034, "r" puts a 3 in front (31200034, account
    // 3) and "M" a 2 (21200034, account 8). "12/34n" is well formed but has no contract, so it
    // gets the not-found message, while "1/x" gets the invalid one.
    const IdentCase cases[] = {
        {"1/5", 100005, ""},      {" 100005 ", 100005, ""}, {"12/34r", 3, ""},  {"12/34M", 8, ""},
        {"12/34n", -1, kNotFound}, {"7", -1, kNotFound},    {"1/x", -1, kInvalid}, {"1/2/3", -1, kInvalid},
        {"12x", -1, kInvalid},
        // A name that ends in "m" is still a name: the person search finds Zięba's one lease.
        {"Zięba", 8, ""},
    };
    for (const IdentCase& c : cases) {
        std::string msg;
        EXPECT_EQ(resolve(*in, c.text, &msg), c.id) << c.text;
        EXPECT_EQ(msg, c.message) << c.text;
    }
    in->identEdit()->SetCaption("1/5");
    // No hook is active here, so the text has to be one that resolves without a message.
    EXPECT_EQ(in->getKontoID().getElementID(), 100005);
    // The accounts in order are 3, 8 and 100005. A step past either end gives -1 and does not wrap
    // round.
    EXPECT_EQ(in->firstKontoID().getElementID(), 3);
    EXPECT_EQ(in->lastKontoID().getElementID(), 100005);
    EXPECT_EQ(in->nextKontoID(KontoID(mng::SysID(18), 3)).getElementID(), 8);
    EXPECT_EQ(in->priorKontoID(KontoID(mng::SysID(18), 3)).getElementID(), -1);
    EXPECT_EQ(in->nextKontoID(KontoID(mng::SysID(18), 100005)).getElementID(), -1);
}

TEST_F(SysIdent, UsufructIdentifierForms) {
    ui::Form f(nullptr);
    auto* in = new swm::TSWMFrmIdentInputerPU(&f);
    // Without a letter "12/345" is the account 12 * 100000 + 345 = 1200345. With "d" it is a
    // contract, 11200345, linked to 17. With "U" the second part takes three digits, so "12/5U" is
    // 10012005, the premises of account 18. "12/6u" has no such row and gives -1 with no message,
    // unlike an unknown account number.
    const IdentCase cases[] = {
        {"  17 ", 17, ""},    {"12/345", 1200345, ""}, {"12/345d", 17, ""}, {"12/5U", 18, ""},
        {"12/6u", -1, ""},    {"99", -1, kNotFound},   {"12/x", -1, kInvalid}, {"1a", -1, kInvalid},
        {"Zięba", 18, ""},
    };
    for (const IdentCase& c : cases) {
        std::string msg;
        EXPECT_EQ(resolve(*in, c.text, &msg), c.id) << c.text;
        EXPECT_EQ(msg, c.message) << c.text;
    }
    EXPECT_EQ(in->firstKontoID().getElementID(), 17);
    // 1200345 is the highest account of system 19, so there is no next one.
    EXPECT_EQ(in->nextKontoID(KontoID(mng::SysID(19), 1200345)).getElementID(), -1);
}

// Account 50 is in the same ledger table but under system 8, so it must be reported as not found.
// This guards the limit to system 20.
TEST_F(SysIdent, WaterStepsOverTheLedgersRowsOfSystem20) {
    ui::Form f(nullptr);
    auto* in = new swm::TSWMFrmIdentInputerAQ(&f);
    // 42 has no card: the input takes it all the same.
    const IdentCase cases[] = {{" 42 ", 42, ""}, {"50", -1, kNotFound}, {"Zięba", 40, ""}};
    for (const IdentCase& c : cases) {
        std::string msg;
        EXPECT_EQ(resolve(*in, c.text, &msg), c.id) << c.text;
        EXPECT_EQ(msg, c.message) << c.text;
    }
    // "-1000" is no number: the person search gets it and finds nobody.
    std::string msg;
    EXPECT_EQ(resolve(*in, "-1000", &msg), -1);
    EXPECT_EQ(msg, "Nie zostało znalezione żadne konto, które dotyczyłoby osób o danych podobnych do wprowadzonych");
    EXPECT_EQ(in->firstKontoID().getElementID(), 40);
    EXPECT_EQ(in->lastKontoID().getElementID(), 42);
    EXPECT_EQ(in->nextKontoID(KontoID(mng::SysID(20), 42)).getElementID(), -1);
    // The step goes from 42 straight to 40, the nearest existing row, not to 41.
    EXPECT_EQ(in->priorKontoID(KontoID(mng::SysID(20), 42)).getElementID(), 40);
}

TEST_F(SysIdent, RegistryMakesTheInputsAndTheWaterPreviewIsEmpty) {
    // The makers have to be registered before createIdentInputer is called for systems 18 to 20.
    swm::registerIdentInputerMakers();
    for (int id : {18, 19, 20}) {
        // The input is made without a form, so the unique_ptr is what deletes it.
        std::unique_ptr<swm::TSWMFrmIdentInputer> in(swm::InterfacesMan::instance().createIdentInputer(mng::SysID(id)));
        ASSERT_NE(in, nullptr) << id;
        EXPECT_EQ(in->getSysID().getID(), id);
    }
    // The hook must exist before display(), which opens a window that the hook answers.
    ui::ModalHook hook;
    hook.AnswerResult(ui::mrOk);
    swm::Wymiar w(mng::SysID(20));
    w.open(KontoID(mng::SysID(20), 40));
    w.display();
    // An ASSERT, because the next line reads the first entry and must not run on an empty list.
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "SWMDisplayKontoAQ");
}

}  // namespace
