/*
 * Composes a search of the target register from the fields of a reference entity and walks the
 * rows it gives. find() copies the reference and runs the stages through open(); there build()
 * makes the SQL and leaves the values with utl_, which then hands them to a statement kept in
 * statements_ under its text. query_ points at the kept statement whose result is open, so the
 * caller reads with eof(), current() and next() before the next find(). build() sets conditions_
 * anew each time, and open() runs nothing when it stays false.
 */
#include "transfer/SimilarFinder.h"

#include <algorithm>
#include <vector>

#include "NOMARIS/LoaderNM.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/DataSet.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/Predicate.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "transfer/QueryUtl.h"

namespace nms {

namespace {
// Ends the result but keeps the statement prepared (close() would unprepare it).
void closeResult(mng::QueryDB* q) {
    if (q && q->dataSet().Active()) q->dataSet().Close();
}
constexpr int tMain = 0, tAdres = 1, tFiz = 2, tPrawne = 3, tMalz = 4;
// Texts holding written ids (couples) are seldom used twice: the kept statements are
// dropped when there are more of them than this.
constexpr std::size_t kMaxStatements = 64;

// The name is joined into the text of a SET STATISTICS command, where it can't be a parameter.
// Only capitals, digits, _ and $ pass, so RDB$PRIMARY1 is taken, while an empty name or one with a
// space or a small letter is skipped.
bool plainName(const std::string& s) {
    if (s.empty()) return false;
    for (const char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$')) return false;
    return true;
}
}  // namespace

// The loader gets the same transaction as the searches, so current() reads its entity in the view
// in which the row was found. A transaction made here isn't started yet; open() does that.
SimilarFinder::SimilarFinder(mng::ConnectionMan* connection, mng::TransactionDB* transaction)
    : connection_(connection), transaction_(transaction) {
    if (!transaction_) {
        own_ = connection_->createTransaction();
        transaction_ = own_.get();
    }
    utl_ = std::make_unique<QueryUtl>(*connection_);
    loader_ = std::make_unique<LoaderNM>(*connection_, transaction_, true);
}

// The statements were made by the transaction, so they go before own_ is released.
SimilarFinder::~SimilarFinder() {
    loader_.reset();
    utl_.reset();
    dropStatements();
    own_.reset();
}

// query_ points into statements_ and must be cleared before the map is. An error while closing one
// statement is swallowed, so the rest are still dropped and nothing escapes the destructor.
void SimilarFinder::dropStatements() {
    query_ = nullptr;
    for (auto& [text, q] : statements_) {
        try {
            q->close();
        } catch (...) {
        }
    }
    statements_.clear();
}

bool SimilarFinder::refreshStatistics() {
    closeResult(query_);
    dropStatements();
    std::vector<std::string> names;
    // A transaction of its own: the caller's one goes on uncommitted.
    auto tx = connection_->createTransaction();
    // The names are gathered in full and the select closed before the same query object runs the
    // SET STATISTICS commands. The query is released before the commit. Any error here rolls back
    // and gives false instead of reaching the search.
    try {
        tx->startTransaction();
        auto q = tx->newQuery();
        q->setSQL(
            "select RDB$INDEX_NAME from RDB$INDICES where RDB$RELATION_NAME in "
            "('NM_MAIN', 'NM_ADRES', 'NM_FIZ', 'NM_PRAWNE', 'NM_MALZ') and coalesce(RDB$INDEX_INACTIVE, 0) = 0");
        q->open();
        for (; !q->isEof(); q->next()) {
            const std::string name = core::Trim(q->fieldByName("RDB$INDEX_NAME").AsString());
            if (plainName(name)) names.push_back(name);
        }
        q->close();
        for (const std::string& name : names) q->execSQL("SET STATISTICS INDEX " + name);
        q.reset();
        tx->commit();
        return true;
    } catch (...) {
        try {
            if (tx->isActive()) tx->rollback();
        } catch (...) {
        }
        return false;
    }
}

// Must agree with the fields build() puts under numbers: PESEL counts for kind F only.
bool SimilarFinder::hasNumbers() const {
    if (filled(reference_.getNip()) || filled(reference_.getRegon())) return true;
    return reference_.getRodzajObslugiwany() == 'F' && filled(reference_.getOsobaFiz().getPesel());
}

void SimilarFinder::find(const Podmiot& reference) {
    reference_ = reference;
    lastStage_ = -1;
    closeResult(query_);
    query_ = nullptr;
    // A fresh view of the target for every search: it sees what the steps committed since.
    if (own_ && own_->isActive()) own_->commit();
    // The target fills during a transfer: the plans made for the empty register would walk
    // the town's or the first name's index for every search.
    // Where the server refuses, the statements are at least prepared again for the bigger target.
    if (++searches_ >= nextRefresh_) {
        // Doubling makes the refreshes ever rarer: with the starting value 64 they come at
        // searches 64, 128, 256 and so on.
        nextRefresh_ = searches_ * 2;
        if (!refreshStatistics()) dropStatements();
    }
    // A reference with nothing filled would match every entity of the target: none found.
    if (!open(stAll)) return;
    // Without numbers the first stage already held just the other criteria, so a further stage
    // could add nothing. With a NIP and a town, say, both are tried together, then the town alone,
    // then the NIP alone.
    if (!eof() || !hasNumbers()) return;
    if (open(stNoNumbers) && !eof()) return;
    open(stNumbers);
}

// Runs one stage and tells whether it had a condition, not whether it found a row; eof() answers
// that. On false query_ stays null and lastStage_ keeps its value.
bool SimilarFinder::open(int stage) {
    closeResult(query_);
    query_ = nullptr;
    // The values go straight to the kept statement: the query need not read its text again.
    mng::Query q = build(stage);
    if (!conditions_) return false;
    // The condition values are parameters and not part of the text, so references with the same
    // fields filled share one statement.
    const std::string text = q.getSQL(false);
    // This must come before the slot is taken, as clearing the map would leave the slot reference
    // dangling. With 64 statements kept, a new text empties the map and starts again from one; a
    // known text leaves it alone.
    if (statements_.size() >= kMaxStatements && !statements_.count(text)) dropStatements();
    auto& slot = statements_[text];
    if (!slot) {
        slot = transaction_->newQuery();
        slot->setSQL(text);
        slot->prepare();
    }
    utl_->applyValues(slot->params());
    // find() has just committed the finder's own transaction, so the first stage starts it again
    // and the later stages go on in it.
    if (!transaction_->isActive()) transaction_->startTransaction();
    slot->open();
    query_ = slot.get();
    lastStage_ = stage;
    return true;
}

bool SimilarFinder::eof() const { return !query_ || query_->isEof(); }

void SimilarFinder::next() {
    if (query_) query_->next();
}

// Needs a current row: query_ is used unchecked, so call it only while eof() is false.
Podmiot SimilarFinder::current() {
    const mng::PodmiotID id(query_->fieldByName("ID_OSOBY").AsInteger(), query_->fieldByName("ID_ADRESU").AsInteger());
    return loader_->load(id, false);
}

bool SimilarFinder::add(mng::Query& query, int table, const char* column, const mng::dbString& value,
                        bool upperColumn) {
    const bool added = utl_->addCondition(query, table, column, value.text(), upperColumn);
    conditions_ = conditions_ || added;
    return added;
}

// Here the value is put in capitals and the column is compared as it stands, for columns that
// already hold capitals; add() can have the column raised instead.
bool SimilarFinder::addUpper(mng::Query& query, int table, const char* column, const std::string& value) {
    const bool added = utl_->addCondition(query, table, column, core::AnsiUpperCase(value), false);
    conditions_ = conditions_ || added;
    return added;
}

// Finds a NIP under three spellings. Dashes in the reference are dropped first, so both 1234567890
// and 123-456-78-90 are sought as 1234567890, 123-456-78-90 and 123-45-67-890.
void SimilarFinder::addNip(mng::Query& query, const std::string& nip) {
    std::string d = core::Trim(nip);
    d.erase(std::remove(d.begin(), d.end(), '-'), d.end());
    if (d.empty()) return;
    // substr() throws when the start lies beyond the end, so a NIP that is too short gives empty
    // pieces: 12345 becomes 123-45--.
    auto piece = [&](std::size_t from, std::size_t n) { return from < d.size() ? d.substr(from, n) : std::string(); };
    const std::string forms[3] = {
        d,
        piece(0, 3) + "-" + piece(3, 3) + "-" + piece(6, 2) + "-" + piece(8, 2),
        piece(0, 3) + "-" + piece(3, 2) + "-" + piece(5, 2) + "-" + piece(7, 3),
    };
    const std::string column = QueryUtl::column(tMain, "nip");
    auto* first = new mng::ComparePredicate(column, ":NIP_A", mng::ComparePredicate::Eq, mng::Predicate::Or);
    // The three spellings are grouped in one predicate, so that their Or stays among them and the
    // group as a whole is joined to the other criteria with And.
    auto* all = new mng::ComplexPredicate(first, mng::Predicate::And);
    all->add(new mng::ComparePredicate(column, ":NIP_B", mng::ComparePredicate::Eq, mng::Predicate::Or));
    all->add(new mng::ComparePredicate(column, ":NIP_C", mng::ComparePredicate::Eq, mng::Predicate::And));
    query.addWhere(all);
    const char* names[3] = {"NIP_A", "NIP_B", "NIP_C"};
    for (int i = 0; i < 3; ++i) utl_->deferValue(query, names[i], mng::fkString, core::Variant(forms[i]));
    conditions_ = true;
}

// A spouse's id as a parameter: the couples' searches share one prepared statement.
void SimilarFinder::addSpouse(mng::Query& query, const char* column, int id) {
    if (id < 1) return;
    const std::string name = QueryUtl::paramName(tMalz, column);
    query.addWhere(new mng::ComparePredicate(QueryUtl::column(tMalz, column), ":" + name, mng::ComparePredicate::Eq,
                                             mng::Predicate::And));
    utl_->deferValue(query, name, mng::fkInteger, core::Variant(id));
    conditions_ = true;
}

// Puts the values into the returned query itself, unlike open(), which gives them to the kept
// statement.
mng::Query SimilarFinder::buildQuery(int stage) {
    mng::Query q = build(stage);
    utl_->applyValues(q);
    return q;
}

mng::Query SimilarFinder::build(int stage) {
    stage_ = stage;
    conditions_ = false;
    const char kind = reference_.getRodzajObslugiwany();
    // An unhandled kind leaves conditions_ false, so open() takes it as nothing to search by. The
    // return comes before deferValues(true), so no deferring is left switched on.
    if (kind != 'F' && kind != 'P' && kind != 'M' && kind != 'N') return mng::Query();
    mng::Query q = utl_->buildQuery(kind, true);
    utl_->deferValues(true);
    // stAll turns both flags on; each of the other stages turns one off.
    const bool numbers = stage != stNoNumbers;
    const bool others = stage != stNumbers;
    const Podmiot& r = reference_;

    if (numbers) {
        addNip(q, r.getNip().text());
        add(q, tMain, "regon", r.getRegon(), false);
    }
    if (others) {
        if (kind == 'N') addUpper(q, tMain, "nazwa_up", r.getNazwa());
        add(q, tMain, "pkd", r.getPkd(), true);
        add(q, tMain, "telefon", r.getTelefon(), false);
        add(q, tMain, "email", r.getEmail(), true);
    }
    if (kind == 'F') {
        const OsobaFiz& o = r.getOsobaFiz();
        if (numbers) add(q, tFiz, "pesel", o.getPesel(), false);
        if (others) {
            addUpper(q, tFiz, "nazwisko_up", o.getNazwisko().text());
            addUpper(q, tFiz, "imie_up", o.getImie().text());
            add(q, tFiz, "imie_drugie", o.getImieDrugie(), true);
            add(q, tFiz, "imie_ojca", o.getImieOjca(), true);
            add(q, tFiz, "imie_matki", o.getImieMatki(), true);
            add(q, tFiz, "nr_dowodu", o.getNrDowodu(), true);
        }
    } else if (kind == 'P' && others) {
        const OsobaPrw& o = r.getOsobaPrw();
        addUpper(q, tPrawne, "nazwa_pln_up", o.getNazwaPln().text());
        addUpper(q, tPrawne, "nazwa_skr_up", o.getNazwaSkr().text());
        add(q, tPrawne, "ekd", o.getEkd(), false);
        add(q, tPrawne, "www", o.getWww(), true);
        // The KRS number goes with the other criteria: it stays in stNoNumbers and is absent from
        // stNumbers, and hasNumbers() doesn't count it.
        add(q, tPrawne, "numer_krs", o.getKrs(), false);
        add(q, tPrawne, "nazwa_sadu", o.getNazwaSadu(), true);
    } else if (kind == 'M' && others) {
        const OsobaMlz& o = r.getOsobaMlz();
        addUpper(q, tMalz, "nazwa_mlz_up", o.getNazwa());
        // The ids are compared as they stand with those of the target, so the reference must
        // already carry target ids for its spouses.
        addSpouse(q, "id_osoby_x", o.getMazId().getValue());
        addSpouse(q, "id_osoby_y", o.getZonaId().getValue());
    }
    if (others) {
        addUpper(q, tAdres, "miasto_up", r.getMiasto().text());
        addUpper(q, tAdres, "ulica_up", r.getUlica().text());
        addUpper(q, tAdres, "dom_up", r.getDom().text());
        add(q, tAdres, "lokal", r.getLokal(), true);
        add(q, tAdres, "kod", r.getKod(), false);
        add(q, tAdres, "poczta", r.getPoczta(), true);
    }
    // current() reads ID_OSOBY and ID_ADRESU from the row, so these two columns must stay in the
    // list.
    std::string columns = QueryUtl::column(tMain, "id_osoby") + ", " + QueryUtl::column(tAdres, "id_adresu") + ", " +
                          QueryUtl::column(tMain, "nip") + ", " + QueryUtl::column(tMain, "regon");
    if (kind == 'F') columns += ", " + QueryUtl::column(tFiz, "pesel");
    q.setColumns(columns);
    const mng::PodmiotID id = r.getPodmiotID();
    // Keeps the reference itself out of its own result. For person 7 with address 3 only the row
    // with both ids is left out; person 7 with address 4 still comes. The ids are written into the
    // text, so such a reference gets a statement of its own, and conditions_ is not set, as
    // excluding a row is no criterion.
    if (id.isDefined() && id.hasAddress()) {
        std::string self(1, '(');
        self += QueryUtl::column(tMain, "id_osoby");
        self += " <> ";
        self += std::to_string(id.getIdOsoby());
        self += " OR ";
        self += QueryUtl::column(tAdres, "id_adresu");
        self += " <> ";
        self += std::to_string(id.getIdAdresu());
        self += ')';
        q.addWhere(new mng::ExplicitPredicate(self));
    }
    utl_->deferValues(false);
    return q;
}

}  // namespace nms
