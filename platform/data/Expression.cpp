/*
 * Parses filter, calculation and aggregate expressions into a tree and computes them over rows,
 * treating null as unknown. Parser turns text into shared Node objects, which Evaluator walks for
 * one row, reading fields through a callback or straight from a RowStore. For long scans Compiler
 * turns trees of plain column comparisons into predicates on the row bytes and gives up with null
 * on anything else. The two paths carry their own comparison code, so a change to one has to be
 * weighed against the other. AggAccumulator gathers an aggregate that stands at the root.
 */
#include "data/Expression.h"

#include "core/CFloat.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/Locale.h"
#include "core/Text.h"
#include "data/RowStore.h"

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <vector>

namespace data {

namespace {

// Values inside the evaluator, typed by where they came from.
struct Val {
    // k picks the member that holds the value: i for Int, Bool and Cur, d for Num and Date, s for
    // Str. Cur counts ten-thousandths, so 2.50 is held as 25000 and adds without rounding.
    enum K { Null, Bool, Int, Cur, Num, Date, Str } k = Null;
    int64_t i = 0;      // Int, Bool, Cur (raw)
    double d = 0;       // Num, Date
    std::string s;      // Str

    static Val str(std::string v) { Val x; x.k = Str; x.s = std::move(v); return x; }
    static Val integer(int64_t v) { Val x; x.k = Int; x.i = v; return x; }
    static Val num(double v) { Val x; x.k = Num; x.d = v; return x; }
    static Val cur(int64_t raw) { Val x; x.k = Cur; x.i = raw; return x; }
    static Val date(double v) { Val x; x.k = Date; x.d = v; return x; }
    static Val boolean(bool v) { Val x; x.k = Bool; x.i = v ? 1 : 0; return x; }
    // Str and Null are left out, which lets Compiler::compare refuse them as literals of a double
    // comparison.
    bool numeric() const { return k == Int || k == Cur || k == Num || k == Date || k == Bool; }
    double asDouble() const
    {
        switch (k) {
        case Int: case Bool: return double(i);
        case Cur: return double(i) / 10000.0;
        case Num: case Date: return d;
        default: return 0;
        }
    }
};

// Does not return, so the parser can call it in the middle of a branch without having to supply a
// token or node.
[[noreturn]] void syntaxError(std::string_view text, const std::string& detail)
{
    throw core::EDatabaseError("Błąd w wyrażeniu \"" + std::string(text) + "\": " + detail);
}

// Reads a whole number as Int, so that it stays exact, and other numbers as Num. A comma counts as
// the decimal sign: "12" gives Int 12, while "12,5" becomes "12.5" and gives Num 12.5. Blank text
// fails, and out is written only on success. The text is copied first, which arith relies on when
// it passes x.s and x together.
bool parseNumber(std::string_view t, Val& out)
{
    std::string s = core::Trim(t);
    for (char& c : s)
        if (c == ',')
            c = '.';
    if (s.empty())
        return false;
    char* end = nullptr;
    if (s.find('.') == std::string::npos && s.find_first_of("eE") == std::string::npos) {
        long long v = std::strtoll(s.c_str(), &end, 10);
        // A character left over means this is no plain integer, so the text goes on to the
        // floating-point parser.
        if (end && *end == 0) {
            out = Val::integer(v);
            return true;
        }
    }
    double d;
    if (!core::ParseCFloat(s, d))
        return false;
    out = Val::num(d);
    return true;
}

// The field type decides the kind, not the variant's own type, so that all values of one field are
// compared alike. Money and BCD types become raw amounts, and a null of any type becomes Null.
Val fromVariant(const core::Variant& v, FieldType t)
{
    if (v.isNull())
        return Val();
    if (isStringType(t) || t == FieldType::ftUnknown)
        return Val::str(v.toString());
    if (t == FieldType::ftBoolean)
        return Val::boolean(v.toBool());
    if (isDateTimeType(t))
        return Val::date(v.toDateTime());
    if (t == FieldType::ftCurrency || t == FieldType::ftBCD || t == FieldType::ftFMTBcd)
        return Val::cur(v.toCurrency().raw());
    if (isIntegerType(t))
        return Val::integer(v.toInt64());
    return Val::num(v.toDouble());
}

// Finds a field type for a parameter that came without one, so that fromVariant keeps its kind: an
// Int64 goes by ftLargeint and ends as Int. Types not listed are taken as text.
FieldType variantFieldType(const core::Variant& v)
{
    switch (v.type()) {
    case core::VarType::Bool: return FieldType::ftBoolean;
    case core::VarType::Int: case core::VarType::Int64: return FieldType::ftLargeint;
    case core::VarType::Double: return FieldType::ftFloat;
    case core::VarType::Currency: return FieldType::ftCurrency;
    case core::VarType::DateTime: return FieldType::ftDateTime;
    default: return FieldType::ftString;
    }
}

core::Variant toVariant(const Val& v)
{
    switch (v.k) {
    case Val::Null: return core::Variant();
    case Val::Bool: return core::Variant(v.i != 0);
    case Val::Int: return core::Variant(int64_t(v.i));
    case Val::Cur: return core::Variant(core::Currency::fromRaw(v.i));
    case Val::Num: return core::Variant(v.d);
    // Num and Date share d and differ only in k; passing the bare double would lose that this is a
    // date.
    case Val::Date: return core::Variant::fromDateTime(v.d);
    case Val::Str: return core::Variant(v.s);
    }
    return core::Variant();
}

// Works on code points, so '_' stands for one character even where UTF-8 needs several bytes.
// After a mismatch only the last '%' is widened, by one character at a time. An empty pattern
// matches only an empty text.
bool likeMatch(std::u32string_view s, std::u32string_view p)
{
    // Iterative wildcard match with back-tracking to the last '%'.
    std::size_t si = 0, pi = 0, star = std::u32string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == U'_' || p[pi] == s[si])) {
            ++si;
            ++pi;
        } else if (pi < p.size() && p[pi] == U'%') {
            // star is the place of the '%' in the pattern, mark the first text position not yet
            // given to it. With "abcb" against "%b" the b at index 1 fits but text is left over,
            // so the '%' is widened until the b at index 3 ends both.
            star = pi++;
            mark = si;
        } else if (star != std::u32string_view::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up, so the rest of the pattern may only be '%' signs, each standing for an
    // empty run.
    while (pi < p.size() && p[pi] == U'%')
        ++pi;
    return pi == p.size();
}

} // namespace

bool parseDateText(std::string_view text, double& out)
{
    const core::Locale& loc = core::Locale::current();
    // Order of year, month and day as the short date format has them.
    std::string order;
    // Each letter counts at its first appearance only, so "dd.MM.yyyy" yields "dmy".
    for (char c : loc.shortDateFormat) {
        char l = char(std::tolower(static_cast<unsigned char>(c)));
        if ((l == 'y' || l == 'm' || l == 'd') && order.find(l) == std::string::npos)
            order += l;
    }
    return parseDateText(text, order, out);
}

