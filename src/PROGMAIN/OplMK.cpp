#include "OplMK.h"

#include "utils/PROGUTIL/AmountInWords.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include <algorithm>
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"

OplMK::Values OplMK::values_;

std::function<std::string()> OplMK::operatorName = [] { return mng::ManagerDB::instance().getUser().getName(); };

void OplMK::bind(data::DataSet& fee)
{
    auto text = [&](const char* n) { return fee.FieldByName(n).AsString(); };
    auto number = [&](const char* n) {
        data::Field& f = fee.FieldByName(n);
        return f.IsNull() ? std::string() : std::to_string(f.AsInteger());
    };
    values_.name = text("NAZWA");
    values_.address = text("ADRES");
    values_.amount = fee.FieldByName("KWOTA").AsCurrency();
    values_.interest = fee.FieldByName("ODSETKI").AsCurrency();
    values_.document = text("NUMERDOK");
    values_.number = number("NUMER_GEN");
    values_.kind = text("NAZ_OPLATY");
    values_.info = text("OPIS");
    data::Field& date = fee.FieldByName("DATA");
    values_.date = date.IsNull() ? std::string() : core::DateToStr(date.AsDateTime());
    values_.ident = number("LP");
}

std::string OplMK::amountField(core::Currency amount)
{
    const std::string s = core::FormatCurr("###,###,###,##0.00", amount);
    return core::padLeft(s, std::max<long>(11, long(core::charLength(s))));
}

namespace {

// Braces and backslashes of a value would otherwise end up as RTF control words.
std::string rtf(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '{' || c == '}') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

const std::vector<OplMK::Macro>& OplMK::macros()
{
    using S = std::string;
    static const std::vector<Macro> table = {
        {"@NAZWA", "Pokazuje nazwę płatnika", [](S) { return rtf(values_.name); }},
        {"@ADRES", "Pokazuje adres płatnika", [](S) { return rtf(values_.address); }},
        {"@KWOTA", "Kwota opłaty", [](S) { return amountField(values_.amount); }},
        {"@NIP", "NIP płatnika", [](S) { return S(); }},
        {"@ODSETKI", "Odsetki od opłaty", [](S) { return amountField(values_.interest); }},
        {"@NRDOK", "Numer dokumentu", [](S) { return rtf(values_.document); }},
        {"@NRLICZ", "Numer dokumentu wg licznika", [](S) { return values_.number; }},
        {"@RODZAJ", "Rodzaj opłaty", [](S) { return rtf(values_.kind); }},
        {"@INFO", "Informacje o opłacie", [](S) { return rtf(values_.info); }},
        {"@IDENT", "Identyfikator opłaty", [](S) { return values_.ident; }},
        {"@DATAOP", "Data zarejestrowania opłaty", [](S) { return values_.date; }},
        {"@RAZEM", "Kwota opłaty + odsetki", [](S) { return amountField(values_.amount + values_.interest); }},
        {"@DATA", "Pokazuje aktualna datę", [](S) { return core::DateToStr(core::Now()); }},
        {"@SLOWKWO", "Kwota opłaty  słownie", [](S) { return AmountInWords(values_.amount); }},
        {"@SLOWODS", "Kwota odsetek słownie", [](S) { return AmountInWords(values_.interest); }},
        {"@SLOWRAZ", "Kwota razem   słownie", [](S) { return AmountInWords(values_.amount + values_.interest); }},
        {"@OPER", "Operator", [](S) { return operatorName ? rtf(operatorName()) : S(); }},
    };
    return table;
}
