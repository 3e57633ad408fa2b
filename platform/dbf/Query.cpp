#include "dbf/Query.h"

#include "core/Text.h"
#include "data/Expression.h"
#include "dbf/DbfFile.h"
#include "dbf/EDBEngineError.h"
#include "sql/ParamParser.h"

#include <cctype>

namespace dbf {

struct Query::Statement {
    enum Kind { Select, Count, Insert } kind = Select;
    std::string path;
    std::string alias = "COUNT";
    std::string where;                 // condition text, empty when none
    std::vector<std::string> columns;  // INSERT column list, empty: by position
    std::vector<std::string> values;   // INSERT value expressions
};

namespace {

[[noreturn]] void syntax(const std::string& sql, const std::string& detail)
{
    throw EDBEngineError("Błąd w zapytaniu \"" + sql + "\": " + detail, dbiErrSyntax);
}

// Reads the statement's head word by word; the condition is taken as the rest of the text.
class Lexer {
public:
    explicit Lexer(const std::string& s) : s_(s) {}

    void skip()
    {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_])))
            ++p_;
    }
    bool atEnd()
    {
        skip();
        return p_ >= s_.size() || (s_[p_] == ';' && restBlank(p_ + 1));
    }
    bool word(const char* w)
    {
        skip();
        std::size_t n = std::char_traits<char>::length(w);
        if (s_.size() - p_ < n || !core::SameText(std::string_view(s_).substr(p_, n), w))
            return false;
        if (p_ + n < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_ + n])) || s_[p_ + n] == '_'))
            return false;
        p_ += n;
        return true;
    }
    void expectWord(const char* w)
    {
        if (!word(w))
            syntax(s_, std::string("oczekiwano ") + w);
    }
    bool punct(char c)
    {
        skip();
        if (p_ < s_.size() && s_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }
    void expectPunct(char c)
    {
        if (!punct(c))
            syntax(s_, std::string("oczekiwano '") + c + "'");
    }
    std::string ident()
    {
        skip();
        if (p_ < s_.size() && s_[p_] == '"')
            return quoted();
        std::size_t b = p_;
        while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_'))
            ++p_;
        if (b == p_)
            syntax(s_, "oczekiwano nazwy");
        return s_.substr(b, p_ - b);
    }
    // A table path in single or double quotes.
    std::string path()
    {
        skip();
        if (p_ >= s_.size() || (s_[p_] != '\'' && s_[p_] != '"'))
            syntax(s_, "oczekiwano ścieżki tabeli w cudzysłowie");
        return quoted();
    }
    std::string quoted()
    {
        char q = s_[p_++];
        std::string out;
        for (;;) {
            if (p_ >= s_.size())
                syntax(s_, "niezamknięty tekst");
            if (s_[p_] == q) {
                if (p_ + 1 < s_.size() && s_[p_ + 1] == q) {
                    out += q;
                    p_ += 2;
                    continue;
                }
                ++p_;
                return out;
            }
            out += s_[p_++];
        }
    }
    // Items of a parenthesised list split at top-level commas (quotes and parentheses kept).
    std::vector<std::string> list()
    {
        expectPunct('(');
        std::vector<std::string> items;
        std::string cur;
        int depth = 0;
        for (;;) {
            if (p_ >= s_.size())
                syntax(s_, "niezamknięty nawias");
            char c = s_[p_];
            if (c == '\'' || c == '"') {
                std::size_t b = p_;
                quoted();
                cur += s_.substr(b, p_ - b);
                continue;
            }
            ++p_;
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth == 0) {
                    items.push_back(core::Trim(cur));
                    break;
                }
                --depth;
            } else if (c == ',' && depth == 0) {
                items.push_back(core::Trim(cur));
                cur.clear();
                continue;
            }
            cur += c;
        }
        for (const std::string& i : items)
            if (i.empty())
                syntax(s_, "pusty element listy");
        return items;
    }
    std::string rest()
    {
        skip();
        std::string r = core::Trim(std::string_view(s_).substr(p_));
        if (!r.empty() && r.back() == ';')
            r.pop_back();
        p_ = s_.size();
        return r;
    }