// Collects the runs of digits, whatever separates them, and assigns the first three by orderText.
// With "dmy", "05.03.24 14:30" gives 5, 3, 24, 14 and 30, that is 5 March 2024, 14:30. Digits
// without separators, such as "20240305", form one part and fail. out stays untouched on failure.
bool parseDateText(std::string_view text, std::string_view orderText, double& out)
{
    std::string t = core::Trim(text);
    std::string order(orderText);
    // An order that is not three letters long cannot place the parts, so year, month, day is
    // assumed.
    if (order.size() != 3)
        order = "ymd";
    std::vector<int> parts;
    std::size_t i = 0;
    while (i < t.size() && parts.size() < 7) {
        if (std::isdigit(static_cast<unsigned char>(t[i]))) {
            int v = 0, n = 0;
            // Nine digits at most keep v within an int; a longer run carries on as the next part.
            while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && n < 9) {
                v = v * 10 + (t[i] - '0');
                ++i;
                ++n;
            }
            parts.push_back(v);
        } else {
            ++i;
        }
    }
    if (parts.size() < 3)
        return false;
    int y = 0, m = 0, d = 0;
    for (int k = 0; k < 3; ++k) {
        if (order[k] == 'y') y = parts[k];
        else if (order[k] == 'm') m = parts[k];
        else d = parts[k];
    }
    // Short years are put in the 2000s: 24 becomes 2024 and 99 becomes 2099.
    if (y < 100)
        y += 2000;
    double date = 0, time = 0;
    if (!core::TryEncodeDate(y, m, d, date))
        return false;
    // A time needs hour and minute. A lone fourth number is ignored, and missing seconds count as
    // 0.
    if (parts.size() >= 5) {
        int h = parts[3], n = parts[4], s = parts.size() >= 6 ? parts[5] : 0;
        if (!core::TryEncodeTime(h, n, s, 0, time))
            return false;
    }
    out = date + time;
    return true;
}

namespace {
// An order given in the options wins over the locale, so that date literals can read the same
// under every locale.
bool parseDate(std::string_view text, const ExpressionOptions& o, double& out)
{
    return o.dateOrder.empty() ? parseDateText(text, out) : parseDateText(text, o.dateOrder, out);
}
} // namespace

// One operation, with its operands in kids. lit counts only for Lit, field for Fld and partial for
// Eq. In keeps the tested value in kids[0] and the list after it; Count without kids is COUNT(*).
// Nodes are changed only while parsing, and shared so that an accumulator can hold the root beyond
// the life of its Expression.
struct Expression::Node {
    enum Op { Lit, Fld, Not, Neg, Or, And, Eq, Ne, Lt, Le, Gt, Ge, Like, In, IsNull, IsNotNull,
              Add, Sub, Mul, Div, Upper, Lower, TrimF, Copy, Sum, Count, Min, Max, Avg };
    Op op = Lit;
    Val lit;
    Expression::FieldRef field;
    std::vector<std::shared_ptr<Node>> kids;
    bool partial = false;   // '=' against 'ABC*'
};

namespace {

using NodeP = std::shared_ptr<Expression::Node>;
using N = Expression::Node;

// text holds the content without quotes, brackets or colon. Bare, bracketed and double-quoted
// names all arrive as Ident.
struct Token {
    enum T { End, Ident, Str, Num, Op, LPar, RPar, Comma, Param } t = End;
    std::string text;
};

// Recursive descent with one token of lookahead: tok_ is the token not yet consumed, and each
// parse method leaves it on the first token behind its own part. From loosest to tightest the
// levels are OR, AND, NOT, comparison, + and -, * and /, sign, primary; A = 1 OR B = 2 AND C = 3
// therefore groups as A = 1 OR (B = 2 AND C = 3). text_ and resolver_ are borrowed and must
// outlive the parser.
class Parser {
public:
    Parser(std::string_view text, const Expression::Resolver& r, const Expression::Options& o)
        : text_(text), resolver_(r), opts_(o) { advance(); }

