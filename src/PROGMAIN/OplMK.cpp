#include "OplMK.h"

#include "PROGUTIL/AmountInWords.h"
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

std::vector<OplMK::Macro> OplMK::macros()
{
    auto fixed = [](const std::string& v) { return [v](const std::string&) { return v; }; };
    const Values& v = values_;
    const core::Currency total = v.amount + v.interest;
    return {
        {"NAZWA", "Pokazuje nazwę płatnika", fixed(v.name)},
        {"ADRES", "Pokazuje adres płatnika", fixed(v.address)},
        {"KWOTA", "Kwota opłaty", fixed(amountField(v.amount))},
        {"NIP", "NIP płatnika", fixed("")},
        {"ODSETKI", "Odsetki od opłaty", fixed(amountField(v.interest))},
        {"NRDOK", "Numer dokumentu", fixed(v.document)},
        {"NRLICZ", "Numer dokumentu wg licznika", fixed(v.number)},
        {"RODZAJ", "Rodzaj opłaty", fixed(v.kind)},
        {"INFO", "Informacje o opłacie", fixed(v.info)},
        {"IDENT", "Identyfikator opłaty", fixed(v.ident)},
        {"DATAOP", "Data zarejestrowania opłaty", fixed(v.date)},
        {"RAZEM", "Kwota opłaty + odsetki", fixed(amountField(total))},
        {"DATA", "Pokazuje aktualna datę", [](const std::string&) { return core::DateToStr(core::Now()); }},
        {"SLOWKWO", "Kwota opłaty  słownie", fixed(AmountInWords(v.amount))},
        {"SLOWODS", "Kwota odsetek słownie", fixed(AmountInWords(v.interest))},
        {"SLOWRAZ", "Kwota razem   słownie", fixed(AmountInWords(total))},
        {"OPER", "Operator", [](const std::string&) { return operatorName ? operatorName() : std::string(); }},
    };
}