private:
    bool restBlank(std::size_t from) const
    {
        for (std::size_t i = from; i < s_.size(); ++i)
            if (!std::isspace(static_cast<unsigned char>(s_[i])))
                return false;
        return true;
    }
    const std::string& s_;
    std::size_t p_ = 0;
};

data::ExpressionOptions sqlOptions(data::Params& params)
{
    data::ExpressionOptions o;
    o.noPartialCompare = true;
    o.dateOrder = "mdy";
    o.param = [&params](std::string_view name, core::Variant& value, data::FieldType& type) {
        data::Param* p = params.FindParam(name);
        if (!p)
            return false;
        if (!p->Bound())
            throw EDBEngineError("Parametr " + std::string(name) + " nie ma wartości", dbiErrSyntax);
        // The value's own kind decides: a type left from an earlier value would convert it.
        value = p->Value();
        type = data::FieldType::ftUnknown;
        return true;
    };
    return o;
}

data::Expression::Resolver resolverOf(const DbfFile& file)
{
    return [&file](std::string_view name) {
        data::Expression::FieldRef r;
        int i = file.fieldIndex(name);
        if (i >= 0) {
            r.index = i;
            r.type = fieldTypeOf(file.fields()[std::size_t(i)]);
        }
        return r;
    };
}

// The expression engine raises plain database errors; the layer's callers get its own.
template <class F>
auto asEngineError(F f) -> decltype(f())
{
    try {
        return f();
    } catch (const EDBEngineError&) {
        throw;
    } catch (const core::EDatabaseError& e) {
        throw EDBEngineError(e.message(), dbiErrSyntax);
    } catch (const core::EConvertError& e) {
        throw EDBEngineError(e.message(), dbiErrSyntax);
    }
}

} // namespace

Query::Query(std::string name) : Table(std::move(name)) {}

Query::~Query()
{
    try {
        Close();
    } catch (...) {
    }
}

void Query::SetSQL(std::string text)
{
    Close();
    sql_ = std::move(text);
    prepared_ = false;
    params_.SetNames(sql::parseParams(sql_).names);
}

Query::Statement Query::parse() const
{
    Statement st;
    Lexer lx(sql_);
    if (lx.word("SELECT")) {
        if (lx.punct('*')) {
            st.kind = Statement::Select;
        } else if (lx.word("COUNT")) {
            lx.expectPunct('(');
            lx.expectPunct('*');
            lx.expectPunct(')');
            st.kind = Statement::Count;
            if (lx.word("AS"))
                st.alias = lx.ident();
        } else {
            syntax(sql_, "obsługiwane są tylko SELECT * i SELECT COUNT(*)");
        }
        lx.expectWord("FROM");
        st.path = lx.path();
        if (lx.word("WHERE")) {
            st.where = lx.rest();
            if (st.where.empty())
                syntax(sql_, "brak warunku po WHERE");
        } else if (!lx.atEnd()) {
            // An alias of the table may follow its path.
            lx.ident();
            if (lx.word("WHERE"))
                st.where = lx.rest();
            else if (!lx.atEnd())
                syntax(sql_, "nieoczekiwany tekst po nazwie tabeli");
        }
        return st;
    }
    if (lx.word("INSERT")) {
        st.kind = Statement::Insert;
        lx.expectWord("INTO");
        st.path = lx.path();
        if (!lx.word("VALUES")) {
            st.columns = lx.list();
            lx.expectWord("VALUES");
        }
        st.values = lx.list();
        if (!lx.atEnd())
            syntax(sql_, "nieoczekiwany tekst po liście wartości");
        if (!st.columns.empty() && st.columns.size() != st.values.size())
            syntax(sql_, "liczba kolumn różni się od liczby wartości");
        for (std::string& c : st.columns)
            if (c.size() > 1 && c.front() == '"' && c.back() == '"')
                c = c.substr(1, c.size() - 2);
        return st;
    }
    syntax(sql_, "obsługiwane są tylko instrukcje SELECT i INSERT");
}

bool Query::CanModify() const { return !countOnly_ && Table::CanModify(); }