    // Blank text yields null, which Expression takes as having no condition. Tokens left after a
    // complete expression are an error; this is also what rejects a chain such as A = B = C, as
    // comparison takes one operator only.
    NodeP parseAll()
    {
        if (tok_.t == Token::End)
            return nullptr;
        NodeP n = orExpr();
        if (tok_.t != Token::End)
            syntaxError(text_, "nieoczekiwany element \"" + tok_.text + "\"");
        return n;
    }

private:
    // Puts the next token into tok_. Characters up to code 32 count as blanks, and at the end of
    // the text tok_ keeps the End it was reset to.
    void advance()
    {
        while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= 32)
            ++pos_;
        tok_ = Token();
        if (pos_ >= text_.size())
            return;
        char c = text_[pos_];
        if (c == '\'' || c == '"') {
            char q = c;
            ++pos_;
            std::string s;
            for (;;) {
                if (pos_ >= text_.size())
                    syntaxError(text_, "niezamknięty tekst");
                if (text_[pos_] == q) {
                    // A doubled quote stands for one quote inside the text: 'it''s' gives it's.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == q) {
                        s += q;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                s += text_[pos_++];
            }
            // Double quotes name a field, single quotes hold text.
            tok_.t = q == '\'' ? Token::Str : Token::Ident;
            tok_.text = s;
            return;
        }
        // A leading dot needs a digit behind it, so .5 is a number. Digits and dots are only
        // gathered here; parseNumber decides in primary whether they make a number.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && pos_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))) {
            std::size_t b = pos_;
            while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
                ++pos_;
            tok_.t = Token::Num;
            tok_.text = std::string(text_.substr(b, pos_ - b));
            return;
        }
        // Bytes from 0x80 up belong to names, so that letters outside ASCII work in UTF-8 without
        // quoting.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
            std::size_t b = pos_;
            while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' ||
                                           text_[pos_] == '$' || static_cast<unsigned char>(text_[pos_]) >= 0x80))
                ++pos_;
            tok_.t = Token::Ident;
            tok_.text = std::string(text_.substr(b, pos_ - b));
            identQuoted_ = false;
            return;
        }
        // Parameters exist only if the options bring a lookup; without one the colon ends in the
        // error at the bottom.
        if (c == ':' && opts_.param && pos_ + 1 < text_.size() &&
            (std::isalpha(static_cast<unsigned char>(text_[pos_ + 1])) || text_[pos_ + 1] == '_')) {
            std::size_t b = ++pos_;
            while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
                ++pos_;
            tok_.t = Token::Param;
            tok_.text = std::string(text_.substr(b, pos_ - b));
            return;
        }
        // A bracketed name runs to the first closing bracket and may hold blanks and signs that a
        // bare name cannot.
        if (c == '[') {
            std::size_t e = text_.find(']', pos_);
            if (e == std::string_view::npos)
                syntaxError(text_, "niezamknięta nazwa pola");
            tok_.t = Token::Ident;
            tok_.text = std::string(text_.substr(pos_ + 1, e - pos_ - 1));
            pos_ = e + 1;
            return;
        }
        ++pos_;
        switch (c) {
        case '(': tok_.t = Token::LPar; tok_.text = "("; return;
        case ')': tok_.t = Token::RPar; tok_.text = ")"; return;
        case ',': tok_.t = Token::Comma; tok_.text = ","; return;
        case '<':
            if (pos_ < text_.size() && (text_[pos_] == '>' || text_[pos_] == '=')) {
                tok_.text = std::string("<") + text_[pos_++];
            } else {
                tok_.text = "<";
            }
            tok_.t = Token::Op;
            return;
        case '>':
            tok_.text = ">";
            if (pos_ < text_.size() && text_[pos_] == '=') {
                tok_.text = ">=";
                ++pos_;
            }
            tok_.t = Token::Op;
            return;
        case '!':
            if (pos_ < text_.size() && text_[pos_] == '=') {
                ++pos_;
                tok_.t = Token::Op;
                // Rewritten to the other spelling, so that the table in comparison needs only one
                // entry for both.
                tok_.text = "<>";
                return;
            }
            break;
        case '=': case '+': case '-': case '*': case '/':
            tok_.t = Token::Op;
            tok_.text = std::string(1, c);
            return;
        default: break;
        }
        syntaxError(text_, std::string("niedozwolony znak '") + c + "'");
    }

    // Keywords are plain Ident tokens compared without regard to case; the tokenizer itself knows
    // none of them.
    bool isWord(const char* w) const { return tok_.t == Token::Ident && core::SameText(tok_.text, w); }
    bool isOp(const char* o) const { return tok_.t == Token::Op && tok_.text == o; }
    void expect(Token::T t, const char* what)
    {
        if (tok_.t != t)
            syntaxError(text_, std::string("oczekiwano ") + what);
        advance();
    }

    static NodeP make(N::Op op, std::vector<NodeP> kids = {})
    {
        auto n = std::make_shared<N>();
        n->op = op;
        n->kids = std::move(kids);
        return n;
    }

    // Groups from the left, so A OR B OR C becomes (A OR B) OR C and is evaluated in the written
    // order.
    NodeP orExpr()
    {
        NodeP l = andExpr();
        while (isWord("OR")) {
            advance();
            l = make(N::Or, {l, andExpr()});
        }
        return l;
    }
    NodeP andExpr()
    {
        NodeP l = notExpr();
        while (isWord("AND")) {
            advance();
            l = make(N::And, {l, notExpr()});
        }
        return l;
    }
    // NOT takes in the whole comparison behind it: NOT A = 1 negates A = 1. Calling itself lets
    // NOT NOT A through.
    NodeP notExpr()
    {
        if (isWord("NOT")) {
            advance();
            return make(N::Not, {notExpr()});
        }
        return comparison();
    }

    // A text literal compared with a typed field becomes a value of that type.
    void typeLiteral(const NodeP& fieldSide, NodeP& lit)
    {
        // Anything but a field against a text literal is left alone. Converting while parsing
        // reports a bad date or number before any row is read, saves the work per row, and gives
        // Compiler a literal it can compare with the column directly.
        if (fieldSide->op != N::Fld || lit->op != N::Lit || lit->lit.k != Val::Str)
            return;
        FieldType t = fieldSide->field.type;
        if (isDateTimeType(t)) {
            double d = 0;
            if (!parseDate(lit->lit.s, opts_, d))
                syntaxError(text_, "niepoprawna data '" + lit->lit.s + "'");
            lit->lit = Val::date(d);
        } else if (isNumericType(t)) {
            Val v;
            if (!parseNumber(lit->lit.s, v))
                syntaxError(text_, "niepoprawna liczba '" + lit->lit.s + "'");
            lit->lit = v;
        }
    }

    // Takes at most one comparison, with IS, IN and LIKE as its other forms. A NOT before IN or
    // LIKE wraps the finished node: A NOT IN (1, 2) becomes Not over In, so a null A still gives
    // null and not true.
    NodeP comparison()
    {
        NodeP l = additive();
        if (isWord("IS")) {
            advance();
            bool neg = false;
            if (isWord("NOT")) {
                neg = true;
                advance();
            }
            if (!isWord("NULL"))
                syntaxError(text_, "oczekiwano NULL");
            advance();
            return make(neg ? N::IsNotNull : N::IsNull, {l});
        }
        bool negate = false;
        if (isWord("NOT")) {
            negate = true;
            advance();
            // This NOT stands behind an operand, so only IN or LIKE may follow; a leading NOT was
            // already taken by notExpr.
            if (!isWord("IN") && !isWord("LIKE"))
                syntaxError(text_, "oczekiwano IN albo LIKE");
        }
        if (isWord("IN")) {
            advance();
            expect(Token::LPar, "(");
            std::vector<NodeP> kids{l};
            for (;;) {
                NodeP item = additive();
                // Each item is converted by itself to the type of the tested field, so one bad
                // date in the list fails the parse.
                typeLiteral(l, item);
                kids.push_back(item);
                if (tok_.t == Token::Comma) {
                    advance();
                    continue;
                }
                expect(Token::RPar, ")");
                break;
            }
            NodeP n = make(N::In, std::move(kids));
            return negate ? make(N::Not, {n}) : n;
        }
        if (isWord("LIKE")) {
            advance();
            NodeP n = make(N::Like, {l, additive()});
            return negate ? make(N::Not, {n}) : n;
        }
        // isOp compares the whole token, so "<" cannot catch "<=" and the order of the entries
        // does not matter.
        static const std::pair<const char*, N::Op> ops[] = {
            {"=", N::Eq}, {"<>", N::Ne}, {"<", N::Lt}, {"<=", N::Le}, {">", N::Gt}, {">=", N::Ge}};
        for (auto& [s, op] : ops) {
            if (isOp(s)) {
                advance();
                NodeP r = additive();
                bool partial = false;
                // NAME = 'ABC*' asks for a prefix: the star is cut off, the literal becomes 'ABC'
                // and the node is marked partial. This needs a text field on the left and a
                // literal on the right, and noPartialCompare turns it off. A lone '*' leaves an
                // empty prefix, which every non-null text has.
                if (op == N::Eq && !opts_.noPartialCompare && r->op == N::Lit && r->lit.k == Val::Str &&
                    !r->lit.s.empty() && r->lit.s.back() == '*' && l->op == N::Fld && isStringType(l->field.type)) {
                    partial = true;
                    r->lit.s.pop_back();
                }
                // The literal may stand on either side, so both directions are tried; at most one
                // applies, since the other side has to be a field.
                typeLiteral(l, r);
                typeLiteral(r, l);
                NodeP n = make(op, {l, r});
                n->partial = partial;
                return n;
            }
        }
        return l;
    }

    // Grouping from the left makes 10 - 4 - 3 come to 3; grouping from the right would give 9.
    NodeP additive()
    {
        NodeP l = term();
        while (isOp("+") || isOp("-")) {
            N::Op op = isOp("+") ? N::Add : N::Sub;
            advance();
            l = make(op, {l, term()});
        }
        return l;
    }
    NodeP term()
    {
        NodeP l = unary();
        while (isOp("*") || isOp("/")) {
            N::Op op = isOp("*") ? N::Mul : N::Div;
            advance();
            l = make(op, {l, unary()});
        }
        return l;
    }
    // A sign belongs to the operand right behind it, so -A * B is (-A) * B. A plus sign leaves no
    // node.
    NodeP unary()
    {
        if (isOp("-")) {
            advance();
            return make(N::Neg, {unary()});
        }
        if (isOp("+")) {
            advance();
            return unary();
        }
        return primary();
    }

    NodeP primary()
    {
        if (tok_.t == Token::LPar) {
            advance();
            NodeP n = orExpr();
            expect(Token::RPar, ")");
            return n;
        }
        if (tok_.t == Token::Str) {
            NodeP n = make(N::Lit);
            n->lit = Val::str(tok_.text);
            advance();
            return n;
        }
        if (tok_.t == Token::Param) {
            // The parameter's present value goes into the tree as a literal, so a later change
            // takes effect only after parsing again. A type given by the lookup wins over the one
            // derived from the variant.
            core::Variant v;
            FieldType t = FieldType::ftUnknown;
            if (!opts_.param(tok_.text, v, t))
                syntaxError(text_, "nieznany parametr " + tok_.text);
            NodeP n = make(N::Lit);
            n->lit = fromVariant(v, t != FieldType::ftUnknown ? t : variantFieldType(v));
            advance();
            return n;
        }
        if (tok_.t == Token::Num) {
            NodeP n = make(N::Lit);
            if (!parseNumber(tok_.text, n->lit))
                syntaxError(text_, "niepoprawna liczba " + tok_.text);
            advance();
            return n;
        }
        if (tok_.t != Token::Ident)
            syntaxError(text_, tok_.t == Token::End ? "niepełne wyrażenie" : "nieoczekiwany element \"" + tok_.text + "\"");
        // Copied before advance, which overwrites tok_.
        std::string name = tok_.text;
        advance();
        // Only a parenthesis makes a name a function, so a field called COUNT or MAX can still be
        // used bare.
        if (tok_.t == Token::LPar) {
            static const std::pair<const char*, N::Op> funcs[] = {
                {"UPPER", N::Upper}, {"LOWER", N::Lower}, {"TRIM", N::TrimF}, {"COPY", N::Copy},
                {"SUBSTRING", N::Copy}, {"SUM", N::Sum}, {"COUNT", N::Count}, {"MIN", N::Min},
                {"MAX", N::Max}, {"AVG", N::Avg}};
            for (auto& [fname, op] : funcs) {
                if (!core::SameText(name, fname))
                    continue;
                advance();
                std::vector<NodeP> args;
                // COUNT(*) leaves the arguments empty, which AggAccumulator reads as counting
                // every row, nulls included.
                if (op == N::Count && isOp("*")) {
                    advance();
                } else if (tok_.t != Token::RPar) {
                    for (;;) {
                        args.push_back(orExpr());
                        if (tok_.t != Token::Comma)
                            break;
                        advance();
                    }
                }
                expect(Token::RPar, ")");
                std::size_t want = op == N::Copy ? 3 : (op == N::Count ? args.size() : 1);
                if (args.size() != want && !(op == N::Count && args.size() <= 1))
                    syntaxError(text_, "zła liczba argumentów funkcji " + name);
                return make(op, std::move(args));
            }
            syntaxError(text_, "nieznana funkcja " + name);
        }
        // These words are tested before the resolver is asked and so win over fields of the same
        // name. A fresh Lit node already holds Null.
        if (core::SameText(name, "NULL"))
            return make(N::Lit);
        if (core::SameText(name, "TRUE") || core::SameText(name, "FALSE")) {
            NodeP n = make(N::Lit);
            n->lit = Val::boolean(core::SameText(name, "TRUE"));
            return n;
        }
        // Names are looked up once, here; evaluation works with the stored index and type. A
        // negative index means the name is unknown.
        Expression::FieldRef f = resolver_ ? resolver_(name) : Expression::FieldRef{};
        if (f.index < 0)
            syntaxError(text_, "nieznane pole " + name);
        NodeP n = make(N::Fld);
        n->field = f;
        return n;
    }

    std::string_view text_;
    const Expression::Resolver& resolver_;
    Expression::Options opts_;
    std::size_t pos_ = 0;
    Token tok_;
    bool identQuoted_ = false;
};

