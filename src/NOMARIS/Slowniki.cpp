/*
 * Reads distinct address texts from NM_ADRES into memory, so that completion works on the lists
 * without asking the database again. Each load empties its list, builds a query and lets readRows
 * pass the rows to a lambda that tidies and stores them. The streets remember which town they
 * belong to and are read again when it changes; the postcodes are merged so that each code is held
 * once.
 */
#include "NOMARIS/Slowniki.h"

#include "NOMARIS/ConnectionNM.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/Field.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"

namespace nms {

namespace {

// Without useUpperCase only the first letter changes: "nowy targ" becomes "Nowy targ". The rest is
// cut at the size of that first letter, which keeps a letter of several bytes whole.
std::string letterCase(const ConnectionNM& c, const std::string& stored) {
    const std::string t = core::Trim(stored);
    if (t.empty()) return t;
    if (c.getParams().useUpperCase()) return core::AnsiUpperCase(t);
    const std::string first = core::charCopy(t, 1, 1);
    return core::AnsiUpperCase(first) + t.substr(first.size());
}

// Runs the query and hands every row to the reader; errors are dropped.
template <class Reader>
bool readRows(ConnectionNM& c, mng::Query& q, Reader reader) {
    // Rows handed over before an error stay with the reader; the result tells the caller whether
    // the list is complete.
    try {
        auto qdb = c.createQuery();
        qdb->openQuery(q);
        for (bool ok = !qdb->isEmpty(); ok; ok = qdb->next()) reader(*qdb);
        qdb->close();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void MiastaSlw::load() {
    items_.clear();
    mng::Query q("NM_ADRES", "miasto_up, miasto", false);
    q.setDistinct(true);
    q.setOrderBy("miasto_up");
    readRows(*connection_, q, [this](mng::QueryDB& r) {
        const std::string t = letterCase(*connection_, r.fieldByName("MIASTO").AsString());
        if (!t.empty()) items_.push_back(t);
    });
}

bool MiastaSlw::fill(std::vector<std::string>& list) const {
    list = items_;
    return !list.empty();
}

bool UliceSlw::setMiasto(const std::string& miasto) {
    if (loaded_ && core::AnsiSameText(miasto, miasto_)) return false;
    miasto_ = miasto;
    // Stays false until the rows are read, so after a failed query the same town is tried again
    // instead of being taken as loaded.
    loaded_ = false;
    items_.clear();
    mng::Query q("NM_ADRES", "ulica_up, ulica", false);
    q.setDistinct(true);
    q.addWhere(new mng::NullPredicate("ulica", true, mng::Predicate::And));
    q.addWhere(new mng::ComparePredicate("ulica", "''", mng::ComparePredicate::Ne));
    if (!miasto.empty()) {
        // The predicate brings the :MIASTO parameter into the query, so it has to be added before
        // the value is set. The value is upper-cased to match the miasto_up column.
        q.addWhere(new mng::ComparePredicate("miasto_up", ":MIASTO"));
        connection_->getConnection()->setParamValue(mng::fkString, &q.paramByName("MIASTO"),
                                                    core::Variant(core::AnsiUpperCase(miasto)));
    }
    q.setOrderBy("ulica_up");
    loaded_ = readRows(*connection_, q, [this](mng::QueryDB& r) {
        const std::string t = letterCase(*connection_, r.fieldByName("ULICA").AsString());
        if (!t.empty()) items_.push_back(t);
    });
    return loaded_;
}

bool UliceSlw::fill(std::vector<std::string>& list) const {
    list = items_;
    return !list.empty();
}

void KodyPocztoweSlw::load() {
    items_.clear();
    mng::Query q("NM_ADRES", "kod, poczta", false);
    q.setDistinct(true);
    q.addWhere(new mng::NullPredicate("kod", true, mng::Predicate::And));
    q.setOrderBy("kod, poczta");
    readRows(*connection_, q, [this](mng::QueryDB& r) {
        Item i;
        i.kod = core::Trim(r.fieldByName("KOD").AsString());
        i.poczta = core::Trim(r.fieldByName("POCZTA").AsString());
        if (!i.poczta.empty()) i.poczta = letterCase(*connection_, i.poczta);
        add(i);
    });
}

// The first non-empty post office of a code wins. Rows "00-001" with no office and then "00-001"
// with one leave a single item holding that office; a further office for the code is ignored.
void KodyPocztoweSlw::add(const Item& item) {
    if (item.kod.empty()) return;
    for (Item& i : items_) {
        if (i.kod != item.kod) continue;
        if (i.poczta.empty()) i.poczta = item.poczta;
        return;
    }
    items_.push_back(item);
}

// The code must be spelt as stored. An unknown code and one without a post office both give an
// empty text.
std::string KodyPocztoweSlw::getPoczta(const std::string& kod) const {
    for (const Item& i : items_)
        if (i.kod == kod) return i.poczta;
    return {};
}

}  // namespace nms
