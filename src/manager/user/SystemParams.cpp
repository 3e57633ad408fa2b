/*
 * Loads the shared login and password policy from one database row and applies it to passwords.
 * load() opens a transaction and calls read(), which fetches the XML and hands it to parseXML();
 * the fields set there drive validatePassword() and loginRefusal(). The flag readable_ separates
 * two kinds of failure: a document that cannot be used at all blocks logins, while a single bad
 * integer only costs that field its value. A missing row or empty text is no failure and leaves
 * the defaults in force.
 */
#include "manager/user/SystemParams.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "core/Text.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/user/LoginExternalMan.h"
#include "xml/AttributeBase.h"
#include "xml/XMLBuilder.h"
#include "xml/XMLElement.h"
#include "xml/XMLElements.h"
#include "xml/XMLFactorySimple.h"
#include "xml/XMLSequence.h"

namespace mng {

namespace {

// Thrown by integerOf() and caught inside parseXML(), which collects the attribute names for one
// joint message.
struct NotInteger {
    std::string attribute;
};

const xmlLib::AttributeBase* attr(const xmlLib::XMLElement& e, const char* name) { return e.getAttribute(name); }

// The whole trimmed text must be a number in the range of int: "12a", "" and "99999999999" all
// raise NotInteger. from_chars does not accept a leading plus, so it is skipped first and "+30"
// gives 30.
int integerOf(const xmlLib::AttributeBase& a) {
    const std::string text = core::Trim(a.valueText());
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!text.empty() && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || end != last) throw NotInteger{a.getName()};
    return value;
}

// Only the exact text "T" switches a flag on; "t", "1" or "true" switch it off.
bool flagOf(const xmlLib::AttributeBase& a) { return a.valueText() == "T"; }

}  // namespace

const char* SystemParams::unreadableMessage() {
    return "Nie można odczytać parametrów systemu (VK_PARAMS). Logowanie nie jest możliwe, dopóki administrator "
           "nie poprawi tych parametrów.";
}

const char* SystemParams::externalLoginMessage() {
    return "Identyfikator wymaganego zewnętrznego systemu logowania w parametrach systemu (VK_PARAMS) jest "
           "nieczytelny lub nieznany. Logowanie nie jest możliwe, dopóki administrator nie poprawi tych parametrów.";
}

bool SystemParams::LoginWS::isBroken() const {
    // A missing id attribute leaves idRead_ true but id_ at -1, which matches no kind, so a
    // required service without an id is broken too.
    return required_ && (!idRead_ || (id_ != LoginExternalMan::kZazir && id_ != LoginExternalMan::kNone));
}

std::string SystemParams::loginRefusal() const {
    if (!readable_) return unreadableMessage();
    if (loginWS_.isBroken()) return externalLoginMessage();
    return {};
}

namespace {
const char* const kReadTitle = "Błąd podczas odczytu parametrów systemu";
const char* const kSystemParamsSource = "source\\user\\vk_system_params";

// Swallows faults of the logging itself, since load() calls it from its catch block and promises
// its callers not to raise.
void logError(const VKException::Info& info) {
    try {
        Manager::getInstance().logErrorInfo(info);
    } catch (...) {
    }
}
}  // namespace

void SystemParams::load(ConnectionDB& connection) {
    try {
        std::unique_ptr<TransactionDB> transaction = connection.newTransaction();
        read(*transaction);
    } catch (...) {
        // Fail closed: the defaults would turn off a required external login and the lock.
        reset();
        // Must follow reset(), which sets readable_ back to true.
        readable_ = false;
        logError(VKException::Info());
    }
}

bool SystemParams::read(TransactionDB& transaction) {
    // Starts from the defaults, so a repeated read keeps nothing from the previous row.
    reset();
    std::unique_ptr<QueryDB> q = transaction.newQuery("select * from VK_PARAMS where id_systemu=1 and set_id=101", nullptr);
    q->open();
    std::string text;
    const bool found = !q->isEmpty();
    if (found) text = q->fieldByName("XML").AsString();
    q->close();
    if (!found || text.empty()) return false;
    std::string error;
    if (parseXML(text, &error)) return true;
    // parseXML() returns false both for an unusable document and for bad attributes; readable_
    // tells them apart. The first case is raised and reaches load(), which blocks the logins.
    if (!readable_)
        throw VKEDefault(kReadTitle, error, kSystemParamsSource, "SystemParams::read", __LINE__);
    // Some attributes took their defaults: worth a line in the error log, the rest holds.
    try {
        // Thrown and caught on the spot so that the error is the current exception when the Info
        // is built, while the values already read stay in place.
        throw VKEDefault(kReadTitle, error, kSystemParamsSource, "SystemParams::read", __LINE__);
    } catch (...) {
        logError(VKException::Info());
    }
    return false;
}