int compareStr(const std::string& a, const std::string& b, bool ci)
{
    return ci ? core::AnsiCompareText(a, b) : core::AnsiCompareStr(a, b);
}

// <0, 0, >0; both sides not null.
int compareVals(const Val& a, const Val& b, bool ci)
{
    if (a.k == Val::Str && b.k == Val::Str)
        return compareStr(a.s, b.s, ci);
    // With text on one side only, the text is converted to the kind of the other and the
    // comparison runs again. Each operand keeps its side, so the sign holds: '10' against 9
    // compares 10 with 9 and gives 1. Text that cannot be read throws instead of counting as
    // unequal.
    if (a.k == Val::Str || b.k == Val::Str) {
        const Val& s = a.k == Val::Str ? a : b;
        const Val& o = a.k == Val::Str ? b : a;
        Val conv;
        if (o.k == Val::Date) {
            double d = 0;
            if (!parseDateText(s.s, d))
                throw core::EConvertError("'" + s.s + "' nie jest poprawną datą");
            conv = Val::date(d);
        } else if (!parseNumber(s.s, conv)) {
            throw core::EConvertError("'" + s.s + "' nie jest poprawną liczbą");
        }
        return a.k == Val::Str ? compareVals(conv, b, ci) : compareVals(a, conv, ci);
    }
    // Compared as integers, because doubles cannot tell neighbouring values apart beyond 2^53.
    if ((a.k == Val::Int || a.k == Val::Bool) && (b.k == Val::Int || b.k == Val::Bool))
        return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
    // Both sides are brought to ten-thousandths: 3 against the amount 2.50 compares 30000 with
    // 25000. The 128-bit type leaves room for a large Int times 10000.
    if ((a.k == Val::Cur || a.k == Val::Int) && (b.k == Val::Cur || b.k == Val::Int)) {
        __int128 x = a.k == Val::Cur ? a.i : __int128(a.i) * 10000;
        __int128 y = b.k == Val::Cur ? b.i : __int128(b.i) * 10000;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    double x = a.asDouble(), y = b.asDouble();
    // Rounding noise counts as equal, so 0.1 + 0.2 equals 0.3. The margin grows with x, and is a
    // fixed 1e-9 where x is 1 or smaller in size.
    if (std::fabs(x - y) < 1e-9 * std::max(1.0, std::fabs(x)))
        return 0;
    return x < y ? -1 : 1;
}

// Keeps the most exact kind the operands allow: Int with Int stays Int, amounts with amounts or
// integers stay Cur under +, - and *, and the rest goes through double. Null on either side gives
// Null. Two texts are joined by +; otherwise text has to read as a number, or the call throws.
Val arith(N::Op op, const Val& a, const Val& b)
{
    if (a.k == Val::Null || b.k == Val::Null)
        return Val();
    if (op == N::Add && a.k == Val::Str && b.k == Val::Str)
        return Val::str(a.s + b.s);
    Val x = a, y = b;
    if (x.k == Val::Str && !parseNumber(x.s, x))
        throw core::EConvertError("'" + a.s + "' nie jest poprawną liczbą");
    if (y.k == Val::Str && !parseNumber(y.s, y))
        throw core::EConvertError("'" + b.s + "' nie jest poprawną liczbą");
    // Division is left out, so 7 / 2 gives 3.5 and not 3.
    if (x.k == Val::Int && y.k == Val::Int && op != N::Div) {
        int64_t r = op == N::Add ? x.i + y.i : op == N::Sub ? x.i - y.i : x.i * y.i;
        return Val::integer(r);
    }
    bool curish = (x.k == Val::Cur || x.k == Val::Int) && (y.k == Val::Cur || y.k == Val::Int);
    // Integers are raised to the raw scale first: 2.50 + 1 is 25000 + 10000 = 35000, that is 3.50.
    if (curish && (op == N::Add || op == N::Sub)) {
        int64_t rx = x.k == Val::Cur ? x.i : x.i * 10000, ry = y.k == Val::Cur ? y.i : y.i * 10000;
        return Val::cur(op == N::Add ? rx + ry : rx - ry);
    }
    // Multiplying raw values would count the factor 10000 twice, so Currency's own operator does
    // it.
    if (curish && op == N::Mul) {
        core::Currency cx = core::Currency::fromRaw(x.k == Val::Cur ? x.i : x.i * 10000);
        core::Currency cy = core::Currency::fromRaw(y.k == Val::Cur ? y.i : y.i * 10000);
        return Val::cur((cx * cy).raw());
    }
    double dx = x.asDouble(), dy = y.asDouble();
    switch (op) {
    // A date plus a number of days stays a date, while the difference of two dates below is a
    // plain number of days.
    case N::Add: return x.k == Val::Date || y.k == Val::Date ? Val::date(dx + dy) : Val::num(dx + dy);
    case N::Sub: return Val::num(dx - dy);
    case N::Mul: return Val::num(dx * dy);
    default:
        // Tested because a double division by zero would not fail by itself but yield infinity or
        // NaN.
        if (dy == 0)
            throw core::EDivByZero("Dzielenie przez zero");
        return Val::num(dx / dy);
    }
}

// Computes a tree for one row. matchesRow sets store, row and colOf together; without them each
// field comes from valueOf. Everything is borrowed, so an instance lives no longer than the call
// that builds it.
struct Evaluator {
    const Expression::ValueOf& valueOf;
    const Expression::Options& opts;
    const RowStore* store = nullptr;
    const uint8_t* row = nullptr;
    const std::vector<int>* colOf = nullptr;

    // colOf maps a field's index to its column in the store. A negative entry, an index past the
    // end or a missing store sends the read to valueOf, so fields with and without a column can be
    // mixed in one expression. Reading the column spares a Variant per field.
    Val fieldVal(const N& n) const
    {
        int c = store && n.field.index >= 0 && n.field.index < int(colOf->size()) ? (*colOf)[std::size_t(n.field.index)] : -1;
        if (c < 0)
            return fromVariant(valueOf(n.field.index), n.field.type);
        if (store->isNull(row, c))
            return Val();
        switch (store->column(c).kind) {
        case RowStore::Kind::String: return Val::str(std::string(store->getString(row, c)));
        case RowStore::Kind::Bool: return Val::boolean(store->getInt(row, c) != 0);
        case RowStore::Kind::Currency: return Val::cur(store->getInt(row, c));
        case RowStore::Kind::Double: return Val::num(store->getDouble(row, c));
        case RowStore::Kind::DateTime: return Val::date(store->getDouble(row, c));
        default: return Val::integer(store->getInt(row, c));
        }
    }

    // Null means unknown and spreads through the operators, except where the other operand settles
    // the result or IS NULL asks about it. Failed conversions and division by zero leave as
    // exceptions.
    Val eval(const N& n) const
    {
        switch (n.op) {
        case N::Lit: return n.lit;
        case N::Fld: return fieldVal(n);
        case N::Not: {
            Val v = eval(*n.kids[0]);
            if (v.k == Val::Null)
                return Val();
            return Val::boolean(!truth(v));
        }
        case N::Neg: {
            Val v = eval(*n.kids[0]);
            // Numbers and dates keep their kind when negated. Bool and Str are computed as 0 - v,
            // where arith first reads the text as a number.
            switch (v.k) {
            case Val::Int: case Val::Cur: v.i = -v.i; return v;
            case Val::Num: case Val::Date: v.d = -v.d; return v;
            case Val::Null: return v;
            default: return arith(N::Sub, Val::integer(0), v);
            }
        }
        // One true operand settles OR even beside a null: null OR true is true, null OR false is
        // null. The right side is not evaluated when the left is true, so an error it would raise
        // does not appear.
        case N::Or: {
            Val a = eval(*n.kids[0]);
            if (a.k != Val::Null && truth(a))
                return Val::boolean(true);
            Val b = eval(*n.kids[1]);
            if (b.k != Val::Null && truth(b))
                return Val::boolean(true);
            if (a.k == Val::Null || b.k == Val::Null)
                return Val();
            return Val::boolean(false);
        }
        // The mirror of OR: one false operand settles it, so null AND false is false and null AND
        // true is null.
        case N::And: {
            Val a = eval(*n.kids[0]);
            if (a.k != Val::Null && !truth(a))
                return Val::boolean(false);
            Val b = eval(*n.kids[1]);
            if (b.k != Val::Null && !truth(b))
                return Val::boolean(false);
            if (a.k == Val::Null || b.k == Val::Null)
                return Val();
            return Val::boolean(true);
        }
        case N::Eq: case N::Ne: case N::Lt: case N::Le: case N::Gt: case N::Ge: {
            Val a = eval(*n.kids[0]), b = eval(*n.kids[1]);
            if (a.k == Val::Null || b.k == Val::Null)
                return Val();
            // The parser has already cut the star off, so b holds the bare prefix. If case is to
            // be ignored, both texts are folded before the test.
            if (n.partial && a.k == Val::Str && b.k == Val::Str) {
                bool pre = opts.caseInsensitive
                               ? core::startsWith(core::AnsiUpperCase(a.s), core::AnsiUpperCase(b.s))
                               : core::startsWith(a.s, b.s);
                return Val::boolean(pre);
            }
            // When case matters, equal means the same bytes, as in sameText of the compiled path;
            // a collating comparison could rank two different texts as equal.
            if ((n.op == N::Eq || n.op == N::Ne) && a.k == Val::Str && b.k == Val::Str && !opts.caseInsensitive)
                return Val::boolean((a.s == b.s) == (n.op == N::Eq));
            int c = compareVals(a, b, opts.caseInsensitive);
            switch (n.op) {
            case N::Eq: return Val::boolean(c == 0);
            case N::Ne: return Val::boolean(c != 0);
            case N::Lt: return Val::boolean(c < 0);
            case N::Le: return Val::boolean(c <= 0);
            case N::Gt: return Val::boolean(c > 0);
            default: return Val::boolean(c >= 0);
            }
        }
        case N::Like: {
            Val a = eval(*n.kids[0]), b = eval(*n.kids[1]);
            if (a.k == Val::Null || b.k == Val::Null)
                return Val();
            // Numbers and dates are matched in the text form their Variant gives.
            std::string s = a.k == Val::Str ? a.s : toVariant(a).toString();
            std::string p = b.k == Val::Str ? b.s : toVariant(b).toString();
            if (opts.caseInsensitive) {
                s = core::AnsiUpperCase(s);
                p = core::AnsiUpperCase(p);
            }
            // Converted to code points so that one pattern character stands for one character of
            // the text.
            return Val::boolean(likeMatch(core::toU32(s), core::toU32(p)));
        }
        case N::In: {
            Val a = eval(*n.kids[0]);
            if (a.k == Val::Null)
                return Val();
            // A null item is passed over and cannot match. A null tested value has returned
            // already, so from here on the result is true or false.
            for (std::size_t i = 1; i < n.kids.size(); ++i) {
                Val b = eval(*n.kids[i]);
                if (b.k != Val::Null && compareVals(a, b, opts.caseInsensitive) == 0)
                    return Val::boolean(true);
            }
            return Val::boolean(false);
        }
        case N::IsNull: return Val::boolean(eval(*n.kids[0]).k == Val::Null);
        case N::IsNotNull: return Val::boolean(eval(*n.kids[0]).k != Val::Null);
        case N::Add: case N::Sub: case N::Mul: case N::Div:
            return arith(n.op, eval(*n.kids[0]), eval(*n.kids[1]));
        case N::Upper: case N::Lower: case N::TrimF: {
            Val a = eval(*n.kids[0]);
            if (a.k == Val::Null)
                return a;
            std::string s = a.k == Val::Str ? a.s : toVariant(a).toString();
            return Val::str(n.op == N::Upper ? core::AnsiUpperCase(s)
                            : n.op == N::Lower ? core::AnsiLowerCase(s) : core::Trim(s));
        }
        case N::Copy: {
            Val a = eval(*n.kids[0]), p = eval(*n.kids[1]), c = eval(*n.kids[2]);
            // One null argument makes the result null. Start and length lose any fraction.
            if (a.k == Val::Null || p.k == Val::Null || c.k == Val::Null)
                return Val();
            std::string s = a.k == Val::Str ? a.s : toVariant(a).toString();
            return Val::str(core::charCopy(s, long(p.asDouble()), long(c.asDouble())));
        }
        // An aggregate evaluated like an ordinary function ends here. SUM(A) + 1, for example, has
        // Add at its root, so no accumulator takes it and its SUM arrives at this throw.
        default:
            throw core::EDatabaseError("Funkcja agregująca nie może być użyta w tym miejscu");
        }
    }

    // This is where unknown turns into no: a null result does not pass a filter. Text passes when
    // it is not empty, and other kinds when they are not zero.
    static bool truth(const Val& v)
    {
        switch (v.k) {
        case Val::Null: return false;
        case Val::Str: return !v.s.empty();
        case Val::Num: case Val::Date: return v.d != 0;
        default: return v.i != 0;
        }
    }
};

// Gathers one aggregate over the rows handed to add. acc_ stays Null until the first non-null
// value, which then sets its kind, so no starting value per kind is needed. The node is shared and
// the options are copied, so the accumulator does not depend on the Expression it came from.
class AggAccumulator : public Expression::Accumulator {
public:
    AggAccumulator(std::shared_ptr<const N> node, Expression::Options o) : node_(std::move(node)), opts_(o) {}
    void add(const Expression::ValueOf& valueOf) override
    {
        if (node_->kids.empty()) {   // COUNT(*)
            ++count_;
            return;
        }
        Evaluator ev{valueOf, opts_};
        Val v = ev.eval(*node_->kids[0]);
        // Nulls are left out before the count: over 4, null and 8, SUM gives 12, COUNT 2 and AVG
        // 6.
        if (v.k == Val::Null)
            return;
        ++count_;
        switch (node_->op) {
        case N::Sum: case N::Avg:
            // The first value is taken as it is, since arith would return Null for a Null acc_ and
            // the sum would never start.
            acc_ = acc_.k == Val::Null ? v : arith(N::Add, acc_, v);
            break;
        case N::Min:
            if (acc_.k == Val::Null || compareVals(v, acc_, opts_.caseInsensitive) < 0)
                acc_ = v;
            break;
        case N::Max:
            if (acc_.k == Val::Null || compareVals(v, acc_, opts_.caseInsensitive) > 0)
                acc_ = v;
            break;
        default: break;
        }
    }
    // With no non-null value COUNT gives 0 and the others null. An average of amounts is divided
    // as Currency and stays an amount; other kinds are averaged as doubles, so 1 and 2 give 1.5.
    core::Variant result() const override
    {
        switch (node_->op) {
        case N::Count: return core::Variant(int(count_));
        case N::Avg:
            if (count_ == 0)
                return core::Variant();
            if (acc_.k == Val::Cur)
                return core::Variant(core::Currency::fromRaw(acc_.i) / int64_t(count_));
            return core::Variant(acc_.asDouble() / double(count_));
        default: return toVariant(acc_);
        }
    }

private:
    std::shared_ptr<const N> node_;
    Expression::Options opts_;
    Val acc_;
    int64_t count_ = 0;
};

} // namespace

