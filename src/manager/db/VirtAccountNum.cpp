/*
 * Finds virtual account numbers in the database by id or by number, and composes a full number
 * from a bank's account prefix and a short number. For a short number the path is
 * buildFromSpeedCollect, getSystemAccount for the prefix, composeNRB for the check digits, and
 * then the lookup of the result. The methods of VirtAccountNumDB share one query object, so each
 * closes it before another uses it. Rejected input raises VKEVirtAccountNum with a code that
 * selects its texts from a table; a number that is not found comes back as an undefined
 * VirtAccountNum.
 */
#include "manager/db/VirtAccountNum.h"

#include "core/Text.h"
#include "core/Variant.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/SystemDict.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "xml/XMLElement.h"
#include "xml/XMLSequence.h"

namespace mng {

namespace {

const char* const kVirtAccountNumSource = "source\\vk_virt_account_num";

struct CodeText {
    const char* title;
    const char* description;
};

const char* const kSaveTitle = "Błąd podczas próby zapisywania numeru wirtualnego rachunku bankowego";
const char* const kCreateTitle = "Błąd podczas tworzenia numeru wirtualnego rachunku bankowego";
const char* const kCheckTitle = "Błąd podczas obliczania liczby kontrolnej numeru rachunku bankowego";

// The error code is the index into this table, so the order is fixed: a new entry goes at the end,
// and the upper bounds in titleOf and descriptionOf must follow. Codes 11 to 13 have a title only.
const CodeText kCodes[] = {
    {kSaveTitle, "Numer wirtualnego rachunku bankowego nie jest określony"},
    {kCreateTitle, "Nie jest określony identyfikator konta wymiarowego"},
    {kCreateTitle, "Nie jest określony prefiks do tworzenia numeru wirtualnego rachunku bankowego"},
    {kCreateTitle, "Prefiks do tworzenia numeru wirtualnego rachunku bankowego zawiera znaki inne niż cyfry"},
    {kCreateTitle,
     "Prefiks do tworzenia numeru wirtualnego rachunku bankowego jest za krótki (powinno być więcej niż 8 znaków)"},
    {kCreateTitle, "Obliczony na podstawie identyfikatora systemu prefiks ma nieprawidłową wartość"},
    {kCreateTitle, "Utworzony numer wirtualnego rachunku bankowego jest zbyt długi"},
    {kCreateTitle, "Numer kolejny w ramach tego samego identyfikatora konta wymiarowego musi być z zakresu od 0 do 99"},
    {kCreateTitle, "W bazie danych występuje zbyt dużo numerów dla tego samego identyfikatora konta wymiarowego"},
    {kCheckTitle, "Numeru rachunku bankowego powinien mieć długość równą 24"},
    {kCheckTitle, "Numer rachunku bankowego zawiera znaki inne niż cyfry"},
    {"Numer 'speed collect' nie jest określony", ""},
    {"Identyfikator systemu w numerze 'SPEEDCOLLECT' nie jest liczbą", ""},
    {"Nieznany identyfikator systemu w numerze 'SPEEDCOLLECT'", ""},
};

// True for an empty text as well, so callers check the length before or make sure there is at
// least one character.
bool allDigits(const std::string& s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string VKEVirtAccountNum::titleOf(int code) {
    return code >= 0 && code <= 13 ? kCodes[code].title : "";
}

std::string VKEVirtAccountNum::descriptionOf(int code) {
    return code >= 0 && code <= 10 ? kCodes[code].description : "";
}

VKEVirtAccountNum::VKEVirtAccountNum(int code, std::string sourceFile, std::string function, int line)
    : VKException(titleOf(code), std::move(sourceFile), std::move(function), line), code_(code) {}

std::string VKEVirtAccountNum::getDescription() const { return descriptionOf(code_); }

// Adds the code as the content of a child element; the local element is passed on as a copy.
void VKEVirtAccountNum::addXMLAttributes(xmlLib::XMLSequence& element) const {
    xmlLib::XMLElement e("VirtAccountNum", nullptr);
    e.setContent(std::to_string(code_));
    element.addElementCopy(e);
}

// A shorter number gives a shorter last group, and characters after the 26th are dropped. With "-"
// as separator, "12345678" becomes "12-3456-78".
std::string VirtAccountNum::formatNRB(const std::string& sep) const {
    if (nrb_.empty()) return {};
    std::string s = nrb_.substr(0, 2);
    for (std::size_t i = 2; i < 26 && i < nrb_.size(); i += 4) s += sep + nrb_.substr(i, 4);
    return s;
}

std::string VirtAccountNum::calculateCheckDigits(const std::string& body) {
    if (body.size() != 24)
        throw VKEVirtAccountNum(9, kVirtAccountNumSource, "VirtAccountNum::calculateCheckDigits", 56);
    if (!allDigits(body)) throw VKEVirtAccountNum(10, kVirtAccountNumSource, "VirtAccountNum::calculateCheckDigits", 61);
    // Weight i is 10^(29-i) mod 97, the place value of body digit i when six more digits follow
    // it. The last one is 10^6 mod 97 = 27. Reducing the powers beforehand keeps the sum within an
    // int: 24 nines give 11016.
    static const int weights[24] = {57, 93, 19, 31, 71, 75, 56, 25, 51, 73, 17, 89,
                                    38, 62, 45, 53, 15, 50, 5,  49, 34, 81, 76, 27};
    int total = 288;  // "PL00" behind the body: 2,5,2,1,0,0 weighted 10^5..10^0 mod 97
    for (int i = 0; i < 24; ++i) total += (body[static_cast<std::size_t>(i)] - '0') * weights[i];
    // The remainder is 0 to 96, so the result is 98 down to 2 and may need a leading zero.
    // Example: 23 zeros and a 1 give 288 + 27 = 315, 315 mod 97 = 24, and check digits 74.
    int check = 98 - total % 97;
    std::string s = std::to_string(check);
    return s.size() < 2 ? "0" + s : s;
}

// Only blanks and dashes are dropped: "1240-1000 12" becomes "1240100012", while a leading "PL"
// raises code 3. Nine digits is the shortest prefix accepted.
std::string VirtAccountNum::preparePrefix(const std::string& account) {
    std::string s;
    for (char c : account)
        if (c != ' ' && c != '-') s += c;
    if (s.empty()) throw VKEVirtAccountNum(2, kVirtAccountNumSource, "VirtAccountNum::preparePrefix", 93);
    if (!allDigits(s)) throw VKEVirtAccountNum(3, kVirtAccountNumSource, "VirtAccountNum::preparePrefix", 98);
    if (s.size() <= 8) throw VKEVirtAccountNum(4, kVirtAccountNumSource, "VirtAccountNum::preparePrefix", 103);
    return s;
}

// Prefix and short number must make 24 digits together, for example 10 and 14;
// calculateCheckDigits raises code 9 otherwise. Only the prefix is stripped of blanks, so one
// inside speedCollect raises an error too.
std::string VirtAccountNum::composeNRB(const std::string& speedCollect, const std::string& account) {
    std::string body = preparePrefix(account) + speedCollect;
    return calculateCheckDigits(body) + body;
}

VirtAccountNum VirtAccountNum::loadFor(EntityID id) {
    VirtAccountNumDB db;
    return db.loadByID(id);
}

VirtAccountNumDB::VirtAccountNumDB() : query_(std::make_unique<QueryDB>()) {}
// Defined here because the header only declares QueryDB, and unique_ptr needs the complete type to
// delete it.
VirtAccountNumDB::~VirtAccountNumDB() = default;

// Expects an open query and copies the values out, so the caller can close it before using the
// result. No row, an undefined id and an empty number all give the same undefined VirtAccountNum.
VirtAccountNum VirtAccountNumDB::readRow() {
    if (query_->isEmpty()) return {};
    int account = query_->fieldByName("ID_KONTA_W").AsInteger();
    int system = query_->fieldByName("ID_SYSTEMU").AsInteger();
    std::string nrb = query_->fieldByName("NRB").AsString();
    EntityID id(SysID(system), account);
    if (!id.isDefined() || nrb.empty()) return {};
    return VirtAccountNum(id, nrb);
}

VirtAccountNum VirtAccountNumDB::loadByID(EntityID id) {
    ConnectionMan* man = ManagerDB::instance().getConnectionMan();
    try {
        query_->setSQL("select id_systemu, id_konta_w, nrb from VK_KONTA_W where id_systemu=:ID_SYSTEMU and "
                       "id_konta_w=:ID_KONTA_W");
        man->setParamValue(fkInteger, &query_->paramByName("ID_SYSTEMU"), core::Variant(id.getSysID().getID()));
        man->setParamValue(fkInteger, &query_->paramByName("ID_KONTA_W"), core::Variant(id.getElementID()));
        query_->open();
        VirtAccountNum r = readRow();
        query_->close();
        return r;
    } catch (...) {
        // Closed on failure too, since the next call uses the same query object.
        query_->close();
        throw;
    }
}

VirtAccountNum VirtAccountNumDB::loadByNRB(const std::string& text) {
    // The short number is expanded before the SQL below is set, because getSystemAccount puts its
    // own SQL into the same query. A text of 26 or more characters is looked up unchanged,
    // separators included.
    std::string nrb = core::charLength(text) < 26 ? buildFromSpeedCollect(text) : text;
    ConnectionMan* man = ManagerDB::instance().getConnectionMan();
    try {
        query_->setSQL("select id_systemu, id_konta_w, nrb from VK_KONTA_W where nrb=:NRB");
        man->setParamValue(fkString, &query_->paramByName("NRB"), core::Variant(nrb));
        query_->open();
        VirtAccountNum r = readRow();
        query_->close();
        return r;
    } catch (...) {
        query_->close();
        throw;
    }
}

std::string VirtAccountNumDB::buildFromSpeedCollect(const std::string& sc) {
    const char* fn = "VirtAccountNumDB::buildFromSpeedCollect";
    if (sc.size() < 2) throw VKEVirtAccountNum(11, kVirtAccountNumSource, fn, 361);
    // The first two characters carry the system's index: "07..." gives "7" and "12..." gives "12".
    std::string idx = sc[0] == '0' ? sc.substr(1, 1) : sc.substr(0, 2);
    // Tested before std::stoi, which would read "1a" as 1 and throw a standard exception on
    // letters alone.
    if (!allDigits(idx)) throw VKEVirtAccountNum(12, kVirtAccountNumSource, fn, 375);
    int system = SystemDict::SysItem::idOfIndex(std::stoi(idx));
    if (system == 0) throw VKEVirtAccountNum(13, kVirtAccountNumSource, fn, 382);
    return VirtAccountNum::composeNRB(sc, getSystemAccount(SysID(system)));
}

// A system without a row in VK_REJESTR gives an empty text, which preparePrefix then turns into
// error code 2.
std::string VirtAccountNumDB::getSystemAccount(SysID system) {
    ConnectionMan* man = ManagerDB::instance().getConnectionMan();
    try {
        query_->setSQL("select konto from VK_REJESTR where id_systemu=:ID_SYSTEMU");
        man->setParamValue(fkInteger, &query_->paramByName("ID_SYSTEMU"), core::Variant(system.getID()));
        query_->open();
        std::string s = query_->isEmpty() ? std::string() : query_->fieldByName("KONTO").AsString();
        query_->close();
        return s;
    } catch (...) {
        query_->close();
        throw;
    }
}

}  // namespace mng