bool SystemParams::parseXML(const std::string& text, std::string* error) {
    std::vector<std::string> bad;
    // For failures of the whole document. They are returned before any attribute is stored, so no
    // half-read policy results.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        readable_ = false;
        return false;
    };
    // Declared before the builder and therefore destroyed after it.
    xmlLib::XMLBuilder::XercesMan xerces;
    xmlLib::XMLBuilder builder(new xmlLib::XMLFactorySimple());
    xmlLib::XMLElement* root = nullptr;
    try {
        root = builder.parseUtf8Text(text);
    } catch (const std::exception& e) {
        return fail(std::string("Niepoprawny dokument XML parametrów: ") + e.what());
    }
    if (!root || !core::SameText(root->getName(), "systemParams"))
        return fail("Element główny parametrów nie jest elementem systemParams");
    // Each integer on its own: a bad value keeps that field's default and is reported.
    auto integer = [&](const xmlLib::XMLElement& e, const char* name, auto&& store) {
        // An absent attribute counts as success and leaves the field as it was; false means only
        // that a value was present and not an integer.
        if (auto* a = attr(e, name)) {
            try {
                store(integerOf(*a));
            } catch (const NotInteger& n) {
                bad.push_back(n.attribute);
                return false;
            }
        }
        return true;
    };
    integer(*root, "passwordValidity", [&](int v) { passwordValidity_ = v; });
    integer(*root, "passwordMinLength", [&](int v) { setPasswordMinLength(v); });
    if (auto* a = attr(*root, "passwordCheckChars")) passwordCheckChars_ = flagOf(*a);
    if (auto* a = attr(*root, "passwordSpecialChars")) passwordSpecialChars_ = flagOf(*a);
    if (auto* a = attr(*root, "blockUserAccount")) blockUserAccount_ = flagOf(*a);
    if (auto* a = attr(*root, "blockAccWhenPasswNotChanged")) blockAccWhenPasswNotChanged_ = flagOf(*a);
    // A document without a loginWS element must not keep the service of an earlier parse. The
    // other fields are not reset here; read() does that beforehand.
    loginWS_.reset();
    if (auto* seq = dynamic_cast<xmlLib::XMLSequence*>(root)) {
        const xmlLib::XMLElements& children = seq->getElements();
        for (int i = 0; i < children.count(); ++i) {
            const xmlLib::XMLElement* e = children[i];
            if (!e || !core::SameText(e->getName(), "loginWS")) continue;
            // With id="abc" the id stays -1 and idRead_ becomes false. The login is then broken if
            // required is "T", and otherwise the bad id is only reported.
            loginWS_.idRead_ = integer(*e, "id", [&](int v) { loginWS_.id_ = v; });
            if (auto* a = attr(*e, "url")) loginWS_.url_ = a->valueText();
            if (auto* a = attr(*e, "nameSpace")) loginWS_.nameSpace_ = a->valueText();
            if (auto* a = attr(*e, "required")) loginWS_.required_ = flagOf(*a);
            // The first loginWS element wins; later ones are ignored.
            break;
        }
    }
    if (bad.empty()) return true;
    if (error) {
        std::string names = bad[0];
        // Joins the names as a Polish list: a, b and c give "a, b i c", and two names give "a i
        // b".
        for (std::size_t i = 1; i < bad.size(); ++i) names += (i + 1 < bad.size() ? ", " : " i ") + bad[i];
        *error = bad.size() == 1
                     ? "Wartość atrybutu " + names + " nie jest liczbą całkowitą; przyjęto wartość domyślną"
                     : "Wartości atrybutów " + names + " nie są liczbami całkowitymi; przyjęto wartości domyślne";
    }
    // readable_ stays true here, so the logins go on with the values that could be read.
    return false;
}

// Values outside the range are pulled to its ends: 20 becomes 15 and -3 becomes 0, which turns the
// length rule off.
void SystemParams::setPasswordMinLength(int length) { passwordMinLength_ = std::clamp(length, 0, 15); }

// The first broken rule decides the code, so a password that is both too short and all letters
// gives 2. An empty password is refused even with a minimum length of 0.
int SystemParams::validatePassword(const std::string& password) const {
    if (password.empty()) return 1;
    if (static_cast<int>(core::charLength(password)) < passwordMinLength_) return 2;
    auto isLetter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Bytes of a UTF-8 sequence are all above 127: none of them is a letter or a special character.
    if (passwordCheckChars_ && std::all_of(password.begin(), password.end(), [&](char c) { return isLetter(c); }))
        return 3;
    if (passwordSpecialChars_) {
        int upper = 0, lower = 0, special = 0;
        // Digits, blanks and non-ASCII bytes count in none of the three groups: "Abc1" gives 4,
        // while "Abc1!" passes. The unsigned type keeps bytes above 127 from turning negative in
        // the comparisons.
        for (unsigned char c : password) {
            if (c >= 'A' && c <= 'Z') ++upper;
            else if (c >= 'a' && c <= 'z') ++lower;
            else if ((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96)) ++special;
        }
        if (upper == 0 || lower == 0 || special == 0) return 4;
    }
    return 0;
}

std::string SystemParams::messageOf(int code) const {
    switch (code) {
    case 1: return "Hasło nie może być puste";
    case 2:
        // Polish needs the singular form after 1 and the plural form for the other lengths that
        // can occur here, 2 to 15.
        return "Hasło musi składać się z co najmniej " + std::to_string(passwordMinLength_) +
               (passwordMinLength_ == 1 ? " znaku" : " znaków");
    case 3: return "Hasło nie może składać się z samych liter.\nNależy użyć także innych znaków (np. cyfr).";
    case 4: return "Hasło musi zawierać znaki specjalne oraz duże i małe litery";
    default: return {};
    }
}

bool SystemParams::checkPassword(const std::string& password, bool showMessage) const {
    const int code = validatePassword(password);
    if (code == 0) return true;
    if (showMessage) showWarning(messageOf(code), "Kontrola poprawności danych");
    return false;
}

}  // namespace mng