Expression::Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

// Bad text throws, so a returned Expression is either complete or empty. The options are kept with
// the tree because case is decided during evaluation, while date order, parameters and the star
// form are settled by the parser.
Expression Expression::parse(std::string_view text, const Resolver& resolver, Options options)
{
    Parser p(text, resolver, options);
    Expression e;
    e.root_ = p.parseAll();
    e.options_ = options;
    return e;
}

bool Expression::empty() const { return !root_; }

// An empty expression has no value and gives null, whereas matches lets every row pass for it.
core::Variant Expression::evaluate(const ValueOf& valueOf) const
{
    if (!root_)
        return core::Variant();
    Evaluator ev{valueOf, options_};
    return toVariant(ev.eval(*root_));
}

bool Expression::matches(const ValueOf& valueOf) const
{
    if (!root_)
        return true;
    Evaluator ev{valueOf, options_};
    return Evaluator::truth(ev.eval(*root_));
}

// Looks at the root alone; an aggregate deeper in the tree does not count.
bool Expression::isAggregate() const
{
    return root_ && (root_->op == N::Sum || root_->op == N::Count || root_->op == N::Min ||
                     root_->op == N::Max || root_->op == N::Avg);
}

// Gives the answer of matches but reads mapped fields from the row itself; valueOf serves the
// fields that colOf does not map. row has to have the layout of store.
bool Expression::matchesRow(const RowStore& store, const uint8_t* row, const std::vector<int>& colOf,
                            const ValueOf& valueOf) const
{
    if (!root_)
        return true;
    Evaluator ev{valueOf, options_, &store, row, &colOf};
    return Evaluator::truth(ev.eval(*root_));
}

