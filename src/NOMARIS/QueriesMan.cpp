/*
 * Turns the filled-in fields of a person and an address into SQL conditions with named parameters.
 * Each condition puts its value into a Bindings and only the parameter name into the text; the
 * conditions are chained, and finish hands the chain to the query and then binds the values. Empty
 * fields give null conditions, so a search with nothing filled in makes the functions return
 * false. addPodmiotConditions puts a whole search together, and when sorting by surname it may
 * read from a stored procedure, which fitToCount can later change back to plain joins.
 */
#include "NOMARIS/QueriesMan.h"

#include "NOMARIS/Osoba.h"
#include "NOMARIS/PlatformNM.h"
#include "NOMARIS/Podmiot.h"
#include "core/DateTime.h"
#include "core/Text.h"
#include "data/Params.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"

namespace nms::QueriesMan {

const char* const kAliasGlw = "NM_TA_GLW";
const char* const kAliasFiz = "NM_TA_FIZ";
const char* const kAliasPrw = "NM_TA_PRW";
const char* const kAliasMlz = "NM_TA_MLZ";
const char* const kAliasAdr = "NM_TA_ADR";

namespace {

std::string col(const std::string& alias, const std::string& column, bool qualified) {
    return qualified && !alias.empty() ? alias + "." + column : column;
}

bool has(const mng::dbString& s) { return !s.isNull() && !s.value().empty(); }

// Appends a predicate (or chain) to a local chain.
void chain(mng::Predicate*& head, mng::Predicate* p) {
    if (!p) return;
    if (!head) head = p;
    else head->append(p, true);
}

// Null for a field not filled in, which chain skips, so callers can line up the columns without
// testing each. exact and exact2 are the lengths of a complete value; -1 matches no length.
mng::Predicate* cond(Bindings& b, const std::string& alias, const std::string& column, const mng::dbString& v,
                     bool qualified, bool upper, int exact = -1, int exact2 = -1) {
    if (!has(v)) return nullptr;
    return makeCondition(b, alias, column, addWildcard(v.value(), exact, exact2), qualified, upper);
}

mng::Predicate* idCondition(Bindings& b, const std::string& alias, const std::string& column, int id, bool qualified) {
    const std::string name = b.add(alias + "_" + column, core::Variant(id));
    return new mng::ComparePredicate(col(alias, column, qualified), ":" + name);
}

mng::Predicate* equalsLetter(Bindings& b, const std::string& alias, const std::string& column, char letter,
                             bool qualified) {
    const std::string name = b.add(alias + "_" + column, core::Variant(std::string(1, letter)));
    return new mng::ComparePredicate(col(alias, column, qualified), ":" + name);
}

// The main-data conditions of any kind; the id condition alone when the id is defined.
mng::Predicate* mainConditions(Bindings& b, const Osoba& o, bool skipName, bool qualified, const std::string& idAlias) {
    // A defined id makes the other criteria pointless, so they are ignored. idAlias lets the
    // caller test it on the detail table, for example as NM_TA_FIZ.ID_OSOBY.
    if (o.getId().isDefined()) return idCondition(b, idAlias, "ID_OSOBY", o.getId().getValue(), qualified);
    mng::Predicate* head = nullptr;
    if (!skipName) {
        const std::string name = o.getNazwa();
        if (!name.empty()) chain(head, makeCondition(b, kAliasGlw, "NAZWA_UP", addWildcard(name, -1), qualified, false));
    }
    if (has(o.getNip())) chain(head, nipCondition(b, o.getNip().value(), qualified, kAliasGlw));
    // Complete at 9 or 14 characters: 123456789 is compared as it stands, while 12345 becomes
    // 12345% when wildcards are forced.
    chain(head, cond(b, kAliasGlw, "REGON", o.getRegon(), qualified, false, 9, 14));
    chain(head, cond(b, kAliasGlw, "PKD", o.getPkd(), qualified, true));
    chain(head, cond(b, kAliasGlw, "TELEFON", o.getTelefon(), qualified, false));
    chain(head, cond(b, kAliasGlw, "EMAIL", o.getEmail(), qualified, true));
    const RachunekBankowy rb = o.getRachunekBankowy();
    if (rb.isDefined())
        chain(head, makeCondition(b, kAliasGlw, "RB_NUMER", addWildcard(rb.getNumber(), -1), qualified, true));
    return head;
}

// A natural person's main name is the surname, a blank and the first names (the register
// composes it so on every save), so whatever the surname matches, NAZWA_UP starts with the
// surname's letters before the first wildcard, upper-cased. Sorted by name, the procedure
// NM_OSOBY_WG_NAZWY gives exactly the persons whose NAZWA_UP starts with them, already in
// NAZWA order, and drives the joins (outer joins, which the server does not reorder); no
// ORDER BY is sent, and the server reads the first packet without touching the other
// matches. Empty when the search is not such a one.
std::string surnamePrefix(const Osoba& o, int sortKind) {
    if (sortKind != Defines::rsNazwa || o.getRodzajObslugiwany() != 'F' || o.getId().isDefined()) return {};
    const auto* fiz = dynamic_cast<const OsobaFiz*>(&o);
    if (!fiz || !has(fiz->getNazwisko())) return {};
    const std::string& surname = fiz->getNazwisko().value();
    // Kow%ski gives KOW and Kowalski gives KOWALSKI. A surname beginning with a wildcard gives an
    // empty prefix, and the ordinary joins are then used.
    return core::AnsiUpperCase(surname.substr(0, surname.find_first_of("%_")));
}

std::string fromNamesInOrder(const std::string& param, bool withAddress) {
    // Keeps the aliases of fromText, so the same conditions fit both texts. With addresses joined,
    // a person who has several comes once for each.
    std::string s = std::string("NM_OSOBY_WG_NAZWY(:") + param + ") NM_TA_OD LEFT OUTER JOIN NM_FIZ " + kAliasFiz +
                    " ON (" + kAliasFiz + ".ID_OSOBY = NM_TA_OD.ID_OSOBY) LEFT OUTER JOIN NM_MAIN " + kAliasGlw +
                    " ON (" + kAliasGlw + ".ID_OSOBY = NM_TA_OD.ID_OSOBY)";
    if (withAddress)
        s += std::string(" LEFT OUTER JOIN NM_ADRES ") + kAliasAdr + " ON (" + kAliasAdr + ".ID_OSOBY = NM_TA_OD.ID_OSOBY)";
    return s;
}

// The same bound on the plain joins, for the count: NAZWA_UP starts with the letters, and
// NAZWA is not below them (upper case never has a higher code than its letter in
// Windows-1250). On the procedure's rows it only filters, and the inner join with the
// natural persons is kept by its key being there.
mng::Predicate* surnameBounds(const std::string& param) {
    return new mng::ExplicitPredicate(std::string(kAliasGlw) + ".NAZWA_UP STARTING WITH :" + param + " AND " +
                                      kAliasGlw + ".NAZWA >= :" + param + " AND " + kAliasFiz +
                                      ".ID_OSOBY IS NOT NULL");
}

bool finish(mng::Query& q, mng::Predicate* p, const Bindings& b) {
    if (!p) return false;
    // The order matters: bind looks each name up among the query's parameters and passes over
    // those it does not find, so the text that mentions them must be there first.
    q.addWhere(p);
    b.bind(q);
    return true;
}

}  // namespace

// Gives every value a name of its own within this Bindings: a second NM_TA_GLW_NIP becomes
// NM_TA_GLW_NIP_2, a third NM_TA_GLW_NIP_3. Separate Bindings do not know of each other, so those
// used on one query need different base names.
std::string Bindings::add(const std::string& base, const core::Variant& value) {
    std::string name = core::UpperCase(base);
    int n = 1;
    auto taken = [this](const std::string& s) {
        for (const auto& v : values)
            if (v.first == s) return true;
        return false;
    };
    while (taken(name)) name = core::UpperCase(base) + "_" + std::to_string(++n);
    values.emplace_back(name, value);
    return name;
}

void Bindings::bind(mng::Query& query) const {
    for (const auto& [name, value] : values) {
        data::Param* p = query.params().FindParam(name);
        if (p) p->SetValue(value);
    }
}

// The value is always upper-cased, so the column must hold upper case itself, as NAZWA_UP does, or
// be wrapped by upperColumn. A % or _ anywhere in the value selects LIKE: kow% on NAZWA_UP
// searches for KOW%.
mng::Predicate* makeCondition(Bindings& b, const std::string& alias, const std::string& column, const std::string& value,
                              bool qualified, bool upperColumn) {
    std::string left = col(alias, column, qualified);
    if (upperColumn) left = "UPPER(" + left + ")";
    const std::string name = b.add((alias.empty() ? std::string() : alias + "_") + column,
                                   core::Variant(core::AnsiUpperCase(value)));
    if (value.find_first_of("%_") != std::string::npos) return new mng::LikePredicate(left, ":" + name);
    return new mng::ComparePredicate(left, ":" + name);
}

std::string addWildcard(const std::string& value, int exact, int exact2) {
    // isStarted is tested first, so parameters are not asked of a platform that is not running;
    // until it runs, wildcards are added.
    const bool forced = !Platform::instance().isStarted() || Platform::instance().getParams().forceWildcards();
    if (!forced || value.empty()) return value;
    const char last = value.back();
    if (last == '%' || last == '_') return value;
    const int len = int(core::charLength(value));
    if (len == exact || len == exact2) return value;
    return value + "%";
}

// Finds a NIP however its dashes are placed, by searching for the digits in three layouts:
// 1234567890, 123-456-78-90 and 123-45-67-890. Dashes and wildcards in the given text are removed
// first.
mng::Predicate* nipCondition(Bindings& b, const std::string& nip, bool qualified, const std::string& alias) {
    std::string d;
    for (char c : nip)
        if (c != '-' && c != '%' && c != '_') d += c;
    const std::string column = col(alias, "NIP", qualified);
    // full is the length of a finished number in the given layout, 10 plain or 13 with dashes; any
    // other length becomes a prefix search.
    auto alt = [&](const std::string& v, std::size_t full, int connector) -> mng::Predicate* {
        const std::string name = b.add((alias.empty() ? std::string() : alias + "_") + "NIP", core::Variant(v));
        if (v.size() == full) return new mng::ComparePredicate(column, ":" + name, mng::ComparePredicate::Eq, connector);
        // add has just put this entry last, so back() is the one to extend.
        b.values.back().second = core::Variant(v + "%");
        return new mng::LikePredicate(column, ":" + name, connector);
    };
    mng::Predicate* head = alt(d, 10, d.size() > 3 ? mng::Predicate::Or : mng::Predicate::And);
    // Up to three digits the layouts do not differ yet, and 123% also finds 123-45-67-890, so one
    // condition is enough.
    if (d.size() > 3) {
        auto group = [&d](std::string& out, std::size_t from, std::size_t len) {
            out.push_back('-');
            out.append(d, from, len);
        };
        // With 1234567 the groups give 123-456-7 here and 123-45-67 for c. The size tests keep a
        // dash from being added with no digit after it.
        std::string a = d.substr(0, 3);
        group(a, 3, 3);
        if (d.size() > 6) group(a, 6, 2);
        if (d.size() > 8) group(a, 8, 2);
        std::string c = d.substr(0, 3);
        group(c, 3, 2);
        if (d.size() > 5) group(c, 5, 2);
        if (d.size() > 7) group(c, 7, 3);
        head->append(alt(a, 13, mng::Predicate::Or), true);
        head->append(alt(c, 13, mng::Predicate::And), true);
    }
    // Wrapped as one predicate, so the Or between the layouts does not mix with conditions chained
    // after it.
    return new mng::ComplexPredicate(head, mng::Predicate::And);
}

// A defined address id is used alone. Null means no address criterion, so addPodmiotConditions
// then joins NM_ADRES only if its columns are wanted.
mng::Predicate* adresConditions(Bindings& b, const Adres& a, bool qualified) {
    if (a.getId().isDefined()) return idCondition(b, kAliasAdr, "ID_ADRESU", a.getId().getValue(), qualified);
    mng::Predicate* head = nullptr;
    chain(head, cond(b, kAliasAdr, "KRAJ", a.getKraj(), qualified, true));
    chain(head, cond(b, kAliasAdr, "WOJEWODZTWO", a.getWojewodztwo(), qualified, true));
    chain(head, cond(b, kAliasAdr, "POWIAT", a.getPowiat(), qualified, true));
    chain(head, cond(b, kAliasAdr, "GMINA", a.getGmina(), qualified, true));
    chain(head, cond(b, kAliasAdr, "DZIELNICA", a.getDzielnica(), qualified, true));
    chain(head, cond(b, kAliasAdr, "MIASTO_UP", a.getMiasto(), qualified, false));
    chain(head, cond(b, kAliasAdr, "ULICA_UP", a.getUlica(), qualified, false));
    chain(head, cond(b, kAliasAdr, "DOM_UP", a.getDom(), qualified, false));
    chain(head, cond(b, kAliasAdr, "LOKAL", a.getLokal(), qualified, true));
    // Six characters make a complete code: 00-950 is compared whole, while 00-9 can become 00-9%.
    chain(head, cond(b, kAliasAdr, "KOD", a.getKod(), qualified, false, 6));
    chain(head, cond(b, kAliasAdr, "POCZTA", a.getPoczta(), qualified, true));
    chain(head, cond(b, kAliasAdr, "TYP_ULICY", a.getTypUlicy(), qualified, true));
    return head;
}

bool addMainQuery(mng::Query& q, const Osoba& o, bool skipName, bool qualified) {
    Bindings b;
    return finish(q, mainConditions(b, o, skipName, qualified, kAliasGlw), b);
}

// The name is skipped in the main conditions because surname and first names are searched on
// columns of NM_FIZ. An object that is not an OsobaFiz adds only the main conditions.
bool addFizQuery(mng::Query& q, const Osoba& osoba, bool qualified) {
    Bindings b;
    if (osoba.getId().isDefined()) return finish(q, mainConditions(b, osoba, true, qualified, kAliasFiz), b);
    mng::Predicate* head = mainConditions(b, osoba, true, qualified, kAliasFiz);
    if (const auto* o = dynamic_cast<const OsobaFiz*>(&osoba)) {
        chain(head, cond(b, kAliasFiz, "PESEL", o->getPesel(), qualified, false, 11));
        chain(head, cond(b, kAliasFiz, "NAZWISKO_UP", o->getNazwisko(), qualified, false));
        chain(head, cond(b, kAliasFiz, "IMIE_UP", o->getImie(), qualified, false));
        chain(head, cond(b, kAliasFiz, "IMIE_DRUGIE", o->getImieDrugie(), qualified, true));
        chain(head, cond(b, kAliasFiz, "IMIE_OJCA", o->getImieOjca(), qualified, true));
        chain(head, cond(b, kAliasFiz, "IMIE_MATKI", o->getImieMatki(), qualified, true));
        chain(head, cond(b, kAliasFiz, "NR_DOWODU", o->getNrDowodu(), qualified, true));
        // A letter is compared only when one was chosen; tdBrak here, like rpBrak for PLEC, leaves
        // the column out.
        if (o->getTypDok() != Defines::tdBrak) chain(head, equalsLetter(b, kAliasFiz, "TYP_DOK", o->getTypDok(), qualified));
        chain(head, cond(b, kAliasFiz, "MIEJSCE_UR", o->getMiejsceUr(), qualified, true));
        if (!o->getDataUr().isNull()) {
            const std::string name = b.add(std::string(kAliasFiz) + "_DATA_UR", core::Variant::fromDateTime(o->getDataUr().value()));
            chain(head, new mng::ComparePredicate(col(kAliasFiz, "DATA_UR", qualified), ":" + name));
        }
        if (o->getPlec() != Defines::rpBrak) chain(head, equalsLetter(b, kAliasFiz, "PLEC", o->getPlec(), qualified));
        chain(head, cond(b, kAliasFiz, "NZW_RODOWE", o->getNazwiskoRodowe(), qualified, true));
        chain(head, cond(b, kAliasFiz, "OBYWATELSTWO", o->getObywatelstwo(), qualified, true));
    }
    return finish(q, head, b);
}

// NAZWA_UP is skipped here too, as this table has name columns of its own. A defined id is tested
// on NM_TA_PRW alone.
bool addPrwQuery(mng::Query& q, const Osoba& osoba, bool qualified) {
    Bindings b;
    if (osoba.getId().isDefined()) return finish(q, mainConditions(b, osoba, true, qualified, kAliasPrw), b);
    mng::Predicate* head = mainConditions(b, osoba, true, qualified, kAliasPrw);
    if (const auto* o = dynamic_cast<const OsobaPrw*>(&osoba)) {
        chain(head, cond(b, kAliasPrw, "NAZWA_PLN_UP", o->getNazwaPln(), qualified, false));
        chain(head, cond(b, kAliasPrw, "NAZWA_SKR_UP", o->getNazwaSkr(), qualified, false));
        chain(head, cond(b, kAliasPrw, "EKD", o->getEkd(), qualified, true));
        chain(head, cond(b, kAliasPrw, "WWW", o->getWww(), qualified, true));
        chain(head, cond(b, kAliasPrw, "NUMER_KRS", o->getKrs(), qualified, false));
        chain(head, cond(b, kAliasPrw, "NAZWA_SADU", o->getNazwaSadu(), qualified, true));
    }
    return finish(q, head, b);
}

// mainConditions may give null here: chain then starts with the name condition, and with no
// criterion at all finish returns false and leaves the query as it was.
bool addMlzQuery(mng::Query& q, const Osoba& osoba, bool qualified) {
    Bindings b;
    if (osoba.getId().isDefined()) return finish(q, mainConditions(b, osoba, true, qualified, kAliasMlz), b);
    mng::Predicate* head = mainConditions(b, osoba, true, qualified, kAliasMlz);
    if (const auto* o = dynamic_cast<const OsobaMlz*>(&osoba))
        chain(head, cond(b, kAliasMlz, "NAZWA_MLZ_UP", o->getNazwaMlz(), qualified, false));
    return finish(q, head, b);
}

namespace {
std::string fromText(char kind, bool withAddress) {
    const char* alias = kind == 'F' ? kAliasFiz : kind == 'P' ? kAliasPrw : kind == 'M' ? kAliasMlz : nullptr;
    const char* table = kind == 'F' ? "NM_FIZ " : kind == 'P' ? "NM_PRAWNE " : "NM_MALZ ";
    std::string s;
    // A kind other than F, P or M has no detail table, so the main table is read alone and the
    // table name chosen above is not used.
    if (!alias) {
        s = std::string("NM_MAIN ") + kAliasGlw;
        if (withAddress)
            s += std::string(" LEFT OUTER JOIN NM_ADRES ") + kAliasAdr + " ON (" + kAliasGlw + ".ID_OSOBY = " +
                 kAliasAdr + ".ID_OSOBY)";
        return s;
    }
    s = std::string(table) + alias + " INNER JOIN NM_MAIN " + kAliasGlw + " ON (" + kAliasGlw + ".ID_OSOBY = " + alias +
        ".ID_OSOBY)";
    // An outer join, so a person with no address still gives a row.
    if (withAddress)
        s += std::string(" LEFT OUTER JOIN NM_ADRES ") + kAliasAdr + " ON (" + kAliasAdr + ".ID_OSOBY = " + alias +
             ".ID_OSOBY)";
    return s;
}

// The detail table serves only the join and the conditions; its columns are not fetched.
std::string columnsText(bool withAddress) {
    std::string s = std::string(kAliasGlw) + ".*";
    if (withAddress) s += std::string(", ") + kAliasAdr + ".*";
    return s;
}
}  // namespace

bool addPodmiotConditions(mng::Query& q, const Podmiot& p, bool withAddressColumns, int sortKind) {
    Bindings ab;
    // Built before FROM is chosen, since a non-null result means NM_ADRES must be joined even when
    // its columns are not wanted.
    mng::Predicate* address = adresConditions(ab, p.getAdres(), true);
    const bool join = withAddressColumns || address;
    q.clear();
    const Osoba& o = p.getOsoba();
    const std::string prefix = surnamePrefix(o, sortKind);
    // Holds only the prefix, under NM_TA_GLW_NAZWA_OD, a name apart from those in ab and kb, which
    // go to the same query.
    Bindings nb;
    const std::string param = prefix.empty() ? std::string() : nb.add(std::string(kAliasGlw) + "_NAZWA_OD", core::Variant(prefix));
    if (prefix.empty()) {
        q.setFrom(fromText(o.getRodzajObslugiwany(), join));
    } else {
        q.setFrom(fromNamesInOrder(param, join));
        // Records the order the procedure already gives, together with the plain joins for
        // counting, to which fitToCount can return.
        q.setSourceOrder(Defines::rodzajSortColumns(Defines::rsNazwa), fromText(o.getRodzajObslugiwany(), join));
    }
    q.setColumns(columnsText(withAddressColumns));
    bool any = o.addConditions(&q);
    if (o.getRodzaj() != 'N') {
        Bindings kb;
        // finish stands left of || so that it runs even when any is already true; the other way
        // round the condition would be lost.
        any = finish(q, equalsLetter(kb, kAliasGlw, "RODZAJ_OSB", o.getRodzaj(), true), kb) || any;
    }
    if (address) {
        // Address names never clash with the person's: they carry the address alias.
        any = finish(q, address, ab) || any;
    }
    if (!prefix.empty()) finish(q, surnameBounds(param), nb);
    return any;
}

void fitToCount(mng::Query& q, int count) {
    // For a small result the procedure gives way to the plain joins. The conditions built here
    // still hold, because both texts use the same aliases. A query with no source order is left
    // alone.
    if (count <= kFewRows && !q.getSourceOrder().empty() && !q.getCountFrom().empty()) q.setFrom(q.getCountFrom());
}

// Kind N reads NM_MAIN without a detail table, so the id is found whatever kind the person is. The
// answer of finish is ignored, as the id condition is never null.
void addIdQuery(mng::Query& q, int idOsoby, bool withAddressColumns) {
    q.clear();
    q.setFrom(fromText('N', withAddressColumns));
    q.setColumns(columnsText(withAddressColumns));
    Bindings b;
    finish(q, idCondition(b, kAliasGlw, "ID_OSOBY", idOsoby, true), b);
}

// Unqualified, since a single table is read under no alias. Kind N searches all kinds; another
// letter narrows the search to it.
void nipQuery(mng::Query& q, const std::string& nip, char rodzaj) {
    q.clear();
    q.setFrom("NM_MAIN ");
    q.setColumns("ID_OSOBY");
    Bindings b;
    mng::Predicate* head = nipCondition(b, nip, false, "");
    if (rodzaj != 'N') chain(head, equalsLetter(b, "", "RODZAJ_OSB", rodzaj, false));
    finish(q, head, b);
}

// The number goes in without addWildcard, so 12345678901 is compared whole even when wildcards are
// forced.
void peselQuery(mng::Query& q, const std::string& pesel) {
    q.clear();
    q.setFrom("NM_FIZ ");
    q.setColumns("ID_OSOBY");
    Bindings b;
    finish(q, makeCondition(b, "", "PESEL", pesel, false, false), b);
}

// The number is taken as given, as in peselQuery: a 9-character REGON does not find a 14-character
// one that begins with it.
void regonQuery(mng::Query& q, const std::string& regon, char rodzaj) {
    q.clear();
    q.setFrom("NM_MAIN ");
    q.setColumns("ID_OSOBY");
    Bindings b;
    mng::Predicate* head = makeCondition(b, "", "REGON", regon, false, false);
    if (rodzaj != 'N') chain(head, equalsLetter(b, "", "RODZAJ_OSB", rodzaj, false));
    finish(q, head, b);
}

}  // namespace nms::QueriesMan
