// Rights, the operator rules, the password policy and identifier values: no database.
#include <gtest/gtest.h>

#include "core/DateTime.h"
#include "manager/db/VirtAccountNum.h"
#include "manager/user/PodmiotID.h"
#include "manager/user/SystemParams.h"
#include "manager/user/UserRights.h"
#include "manager/user/UserRules.h"
#include "manager/user/Users.h"

using namespace mng;

// A right is the pair of system and code, so the same code in another system is a different right.
TEST(Rights, ARightIsCheckedPerSystem) {
    User u;
    u.rights().add(1, "ADM");
    EXPECT_TRUE(u.hasRight(1, "ADM"));
    EXPECT_FALSE(u.hasRight(512, "ADM"));
    EXPECT_FALSE(u.hasRight(1, "adm"));  // codes compare exactly
    EXPECT_FALSE(SysRight(1, "ADM") == SysRight(512, "ADM"));
}

TEST(Rights, CodesTextSplitsAtSemicolonsWithoutRepeats) {
    struct Case {
        std::string codes;
        std::vector<std::string> expected;
    };
    // A repeated code is dropped, an empty one between two semicolons is kept, and a semicolon at
    // the end adds nothing: "A;;B" gives three codes, "A;B;" only two.
    for (const Case& c : std::vector<Case>{{"A;B;A", {"A", "B"}}, {"A;;B", {"A", "", "B"}}, {"A;B;", {"A", "B"}}}) {
        SCOPED_TRACE(c.codes);
        SysRights r = rightsFromCodes(512, c.codes);
        std::vector<std::string> got;
        for (const auto& [system, code] : r.items()) {
            EXPECT_EQ(system, 512);
            got.push_back(code);
        }
        EXPECT_EQ(got, c.expected);
    }
    SysRights r = rightsFromCodes(512, "A;B");
    // Positions count from 0, so B, the second code, is at 1. The same code under another system
    // is not found and gives -1.
    EXPECT_EQ(indexOfRight(r, SysRight(512, "B")), 1);
    EXPECT_EQ(indexOfRight(r, SysRight(1, "B")), -1);
}

TEST(Rights, AnyAndAllChecks) {
    SysRights held = rightsFromCodes(9999, "$NMOD;$NMDL");
    // One held right out of the two is enough for kCheckAny, while kCheckAll on the next line
    // fails because of "$XXXX". The order of the codes does not matter.
    EXPECT_TRUE(checkRights(held, rightsFromCodes(9999, "$XXXX;$NMDL"), kCheckAny));
    EXPECT_FALSE(checkRights(held, rightsFromCodes(9999, "$XXXX;$NMDL"), kCheckAll));
    EXPECT_TRUE(checkRights(held, rightsFromCodes(9999, "$NMDL;$NMOD"), kCheckAll));
    EXPECT_FALSE(checkRights(held, rightsFromCodes(512, "$NMDL"), kCheckAny));
    // An empty requirement: none of it is held, all of it is held.
    EXPECT_FALSE(checkRights(held, SysRights(), kCheckAny));
    EXPECT_TRUE(checkRights(held, SysRights(), kCheckAll));
    // A mode other than the two known ones gives false, even when the rights asked for are exactly
    // those held.
    EXPECT_FALSE(checkRights(held, held, 7));
}

TEST(UserRules, StatusMappingAndTexts) {
    // Only the first character of the column counts, and case matters: T stands for an active
    // account, "Bxyz" reads as B, while "b" and an empty text fall back to the second argument.
    EXPECT_EQ(User::statusOf("T", 'U'), 'A');
    EXPECT_EQ(User::statusOf("b", 'U'), 'U');
    EXPECT_EQ(User::statusOf("", 'U'), 'U');
    EXPECT_EQ(User::statusOf("Bxyz", 'U'), 'B');
    // An active account has no message; the other codes shown here each give one.
    EXPECT_EQ(statusText('A'), "");
    EXPECT_EQ(statusText('B'), "Konto użytkownika jest zablokowane");
    EXPECT_EQ(statusText('N'), "Konto użytkownika jest zawieszone");
    EXPECT_EQ(statusText('U'), "Konto użytkownika jest (nieznany status)");
}