namespace {

using Pred = Expression::RowPredicate;
using PredP = std::unique_ptr<Pred>;

// The outcome of comparing two literals, decided while compiling.
struct ConstPred : Pred {
    bool v;
    explicit ConstPred(bool b) : v(b) {}
    bool test(const uint8_t*) const override { return v; }
};
// Used only when one side is not a LeafPred; two of those are merged into one by Compiler::build.
struct AndPred : Pred {
    PredP a, b;
    bool test(const uint8_t* r) const override { return a->test(r) && b->test(r); }
};
struct OrPred : Pred {
    PredP a, b;
    bool test(const uint8_t* r) const override { return a->test(r) || b->test(r); }
};
// Turns a three-way result into the answer for op. In would fall into the branch for Ge, so
// Leaf::test deals with it before coming here.
bool cmpResult(N::Op op, int c)
{
    switch (op) {
    case N::Eq: return c == 0;
    case N::Ne: return c != 0;
    case N::Lt: return c < 0;
    case N::Le: return c <= 0;
    case N::Gt: return c > 0;
    default: return c >= 0;
    }
}

bool sameText(std::string_view a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Keeps the rows that pass in place, in order, without a branch on the outcome.
template <class Keep>
std::size_t compact(const RowStore& st, uint32_t* ids, std::size_t n, Keep keep)
{
    // k never runs ahead of i, so a write cannot hit an id not yet read. With ids 4, 7, 9 and only
    // 4 failing, slot 0 takes 4 and then 7, slot 1 takes 9, and 2 is returned. Slots from k on
    // hold leftovers.
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t id = ids[i];
        ids[k] = id;
        k += keep(st.data(id)) ? 1 : 0;
    }
    return k;
}

// Calls f with the comparison of op as a function object, so that loops are made per op.
template <class F>
std::size_t withOp(N::Op op, F f)
{
    // The default stands for Ge, so a caller must not pass In.
    switch (op) {
    case N::Eq: return f(std::equal_to<>{});
    case N::Ne: return f(std::not_equal_to<>{});
    case N::Lt: return f(std::less<>{});
    case N::Le: return f(std::less_equal<>{});
    case N::Gt: return f(std::greater<>{});
    default: return f(std::greater_equal<>{});
    }
}

// One comparison of a column with literals, tested without virtual calls.
struct Leaf {
    // kind says how to compare and which literals count: slits for Str, ilits for Int, dlits for
    // Dbl, none for Null. colKind says how the column is stored, so an Int32 column may well be
    // compared as Dbl.
    enum Kind { Str, Int, Dbl, Null } kind = Str;
    int c = 0;
    uint32_t nullByte = 0;
    uint8_t nullMask = 0;
    uint32_t offset = 0;
    RowStore::Kind colKind = RowStore::Kind::Int32;
    RowStore::StringAccess access{};
    N::Op op = N::Eq;
    bool partial = false;
    bool wantNull = false;
    // Factor that brings the column's value to the unit of ilits; 10000 when an integer column
    // meets an amount.
    int64_t scale = 1;
    std::vector<std::string> slits;
    std::vector<__int128> ilits;
    std::vector<double> dlits;

