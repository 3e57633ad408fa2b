#include "manager/user/SystemParams.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "core/Text.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "xml/AttributeBase.h"
#include "xml/XMLBuilder.h"
#include "xml/XMLElement.h"
#include "xml/XMLElements.h"
#include "xml/XMLFactorySimple.h"
#include "xml/XMLSequence.h"

namespace mng {

namespace {

struct NotInteger {
    std::string attribute;
};

const xmlLib::AttributeBase* attr(const xmlLib::XMLElement& e, const char* name) { return e.getAttribute(name); }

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

bool flagOf(const xmlLib::AttributeBase& a) { return a.valueText() == "T"; }

}  // namespace

void SystemParams::load(ConnectionDB& connection) {
    try {
        std::unique_ptr<TransactionDB> transaction = connection.newTransaction();
        read(*transaction);
    } catch (...) {
        try {
            VKException::Info info;
            Manager::getInstance().logErrorInfo(info);
        } catch (...) {
        }
    }
}

bool SystemParams::read(TransactionDB& transaction) {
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
    // The parameters stay partly or wholly at their defaults: worth a line in the error log.
    throw VKEDefault("Błąd podczas odczytu parametrów systemu", error, "source\\user\\vk_system_params",
                     "SystemParams::read", 0);
}

bool SystemParams::parseXML(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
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
    try {
        if (auto* a = attr(*root, "passwordValidity")) passwordValidity_ = integerOf(*a);
        if (auto* a = attr(*root, "passwordMinLength")) setPasswordMinLength(integerOf(*a));
        if (auto* a = attr(*root, "passwordCheckChars")) passwordCheckChars_ = flagOf(*a);
        if (auto* a = attr(*root, "passwordSpecialChars")) passwordSpecialChars_ = flagOf(*a);
        if (auto* a = attr(*root, "blockUserAccount")) blockUserAccount_ = flagOf(*a);
        if (auto* a = attr(*root, "blockAccWhenPasswNotChanged")) blockAccWhenPasswNotChanged_ = flagOf(*a);
        loginWS_.reset();
        if (auto* seq = dynamic_cast<xmlLib::XMLSequence*>(root)) {
            const xmlLib::XMLElements& children = seq->getElements();
            for (int i = 0; i < children.count(); ++i) {
                const xmlLib::XMLElement* e = children[i];
                if (!e || !core::SameText(e->getName(), "loginWS")) continue;
                if (auto* a = attr(*e, "id")) loginWS_.id_ = integerOf(*a);
                if (auto* a = attr(*e, "url")) loginWS_.url_ = a->valueText();
                if (auto* a = attr(*e, "nameSpace")) loginWS_.nameSpace_ = a->valueText();
                if (auto* a = attr(*e, "required")) loginWS_.required_ = flagOf(*a);
                break;
            }
        }
    } catch (const NotInteger& n) {
        return fail("Wartość atrybutu " + n.attribute + " nie jest liczbą całkowitą");
    }
    return true;
}

void SystemParams::setPasswordMinLength(int length) { passwordMinLength_ = std::clamp(length, 0, 15); }

int SystemParams::validatePassword(const std::string& password) const {
    if (password.empty()) return 1;
    if (static_cast<int>(core::charLength(password)) < passwordMinLength_) return 2;
    auto isLetter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Bytes of a UTF-8 sequence are all above 127: none of them is a letter or a special character.
    if (passwordCheckChars_ && std::all_of(password.begin(), password.end(), [&](char c) { return isLetter(c); }))
        return 3;
    if (passwordSpecialChars_) {
        int upper = 0, lower = 0, special = 0;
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