TEST(UserRules, DigestIsSha1OfWindows1250BytesInBase64) {
    EXPECT_EQ(sha1Base64(""), "2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    EXPECT_EQ(sha1Base64("abc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    const std::string polish = sha1Base64("żółw");
    // A SHA-1 digest has 20 bytes. Base64 turns the first 18 into 24 characters and the last two
    // into three characters and one '=', which makes 28. Both this length and the ending hold
    // whatever the password is.
    EXPECT_EQ(polish.size(), 28u);
    EXPECT_EQ(polish.back(), '=');
    EXPECT_TRUE(isPasswordDigest(polish));
    EXPECT_FALSE(isPasswordDigest("tajne"));
}

TEST(UserRules, CheckPasswordAcceptsPlainOrDigestButNotTheDigestTyped) {
    User plain;
    plain.setPassword("tajne");
    EXPECT_TRUE(checkPassword(plain, "tajne"));
    // Whoever takes the text from a dialog must trim it first; here a single space at the end
    // makes the password wrong.
    EXPECT_FALSE(checkPassword(plain, "tajne "));  // no trimming here
    User converted;
    converted.setPassword(sha1Base64("tajne"));
    EXPECT_TRUE(checkPassword(converted, "tajne"));
    // The typed text equals the stored one here, yet it must be refused. A plain comparison is
    // therefore right only when the stored value is not itself a digest.
    EXPECT_FALSE(checkPassword(converted, sha1Base64("tajne")));
}

TEST(UserRules, PasswordExpiry) {
    User u;
    const core::TDateTime jan1 = core::EncodeDate(2026, 1, 1);
    EXPECT_FALSE(isPasswordExpired(u, 30, core::EncodeDate(2026, 6, 1)));  // never changed
    // The fraction puts the change in the afternoon of 1 January. With 30 days of validity the
    // password still holds on 31 January and has expired on 1 February, so the time of day does
    // not shift the limit.
    u.setPasswordChanged(jan1 + 0.6);
    EXPECT_FALSE(isPasswordExpired(u, 30, core::EncodeDate(2026, 1, 31)));
    EXPECT_TRUE(isPasswordExpired(u, 30, core::EncodeDate(2026, 2, 1)));
    // A validity of 0 switches expiry off, however old the password is.
    EXPECT_FALSE(isPasswordExpired(u, 0, core::EncodeDate(2030, 1, 1)));
    // A change dated 31 December 2000 does not expire either, even with a validity of one day and
    // a check made 29 years later.
    u.setPasswordChanged(core::EncodeDate(2000, 12, 31));
    EXPECT_FALSE(isPasswordExpired(u, 1, core::EncodeDate(2030, 1, 1)));
}

TEST(Users, FindByNameIgnoresCaseAndTakesTheFirst) {
    Users list;
    // An empty list, like a name that is not found, gives end(), so callers must compare before
    // they use the result.
    EXPECT_EQ(list.findByName("x"), list.end());
    User a, b;
    a.setID(1);
    a.setName("Łukasz");
    b.setID(2);
    b.setName("ŁUKASZ");
    list.push_back(a);
    list.push_back(b);
    // Case is ignored for Polish letters too: "łukasz" matches both entries, and the one added
    // first is returned.
    auto it = list.findByName("łukasz");
    ASSERT_NE(it, list.end());
    EXPECT_EQ(it->getID(), 1);
}

// Only a required external login that names no known service refuses every login.
TEST(SystemParams, ARequiredExternalLoginWithABadIdRefusesEveryLogin) {
    // Only ids 0 and 1 name a service. A required login with any other id, or with none, refuses;
    // without required="T" a bad id does no harm, and neither does a missing loginWS element.
    const struct {
        const char* loginWS;
        bool refused;
    } cases[] = {
        {"<loginWS id=\"x\" required=\"T\"/>", true},  {"<loginWS id=\"3\" required=\"T\"/>", true},
        {"<loginWS id=\"-1\" required=\"T\"/>", true}, {"<loginWS url=\"u\" required=\"T\"/>", true},
        {"<loginWS id=\"0\" required=\"T\"/>", false}, {"<loginWS id=\"1\" required=\"T\"/>", false},
        {"<loginWS id=\"x\" required=\"N\"/>", false}, {"<loginWS id=\"3\"/>", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SystemParams p;
        p.parseXML(std::string("<systemParams>") + c.loginWS + "</systemParams>");
        // A bad id does not make the parameters unreadable. The two states are separate and lead
        // to different messages.
        EXPECT_TRUE(p.isReadable()) << c.loginWS;
        EXPECT_EQ(p.loginRefusal(), c.refused ? SystemParams::externalLoginMessage() : "") << c.loginWS;
    }
    SystemParams unreadable;
    unreadable.parseXML("<systemParams");
    EXPECT_EQ(unreadable.loginRefusal(), SystemParams::unreadableMessage());
}

TEST(SystemParams, ParsesTheXmlWithItsRules) {
    SystemParams p;
    // Names of elements are matched without regard to case, as SYSTEMPARAMS and LoginWs show. The
    // values of flags are not: only a capital T means yes, so "t" and "1" both read as no.
    ASSERT_TRUE(p.parseXML("<?xml version=\"1.0\"?><SYSTEMPARAMS passwordValidity=\"30\" passwordMinLength=\"40\" "
                           "passwordCheckChars=\"T\" passwordSpecialChars=\"t\" blockUserAccount=\"T\" "
                           "blockAccWhenPasswNotChanged=\"1\"><LoginWs id=\"0\" url=\"http://h/ws\" "
                           "nameSpace=\"urn:zazir\" required=\"T\"/></SYSTEMPARAMS>"));
    EXPECT_EQ(p.getPasswordValidity(), 30);
    // The 40 in the XML is cut down to the upper limit of 15.
    EXPECT_EQ(p.getPasswordMinLength(), 15);
    EXPECT_TRUE(p.passwordCheckChars());
    EXPECT_FALSE(p.passwordSpecialChars());
    EXPECT_TRUE(p.blockUserAccount());
    EXPECT_FALSE(p.blockAccWhenPasswNotChanged());
    EXPECT_EQ(p.getLoginWS().getId(), 0);
    EXPECT_EQ(p.getLoginWS().getUrl(), "http://h/ws");
    EXPECT_EQ(p.getLoginWS().getNameSpace(), "urn:zazir");
    EXPECT_TRUE(p.getLoginWS().isRequired());

    SystemParams other;
    // A different root element is rejected as a whole, so its passwordValidity is not taken over
    // and the default of -1 remains.
    EXPECT_FALSE(other.parseXML("<params passwordValidity=\"30\"/>"));
    EXPECT_EQ(other.getPasswordValidity(), -1);
    std::string why;
    SystemParams bad;
    // Each attribute on its own: a bad one takes its default, the ones after it still count.
    EXPECT_FALSE(bad.parseXML("<systemParams passwordValidity=\"trzy\" passwordMinLength=\"\" blockUserAccount=\"T\">"
                              "<loginWS id=\"x\" url=\"u\" required=\"T\"/></systemParams>",
                              &why));
    // A false result from parseXML does not by itself mean unreadable: here the XML is well formed
    // and only some values are bad. The cut-off text further down gives false and is unreadable as
    // well.
    EXPECT_TRUE(bad.isReadable());
    EXPECT_EQ(bad.getPasswordValidity(), -1);
    EXPECT_EQ(bad.getPasswordMinLength(), 0);
    EXPECT_TRUE(bad.blockUserAccount());
    EXPECT_EQ(bad.getLoginWS().getId(), -1);
    EXPECT_TRUE(bad.getLoginWS().isRequired());
    // A required external login with an unreadable id is no "no external login": it refuses.
    EXPECT_TRUE(bad.getLoginWS().isBroken());
    EXPECT_EQ(bad.loginRefusal(), SystemParams::externalLoginMessage());
    // One message names the bad attributes together, so the caller gets a single text to show for
    // the whole document.
    EXPECT_EQ(why, "Wartości atrybutów passwordValidity, passwordMinLength i id nie są liczbami całkowitymi; "
                   "przyjęto wartości domyślne");
    SystemParams broken;
    EXPECT_FALSE(broken.parseXML("<systemParams blockUserAccount=\"T\""));
    EXPECT_FALSE(broken.isReadable());
    SystemParams neg;
    // A negative length becomes 0, which means no minimum.
    neg.setPasswordMinLength(-3);
    EXPECT_EQ(neg.getPasswordMinLength(), 0);
}

TEST(SystemParams, PasswordPolicyCodesAndMessages) {
    SystemParams p;
    p.setPasswordMinLength(1);
    // The codes follow the order of the checks: 1 for empty, 2 for too short, 3 for letters only,
    // 4 for missing special characters or mixed case, and 0 for a password that passes.
    EXPECT_EQ(p.validatePassword(""), 1);
    EXPECT_EQ(p.validatePassword("x"), 0);
    // The Polish noun changes with the number: "1 znaku" here, "6 znaków" further down.
    EXPECT_EQ(p.messageOf(2), "Hasło musi składać się z co najmniej 1 znaku");
    p.setPasswordMinLength(6);
    // The length is counted in characters: "żółwik" takes nine bytes in UTF-8 but has six letters,
    // exactly the minimum.
    EXPECT_EQ(p.validatePassword("żółwik"), 0);  // six characters, more bytes
    EXPECT_EQ(p.validatePassword("abcde"), 2);
    EXPECT_EQ(p.messageOf(2), "Hasło musi składać się z co najmniej 6 znaków");
    p.setPasswordCheckChars(true);
    EXPECT_EQ(p.validatePassword("abcdef"), 3);
    EXPECT_EQ(p.validatePassword("abcde1"), 0);
    EXPECT_EQ(p.validatePassword("abcdeż"), 0);  // a Polish letter is not a letter here
    p.setPasswordSpecialChars(true);
    struct Case {
        const char* password;
        int code;
    };
    // A digit does not count as special, and neither does '{', while '!', '@' and '`' do.
    // "ABCDEF!" has a special character but fails for want of a small letter.
    for (const Case& c : {Case{"Abcdef!", 0}, Case{"Abcdef1", 4}, Case{"Abcdef{", 4}, Case{"ABCDEF!", 4},
                          Case{"Abc@def", 0}, Case{"Abc`def", 0}}) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(p.validatePassword(c.password), c.code);
    }
    EXPECT_EQ(p.messageOf(4), "Hasło musi zawierać znaki specjalne oraz duże i małe litery");
}

TEST(PodmiotID, IdsAboveZeroOrUndefined) {
    PodmiotID a(0, 5);
    // Whether the value is defined depends on the person alone; the address can be there without
    // one.
    EXPECT_FALSE(a.isDefined());
    EXPECT_TRUE(a.hasAddress());
    PodmiotID b(12, 0);
    // An id of 0 is stored as -1, so any value not above zero ends up the same. This is why
    // PodmiotID(3, -1) and PodmiotID(3, 0) compare equal below.
    EXPECT_EQ(b.getIdAdresu(), -1);
    EXPECT_EQ(b.toString(), "[ id osoby: 12, id adresu: nieokreślony ]");
    PodmiotID c(3, 9);
    // A new person drops the old address, because address 9 belonged to person 3. The result
    // equals one built from the person alone.
    c.setPerson(7);
    EXPECT_EQ(c, PodmiotID(7));
    EXPECT_FALSE(c.hasAddress());
    EXPECT_EQ(PodmiotID(), PodmiotID());
    EXPECT_EQ(PodmiotID(3, -1), PodmiotID(3, 0));
}

TEST(EntityID, SystemAndElementWithTheirRules) {
    // An element below zero is stored as -1, and both parts must be defined for the whole to be:
    // here the element is missing, in the next value the system.
    EntityID a(SysID(512), -3);
    EXPECT_EQ(a.getElementID(), -1);
    EXPECT_FALSE(a.isDefined());
    EntityID b(SysID(0), 10);
    EXPECT_FALSE(b.isDefined());
    EXPECT_EQ(b.toString("x "), "x [ id systemu: nieokreślony, id elementu: 10 ]");
    EntityID c(SysID(8), 5);
    EXPECT_TRUE(c.isDefined());
    // Clears the element only; the system stays, so the value can be given a new element later.
    c.clearElement();
    EXPECT_EQ(c.getSysID(), SysID(8));
    EXPECT_EQ(c, EntityID(SysID(8)));
    c.set(SysID(512), 7);
    EXPECT_EQ(c.toString(), "[ id systemu: 512, id elementu: 7 ]");
}