    // memcpy reads at any offset, where a cast pointer would need an aligned one. Currency takes
    // the 8-byte default and so gives its raw amount.
    int64_t readInt(const uint8_t* r) const
    {
        const uint8_t* p = r + offset;
        switch (colKind) {
        case RowStore::Kind::Bool: return *p;
        case RowStore::Kind::Int16: { int16_t v; std::memcpy(&v, p, 2); return v; }
        case RowStore::Kind::Int32: { int32_t v; std::memcpy(&v, p, 4); return v; }
        default: { int64_t v; std::memcpy(&v, p, 8); return v; }
        }
    }
    double readDouble(const uint8_t* r) const
    {
        if (colKind == RowStore::Kind::Double || colKind == RowStore::Kind::DateTime) {
            double v;
            std::memcpy(&v, r + offset, 8);
            return v;
        }
        if (colKind == RowStore::Kind::Currency)
            return double(readInt(r)) / 10000.0;
        return double(readInt(r));
    }
    bool test(const uint8_t* r) const
    {
        bool isNull = (r[nullByte] & nullMask) != 0;
        if (kind == Null)
            return isNull == wantNull;
        // A null column fails every comparison. The tree would say unknown here, but since no NOT
        // is ever compiled around a leaf, both end as a row that does not pass.
        if (isNull)
            return false;
        switch (kind) {
        case Str: {
            std::string_view v = RowStore::readString(r, access);
            if (op == N::In) {
                for (const std::string& l : slits)
                    if (sameText(v, l))
                        return true;
                return false;
            }
            const std::string& l = slits[0];
            if (partial)
                return v.size() >= l.size() && sameText(v.substr(0, l.size()), l);
            if (op == N::Eq)
                return sameText(v, l);
            if (op == N::Ne)
                return !sameText(v, l);
            return cmpResult(op, core::AnsiCompareStr(v, l));
        }
        case Int: {
            // An integer column holding 5, compared with the amount 4.99, gives 5 * 10000 = 50000
            // against 49900. 128 bits hold the product for any 64-bit value.
            __int128 v = __int128(readInt(r)) * scale;
            if (op == N::In) {
                for (__int128 d : ilits)
                    if (v == d)
                        return true;
                return false;
            }
            __int128 d = ilits[0];
            return cmpResult(op, v < d ? -1 : (v > d ? 1 : 0));
        }
        default: {
            double v = readDouble(r);
            if (op == N::In) {
                for (double d : dlits)
                    if (v == d)
                        return true;
                return false;
            }
            double d = dlits[0];
            return cmpResult(op, v < d ? -1 : (v > d ? 1 : 0));
        }
        }
    }

    // The same test over a run of rows, with the choices of kind and op made once.
    std::size_t select(const RowStore& st, uint32_t* ids, std::size_t n) const
    {
        // Local copies are captured by value, so the row loops need not fetch them through this.
        const uint32_t nb = nullByte;
        const uint8_t nm = nullMask;
        if (kind == Null) {
            const bool want = wantNull;
            return compact(st, ids, n, [=](const uint8_t* r) { return ((r[nb] & nm) != 0) == want; });
        }
        if (kind == Str && !partial && (op == N::Eq || op == N::Ne)) {
            const bool want = op == N::Eq;
            const RowStore::StringAccess a = access;
            const std::string& l = slits[0];
            // For a single character the length and one byte decide, so the loop carries the
            // character itself and not a string.
            if (l.size() == 1) {
                const char c = l[0];
                return compact(st, ids, n, [=](const uint8_t* r) {
                    if (r[nb] & nm)
                        return false;
                    std::string_view v = RowStore::readString(r, a);
                    return (v.size() == 1 && v[0] == c) == want;
                });
            }
            // l is captured by reference; it belongs to the leaf, which outlives this call.
            return compact(st, ids, n, [=, &l](const uint8_t* r) {
                if (r[nb] & nm)
                    return false;
                return sameText(RowStore::readString(r, a), l) == want;
            });
        }
        // The loops below take one literal, no scaling and a 64-bit value. A literal for an amount
        // column was multiplied by 10000 and may not fit; such a leaf, like In and scaled ones,
        // goes to the general test at the end.
        if (kind == Int && op != N::In && scale == 1 && ilits[0] >= __int128(INT64_MIN) &&
            ilits[0] <= __int128(INT64_MAX)) {
            const int64_t d = int64_t(ilits[0]);
            const uint32_t off = offset;
            // The column kind is chosen outside compact, so that each loop reads one width with
            // one comparison.
            return withOp(op, [&](auto cmp) -> std::size_t {
                switch (colKind) {
                case RowStore::Kind::Bool:
                    return compact(st, ids, n, [=](const uint8_t* r) { return !(r[nb] & nm) && cmp(int64_t(r[off]), d); });
                case RowStore::Kind::Int16:
                    return compact(st, ids, n, [=](const uint8_t* r) {
                        int16_t v;
                        std::memcpy(&v, r + off, 2);
                        return !(r[nb] & nm) && cmp(int64_t(v), d);
                    });
                case RowStore::Kind::Int32:
                    return compact(st, ids, n, [=](const uint8_t* r) {
                        int32_t v;
                        std::memcpy(&v, r + off, 4);
                        return !(r[nb] & nm) && cmp(int64_t(v), d);
                    });
                default:
                    return compact(st, ids, n, [=](const uint8_t* r) {
                        int64_t v;
                        std::memcpy(&v, r + off, 8);
                        return !(r[nb] & nm) && cmp(v, d);
                    });
                }
            });
        }
        return compact(st, ids, n, [this](const uint8_t* r) { return test(r); });
    }
};

struct LeafPred : Pred {
    std::vector<Leaf> all;   // every leaf must hold
    bool test(const uint8_t* r) const override
    {
        for (const Leaf& l : all)
            if (!l.test(r))
                return false;
        return true;
    }
    // Each leaf narrows the run in turn: the rows are the same as testing them one by one.
    std::size_t select(const RowStore& st, uint32_t* ids, std::size_t n) const override
    {
        for (const Leaf& l : all) {
            if (n == 0)
                break;
            n = l.select(st, ids, n);
        }
        return n;
    }
};

// Used when the literal stands on the left: 5 < A is tested as A > 5. Eq and Ne read the same both
// ways.
N::Op swapped(N::Op op)
{
    switch (op) {
    case N::Lt: return N::Gt;
    case N::Le: return N::Ge;
    case N::Gt: return N::Lt;
    case N::Ge: return N::Le;
    default: return op;
    }
}

// Turns a tree into a predicate on row bytes, or returns null as soon as one part cannot be
// expressed; there is no half-compiled result. Literals are copied into the leaves, so the
// predicate does not point into the tree. Column offsets are copied too and hold only for the
// layout the store has now.
struct Compiler {
    const RowStore& st;
    const std::vector<int>& colOf;
    const Expression::Options& opts;

