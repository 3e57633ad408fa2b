/*
 * Renders SQL conditions and manages the chains that hold them. A predicate owns the next one, and
 * a ComplexPredicate also owns an inner chain, so destroying or cloning one takes along everything
 * linked behind it. chainSQL walks the chain, asks each predicate for its ownSQL and joins the
 * pieces with the connector of the earlier one. A predicate with a missing operand renders as
 * empty text and drops out of the chain. Pointers handed to append, add or set belong to the
 * receiver from then on.
 */
#include "manager/db/Predicate.h"

#include "core/Text.h"

namespace mng {

// clone() of the next predicate comes back through here, so a copy takes the whole rest of the
// chain, one call level per link.
Predicate::Predicate(const Predicate& other)
    : next_(other.next_ ? other.next_->clone() : nullptr), connector_(other.connector_) {}

Predicate::~Predicate() {
    // Iteratively, so that long chains do not recurse deeply.
    Predicate* n = next_;
    next_ = nullptr;
    while (n) {
        Predicate* after = n->next_;
        // The link is cut before the delete, so the destructor called for n finds no next one to
        // follow.
        n->next_ = nullptr;
        delete n;
        n = after;
    }
}

std::string Predicate::connectorWord(int connector) {
    switch (connector) {
    case And: return "AND";
    case Or: return "OR";
    default: return "";
    }
}

// Only the target leaves the chain; its followers are linked to its predecessor. With destroy
// false the caller owns it from then on.
bool Predicate::remove(Predicate* target, bool destroy) {
    if (!target || !next_) return false;
    if (next_ == target) {
        next_ = target->next_;
        // Without this cut, deleting the target would also delete the followers just kept.
        target->next_ = nullptr;
        if (destroy) delete target;
        return true;
    }
    // The next one searches on: a group looks into its inner chain first.
    return next_->remove(target, destroy);
}

// A predicate's connector joins it to the one behind it. With A (Or) followed by B, rest is " (B)
// " and the result " (A) OR (B) "; the connector of B goes unused. An empty predicate vanishes
// together with its connector.
std::string Predicate::chainSQL() const {
    std::string rest = next_ ? next_->chainSQL() : std::string();
    std::string own = ownSQL();
    if (rest.empty()) return own.empty() ? std::string() : " (" + own + ") ";
    if (own.empty()) return rest;
    return " (" + own + ") " + connectorWord(connector_) + rest;
}

// With atEnd false the whole chain of `other` goes directly behind this predicate and the old rest
// follows: this, X and a chain P, Q become this, P, Q, X. `other` must not be linked here already,
// or the chain would close into a ring.
Predicate* Predicate::append(Predicate* other, bool atEnd) {
    if (!other) return nullptr;
    if (!next_) {
        next_ = other;
        return this;
    }
    if (atEnd) {
        Predicate* last = this;
        while (last->next_) last = last->next_;
        last->next_ = other;
        return last;
    }
    Predicate* rest = next_;
    next_ = other;
    Predicate* last = other;
    while (last->next_) last = last->next_;
    last->next_ = rest;
    return last;
}

Predicate* Predicate::appendCopy(const Predicate* other, bool atEnd) {
    return other ? append(other->clone(), atEnd) : nullptr;
}

namespace {
const char* opText(int op) {
    switch (op) {
    case 0: return "=";
    case 1: return "<>";
    case 2: return "<";
    case 3: return ">";
    case 4: return "<=";
    case 5: return ">=";
    default: return "";
    }
}
const char* quantifierText(int q) {
    switch (q) {
    case 1: return "ANY";
    case 2: return "SOME";
    case 3: return "ALL";
    default: return "";
    }
}
}  // namespace

ComparePredicate::ComparePredicate(std::string left, std::string right, int op, int connector)
    : Predicate(connector), op_(op), left_(std::move(left)), right_(std::move(right)) {}

// With a quantifier this gives, for example, "A > ALL (SELECT ...)". The right side is used as it
// stands, so a subquery has to bring its own brackets.
std::string ComparePredicate::ownSQL() const {
    if (left_.empty() || right_.empty()) return {};
    std::string s = left_ + " " + opText(op_) + " ";
    if (quantifier_ != NoQuantifier && *quantifierText(quantifier_))
        s += std::string(quantifierText(quantifier_)) + " ";
    return s + right_;
}

BetweenPredicate::BetweenPredicate(std::string e, std::string low, std::string high, int connector)
    : Predicate(connector), expression_(std::move(e)), low_(std::move(low)), high_(std::move(high)) {}

std::string BetweenPredicate::ownSQL() const {
    if (expression_.empty() || low_.empty() || high_.empty()) return {};
    return expression_ + (not_ ? " NOT" : "") + " BETWEEN " + low_ + " AND " + high_;
}

InPredicate::InPredicate(std::string e, std::string list, int connector)
    : Predicate(connector), expression_(std::move(e)), list_(std::move(list)) {}

std::string InPredicate::bracketed(const std::string& list) {
    if (list.empty()) return list;
    if (list.front() == '(' && list.back() == ')') return list;
    return "(" + list + ")";
}

std::string InPredicate::ownSQL() const {
    if (expression_.empty() || list_.empty()) return {};
    return expression_ + (not_ ? " NOT" : "") + " IN " + bracketed(list_);
}

LikePredicate::LikePredicate(std::string e, const std::string& pattern, int connector)
    : Predicate(connector), expression_(std::move(e)) {
    setPattern(pattern, true);
}

// With quote false the trimmed text goes into the SQL as it stands. A lone ":" is too short for a
// parameter reference and is quoted as a literal.
void LikePredicate::setPattern(const std::string& pattern, bool quote) {
    pattern_ = core::Trim(pattern);
    if (!quote || pattern_.empty()) return;
    if (pattern_.size() > 1 && pattern_[0] == ':') return;  // a parameter reference
    // A literal: keep the caller's quote character (in dialect 1 double quotes delimit
    // strings too), take the text between the quotes and double every quote inside, so the
    // caller's text can never end the literal early.
    // A quote at the end closes the literal even without an opening one ("KOW%'").
    char q = '\'';
    std::string inner = pattern_;
    if (inner[0] == '\'' || inner[0] == '"') {
        q = inner[0];
        inner.erase(0, 1);
        // The closing quote goes only when it matches the opening one; a different one stays as
        // part of the text.
        if (!inner.empty() && inner.back() == q) inner.pop_back();
    } else if (inner.back() == '\'' || inner.back() == '"') {
        inner.pop_back();
    }
    std::string doubledQ(2, q);
    // Quotes that are already doubled are made single first, so the doubling below does not turn
    // two into four: D'A% and D''A% both end as 'D''A%'.
    inner = core::StringReplaceAll(inner, doubledQ, std::string(1, q));
    inner = core::StringReplaceAll(inner, std::string(1, q), doubledQ);
    pattern_ = q + inner + q;
}

std::string LikePredicate::ownSQL() const {
    if (expression_.empty() || pattern_.empty()) return {};
    std::string s = expression_ + (not_ ? " NOT" : "") + " LIKE " + pattern_;
    if (!escape_.empty()) s += " ESCAPE " + escape_;
    return s;
}

NullPredicate::NullPredicate(std::string e, int connector) : Predicate(connector), expression_(std::move(e)) {}

NullPredicate::NullPredicate(std::string e, bool isNot, int connector)
    : Predicate(connector), not_(isNot), expression_(std::move(e)) {}

std::string NullPredicate::ownSQL() const {
    if (expression_.empty()) return {};
    return expression_ + " IS " + (not_ ? "NOT " : "") + "NULL";
}

ExistsPredicate::ExistsPredicate(std::string subquery, bool isNot, int connector)
    : Predicate(connector), not_(isNot), subquery_(std::move(subquery)) {}

std::string ExistsPredicate::ownSQL() const {
    if (subquery_.empty()) return {};
    const bool bracketed = subquery_.front() == '(' && subquery_.back() == ')';
    return std::string(not_ ? " NOT" : "") + " EXISTS " + (bracketed ? subquery_ : "(" + subquery_ + ")");
}

ExplicitPredicate::ExplicitPredicate(std::string text, int connector)
    : Predicate(connector), text_(std::move(text)) {}

ComplexPredicate::ComplexPredicate(Predicate* first, int connector) : Predicate(connector), first_(first) {}

// Predicate(other) copies the chain behind the group, the clone of first_ the chain inside it.
ComplexPredicate::ComplexPredicate(const ComplexPredicate& other)
    : Predicate(other), first_(other.first_ ? other.first_->clone() : nullptr) {}

ComplexPredicate::~ComplexPredicate() { delete first_; }

// The chainSQL that renders the group adds the outer brackets: A OR B inside becomes " ( (A) OR
// (B) ) ". A group without content gives empty text and drops out.
std::string ComplexPredicate::ownSQL() const { return first_ ? first_->chainSQL() : std::string(); }

bool ComplexPredicate::remove(Predicate* target, bool destroy) {
    if (!target) return false;
    if (first_) {
        if (first_ == target) {
            // The head has no predecessor to relink, so its follower becomes the new head.
            // detachNext also frees the target from its chain before the delete.
            first_ = target->detachNext();
            if (destroy) delete target;
            return true;
        }
        if (first_->remove(target, destroy)) return true;
    }
    return Predicate::remove(target, destroy);
}

void ComplexPredicate::add(Predicate* p) {
    if (!p) return;
    if (!first_)
        first_ = p;
    else
        first_->append(p, true);
}

void ComplexPredicate::addCopy(const Predicate* p) {
    if (p) add(p->clone());
}

void ComplexPredicate::set(Predicate* p) {
    delete first_;
    first_ = p;
}

// The copy is made before set deletes the old chain, so p may belong to that chain.
void ComplexPredicate::setCopy(const Predicate* p) { set(p ? p->clone() : nullptr); }

}  // namespace mng
