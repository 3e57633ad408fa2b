/*
 * Copies contractor rows into records and composes the SQL that searches for them. The search
 * starts from a condition that is always present and appends the others with AND, so any filter
 * may be missing. Typed values pass through quoteText to become literals, while column names
 * chosen by the caller pass through safeOrderColumn because a name cannot be quoted as a literal.
 * Tax numbers get an extra condition covering their dashed spellings.
 */
#ifndef VELMORA_REDUCED
#include "tlfin/TLKontrahent.h"

#include <memory>

#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/db/Predicate.h"
#include "utils/VariaTokens.h"

namespace tlfin {

// Every member is assigned, so a record that is reused keeps nothing from an earlier row.
void TLKontrahent::fromDataSet(const data::DataSet& rows) {
    auto text = [&rows](const char* name) { return core::Trim(rows.FieldByName(name).AsString()); };
    const data::Field& nr = rows.FieldByName("NR_KONTRAH");
    nrKontrah = nr.IsNull() ? 0 : nr.AsInteger();
    nazwa = text("NAZWA");
    nazwaKrotka = text("NAZWA_KROTKA");
    kod = text("KOD");
    poczta = text("POCZTA");
    miejscowosc = text("MIEJSCOWOSC");
    ulica = text("ULICA");
    nrDomu = text("NR_DOMU");
    nrLokalu = text("NR_LOKALU");
    telefon = text("TELEFON");
    fax = text("FAX");
    nip = text("NIP");
    typid = text("TYPID");
    id = text("ID");
    bank = text("BANK");
    kontoBank = text("KONTO_BANK");
}

std::string quoteText(const std::string& text) { return core::QuotedStr(text, '\''); }

namespace {

// Equal to a complete form, else LIKE the form followed by "%".
mng::Predicate* nipTest(const std::string& column, const std::string& value, std::size_t completeLength) {
    // The length tells a finished number from a beginning: 10 characters for bare digits, 13 for
    // the dashed forms, which add three dashes.
    if (value.size() == completeLength) return new mng::ComparePredicate(column, quoteText(value), mng::ComparePredicate::Eq, mng::Predicate::Or);
    return new mng::LikePredicate(column, quoteText(value + "%"), mng::Predicate::Or);
}

std::string nipPiece(const std::string& digits, std::size_t from, std::size_t count) {
    // substr throws when the start lies past the end, hence the test; a count that runs over the
    // end is simply cut short.
    return from < digits.size() ? digits.substr(from, count) : std::string();
}

}  // namespace

std::string nipCondition(mng::ConnectionMan*, const std::string& text, const std::string& column) {
    const std::string typed = core::Trim(text);
    if (typed.empty()) return {};
    std::string digits = typed;
    // Each pass splits at one separator and joins the pieces again, so "123-456-78-90" becomes
    // "1234567890". Dropping "%" and "_" also keeps typed wildcards out of the LIKE patterns built
    // below.
    for (char separator : {'-', '%', '_'}) {
        varia::Tokens pieces(digits, separator, false);
        std::string joined;
        for (const auto& piece : pieces) joined += piece.text;
        digits = joined;
    }
    mng::ComplexPredicate group(mng::Predicate::And);
    group.add(nipTest(column, digits, 10));
    // Up to three digits the dashed forms equal the bare digits, so they would only repeat the
    // first test.
    if (digits.size() > 3) {
        // characters 1-3, 4-6, 7-8, 9-10 (form A) and 1-3, 4-5, 6-7, 8-10 (form B)
        auto form = [&digits](std::initializer_list<std::pair<std::size_t, std::size_t>> pieces) {
            std::string text;
            for (const auto& [from, count] : pieces) {
                // Stopping where the digits run out avoids a trailing dash: "123456" gives
                // "123-456" in form A and "123-45-6" in form B, and both are then searched as
                // beginnings.
                if (from >= digits.size()) break;
                if (!text.empty()) text += '-';
                text += nipPiece(digits, from, count);
            }
            return text;
        };
        group.add(nipTest(column, form({{0, 3}, {3, 3}, {6, 2}, {8, 2}}), 13));
        group.add(nipTest(column, form({{0, 3}, {3, 2}, {5, 2}, {7, 3}}), 13));
    }
    // The parentheses keep the alternatives together when the caller joins this condition to
    // others.
    std::string condition = "(";
    condition += core::Trim(group.ownSQL());
    return condition + ")";
}

std::string safeOrderColumn(const std::string& column) {
    const std::string c = core::Trim(column);
    // The empty test comes first because c[0] is read after it. A name such as "nazwa" is returned
    // as "NAZWA", while "NAZWA DESC" falls back to NR_KONTRAH because of its space.
    bool ok = !c.empty() && !(c[0] >= '0' && c[0] <= '9');
    for (char ch : c)
        ok = ok && ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_');
    return ok ? core::UpperCase(c) : std::string("NR_KONTRAH");
}

namespace {

std::string kontrahContains(const std::string& column, const std::string& value) {
    std::string condition = "UPPER(";
    condition += column;
    condition += ") LIKE ";
    std::string pattern = "%";
    // The value is upper-cased to match UPPER on the column, so the search ignores case: "bank" on
    // A.NAZWA gives UPPER(A.NAZWA) LIKE '%BANK%'.
    pattern += core::AnsiUpperCase(value);
    pattern += '%';
    return condition + quoteText(pattern);
}

}  // namespace

std::string contractorSearchSQL(const KontrahSearch& s) {
    // This first condition leaves out the row numbered 0 and also supplies the WHERE that every
    // later " AND " needs.
    std::string sql = "SELECT A.* FROM B_KONTRA A WHERE A.NR_KONTRAH <> 0";
    auto add = [&sql](const std::string& condition) { sql += " AND " + condition; };
    if (!s.presetColumn.empty()) add(kontrahContains("A." + safeOrderColumn(s.presetColumn), s.presetValue));
    if (s.hasNumber) add("A.NR_KONTRAH = " + std::to_string(s.number));
    const struct {
        const std::string& value;
        const char* column;
    } texts[] = {{s.nazwa, "A.NAZWA"}, {s.nazwaKrotka, "A.NAZWA_KROTKA"}, {s.nip, "A.NIP"},
                 {s.miejscowosc, "A.MIEJSCOWOSC"}, {s.ulica, "A.ULICA"}};
    for (const auto& t : texts) {
        const std::string value = core::Trim(t.value);
        if (value.empty()) continue;
        // Compares addresses, not texts, so only the tax number row takes this branch even if
        // another field holds the same text. It works because the array holds references into the
        // search; copies would never match.
        if (&t.value == &s.nip)
        {
            // AND binds tighter than OR, so the pair needs its own parentheses. The blank check
            // above ensures that nipCondition does not return an empty right-hand side.
            std::string either = "(";
            either += kontrahContains(t.column, value);
            either += " OR ";
            either += nipCondition(nullptr, core::AnsiUpperCase(value), "NIP");
            add(either + ")");
        }
        else
            add(kontrahContains(t.column, value));
    }
    // EXISTS rather than a join keeps each contractor to one row of the result. The group code is
    // compared as given, untrimmed.
    if (!s.groupCode.empty())
        add("EXISTS (SELECT 1 FROM B_GRKH G WHERE G.NR_KONTRAH = A.NR_KONTRAH AND G.KOD = " + quoteText(s.groupCode) + ")");
    return sql + " ORDER BY A." + safeOrderColumn(s.orderColumn);
}

std::string groupMembershipSQL(int nrKontrah) {
    // The inner join drops a membership whose group code has no row in B_SLOGRKH.
    return "SELECT B_GRKH.*,B_SLOGRKH.OPIS OPIS FROM B_GRKH,B_SLOGRKH      WHERE B_GRKH.KOD = B_SLOGRKH.KOD       "
           "AND B_GRKH.NR_KONTRAH = " +
           std::to_string(nrKontrah) + " ORDER BY B_GRKH.KOD";
}

}  // namespace tlfin
#endif