void Query::Prepare()
{
    Statement st = parse();
    DbfFile file(st.path, DbfFile::ReadOnly);
    data::ExpressionOptions opts = sqlOptions(params_);
    opts.param = [](std::string_view, core::Variant&, data::FieldType& type) {   // values come later
        type = data::FieldType::ftUnknown;
        return true;
    };
    asEngineError([&] {
        if (!st.where.empty())
            data::Expression::parse(st.where, resolverOf(file), opts);
        for (const std::string& c : st.columns)
            if (file.fieldIndex(c) < 0)
                throw EDBEngineError("Tabela " + st.path + " nie ma pola " + c, dbiErrNoField);
        if (st.columns.empty() && st.kind == Statement::Insert && int(st.values.size()) != file.fieldCount())
            throw EDBEngineError("Liczba wartości (" + std::to_string(st.values.size()) + ") różni się od liczby pól tabeli " +
                                     st.path + " (" + std::to_string(file.fieldCount()) + ")", dbiErrSyntax);
        return 0;
    });
    prepared_ = true;
}

void Query::openData()
{
    Statement st = parse();
    if (st.kind == Statement::Insert)
        syntax(sql_, "instrukcja nie zwraca wierszy (użyj ExecSQL)");
    countOnly_ = st.kind == Statement::Count;
    openFile(st.path);
    data::Expression cond;
    if (!st.where.empty())
        cond = asEngineError([&] { return data::Expression::parse(st.where, resolverOf(file()), sqlOptions(params_)); });
    const std::vector<core::Variant>* current = nullptr;
    auto valueOf = [&current](int i) { return (*current)[std::size_t(i)]; };
    auto accept = [&](const std::vector<core::Variant>& values) {
        current = &values;
        return asEngineError([&] { return cond.matches(valueOf); });
    };
    if (!countOnly_) {
        store_ = loadRows(cond.empty() ? Accept() : Accept(accept));
        return;
    }
    int64_t count = 0;
    std::vector<core::Variant> values;
    file().scan([&](uint32_t, bool deleted, const uint8_t* rec) {
        if (deleted)
            return true;
        if (!cond.empty()) {
            file().decode(rec, values);
            if (!accept(values))
                return true;
        }
        ++count;
        return true;
    });
    std::vector<data::FieldDef> defs{data::FieldDef(st.alias, data::FieldType::ftInteger)};
    auto store = std::make_shared<data::RowStore>(defs, Name());
    store->addFetched({core::Variant(int(count))});
    fieldDefs_ = defs;
    store_ = store;
}

void Query::ExecSQL()
{
    Statement st = parse();
    if (st.kind != Statement::Insert)
        syntax(sql_, "ExecSQL wykonuje tylko INSERT (do SELECT służy Open)");
    rowsAffected_ = 0;
    DbfFile file(st.path, DbfFile::ReadWrite);
    file.setRawText(rawText_);
    std::vector<core::Variant> values;
    asEngineError([&] {
        data::ExpressionOptions opts = sqlOptions(params_);
        auto noFields = [](std::string_view) { return data::Expression::FieldRef{}; };
        for (const std::string& v : st.values)
            values.push_back(data::Expression::parse(v, noFields, opts).evaluate([](int) { return core::Variant(); }));
        return 0;
    });
    std::vector<core::Variant> row;
    if (st.columns.empty()) {
        if (int(values.size()) != file.fieldCount())
            throw EDBEngineError("Liczba wartości (" + std::to_string(values.size()) + ") różni się od liczby pól tabeli " +
                                     st.path + " (" + std::to_string(file.fieldCount()) + ")", dbiErrSyntax);
        row = std::move(values);
    } else {
        DbfFile::NamedValues named;
        for (std::size_t i = 0; i < st.columns.size(); ++i)
            named.emplace_back(st.columns[i], values[i]);
        row = file.byName(named);
    }
    // Date texts in the statement are written as SQL writes them.
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (file.fields()[i].type != 'D' || !row[i].isString())
            continue;
        double d = 0;
        if (!data::parseDateText(row[i].toString(), "mdy", d))
            throw EDBEngineError("Niepoprawna data '" + row[i].toString() + "' dla pola " + file.fields()[i].name, dbiErrValueFit);
        row[i] = core::Variant::fromDateTime(d);
    }
    file.append(row);
    rowsAffected_ = 1;
}

} // namespace dbf