    // Returns -1 for a node that is no field and for a field whose index lies outside colOf; a
    // negative entry in colOf passes through and means the same to build.
    int column(const N& n) const
    {
        if (n.op != N::Fld || n.field.index < 0 || n.field.index >= int(colOf.size()))
            return -1;
        return colOf[std::size_t(n.field.index)];
    }

    // Null flags take one bit per column, counted from the start of the row: column 10 has byte 10
    // >> 3 = 1 and mask 1 << 2 = 4.
    Leaf base(int c) const
    {
        Leaf l;
        l.c = c;
        l.nullByte = uint32_t(c >> 3);
        l.nullMask = uint8_t(1u << (c & 7));
        l.offset = st.column(c).offset;
        l.colKind = st.column(c).kind;
        return l;
    }

    static PredP single(Leaf l)
    {
        auto p = std::make_unique<LeafPred>();
        p->all.push_back(std::move(l));
        return p;
    }

    PredP compare(int c, N::Op op, const std::vector<const Val*>& lits, bool partial) const
    {
        // A null literal has no leaf form, so the expression is left to Evaluator.
        for (const Val* l : lits)
            if (l->k == Val::Null)
                return nullptr;
        Leaf leaf = base(c);
        leaf.op = op;
        leaf.partial = partial;
        RowStore::Kind kind = st.column(c).kind;
        if (kind == RowStore::Kind::String) {
            // Leaves compare text with regard to case only, so the other mode is left to
            // Evaluator. The same goes for text against a number, which needs a conversion per
            // row.
            if (opts.caseInsensitive)
                return nullptr;
            leaf.kind = Leaf::Str;
            leaf.access = st.stringAccess(c);
            for (const Val* l : lits) {
                if (l->k != Val::Str)
                    return nullptr;
                leaf.slits.push_back(l->s);
            }
            return single(std::move(leaf));
        }
        bool intCol = kind != RowStore::Kind::Double && kind != RowStore::Kind::DateTime;
        bool curCol = kind == RowStore::Kind::Currency;
        bool allExact = intCol;
        // A single Num or Date literal, as in A IN (1, 2.5), moves the whole list to doubles.
        for (const Val* l : lits)
            if (l->k != Val::Int && l->k != Val::Cur && l->k != Val::Bool)
                allExact = false;
        if (allExact) {
            // Common scale: amounts carry four decimals.
            bool anyCur = curCol;
            // One amount on either side puts both in ten-thousandths. An integer column against
            // 4.99 gets scale 10000 and literal 49900; an amount column against 5 keeps scale 1,
            // and its literal becomes 50000.
            for (const Val* l : lits)
                anyCur = anyCur || l->k == Val::Cur;
            leaf.kind = Leaf::Int;
            leaf.scale = anyCur && !curCol ? 10000 : 1;
            for (const Val* l : lits)
                leaf.ilits.push_back(anyCur && l->k != Val::Cur ? __int128(l->i) * 10000 : __int128(l->i));
            return single(std::move(leaf));
        }
        // Text the parser did not convert has no place among the doubles and sends the expression
        // back to Evaluator.
        for (const Val* l : lits)
            if (!l->numeric())
                return nullptr;
        leaf.kind = Leaf::Dbl;
        for (const Val* l : lits)
            leaf.dlits.push_back(l->asDouble());
        return single(std::move(leaf));
    }

    // NOT, LIKE, arithmetic and functions reach the default and give null. Leaving NOT out
    // matters: predicates answer false for unknown, and negating that would let through rows whose
    // column is null. Adding it here would need a separate answer for unknown.
    PredP build(const N& n) const
    {
        switch (n.op) {
        case N::And: case N::Or: {
            PredP a = build(*n.kids[0]);
            // One side that cannot be compiled gives up the whole, so the right side is not even
            // tried after the left failed.
            PredP b = a ? build(*n.kids[1]) : nullptr;
            if (!a || !b)
                return nullptr;
            if (n.op == N::And) {
                auto* la = dynamic_cast<LeafPred*>(a.get());
                auto* lb = dynamic_cast<LeafPred*>(b.get());
                // A = 1 AND B = 2 AND C = 3 ends as one LeafPred with three leaves in the written
                // order, whose select narrows whole runs of rows instead of making a virtual call
                // per row.
                if (la && lb) {
                    for (Leaf& l : lb->all)
                        la->all.push_back(std::move(l));
                    return a;
                }
                auto p = std::make_unique<AndPred>();
                p->a = std::move(a);
                p->b = std::move(b);
                return p;
            }
            auto p = std::make_unique<OrPred>();
            p->a = std::move(a);
            p->b = std::move(b);
            return p;
        }
        case N::IsNull: case N::IsNotNull: {
            int c = column(*n.kids[0]);
            if (c < 0)
                return nullptr;
            Leaf l = base(c);
            l.kind = Leaf::Null;
            l.wantNull = n.op == N::IsNull;
            return single(std::move(l));
        }
        case N::In: {
            int c = column(*n.kids[0]);
            if (c < 0)
                return nullptr;
            // Pointers into the tree, good for this call only; compare copies what it keeps.
            std::vector<const Val*> lits;
            for (std::size_t i = 1; i < n.kids.size(); ++i) {
                if (n.kids[i]->op != N::Lit)
                    return nullptr;
                lits.push_back(&n.kids[i]->lit);
            }
            return compare(c, N::In, lits, false);
        }
        case N::Eq: case N::Ne: case N::Lt: case N::Le: case N::Gt: case N::Ge: {
            const N& l = *n.kids[0];
            const N& r = *n.kids[1];
            // Two literals need no row. A null on either side makes the result unknown, which
            // passes no row.
            if (l.op == N::Lit && r.op == N::Lit) {
                if (l.lit.k == Val::Null || r.lit.k == Val::Null)
                    return std::make_unique<ConstPred>(false);
                return std::make_unique<ConstPred>(cmpResult(n.op, compareVals(l.lit, r.lit, opts.caseInsensitive)));
            }
            int c = column(l);
            if (c >= 0 && r.op == N::Lit)
                return compare(c, n.op, {&r.lit}, n.partial);
            c = column(r);
            // The operator is mirrored so that in a leaf the column is always the left operand.
            if (c >= 0 && l.op == N::Lit && !n.partial)
                return compare(c, swapped(n.op), {&l.lit}, false);
            return nullptr;
        }
        default:
            return nullptr;
        }
    }
};

} // namespace

// Serves predicates without a run form of their own, such as OrPred, by testing row after row.
std::size_t Expression::RowPredicate::select(const RowStore& store, uint32_t* ids, std::size_t n) const
{
    return compact(store, ids, n, [this](const uint8_t* r) { return test(r); });
}

// Null means that the expression is empty or holds something only the tree can compute; the caller
// then has to use matchesRow. The result may be kept after this Expression is gone.
std::unique_ptr<Expression::RowPredicate> Expression::compileForRows(const RowStore& store,
                                                                     const std::vector<int>& colOf) const
{
    if (!root_)
        return nullptr;
    Compiler c{store, colOf, options_};
    return c.build(*root_);
}

// Throws unless the root is an aggregate. Each call starts an independent accumulator over the
// same shared tree.
std::unique_ptr<Expression::Accumulator> Expression::accumulator() const
{
    if (!isAggregate())
        throw core::EDatabaseError("Wyrażenie nie jest funkcją agregującą");
    return std::make_unique<AggAccumulator>(root_, options_);
}

} // namespace data
