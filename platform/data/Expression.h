#pragma once
// Expressions over the fields of a row, as filters and aggregate fields write them:
//   comparisons = <> < <= > >=, AND, OR, NOT, parentheses, LIKE ('%', '_'), IN (...),
//   IS [NOT] NULL, + - * /, UPPER, LOWER, TRIM, COPY/SUBSTRING, and the aggregates
//   SUM, COUNT, MIN, MAX, AVG. Literals: 'text' ('' for a quote), numbers with a dot,
//   TRUE/FALSE, NULL, ":NAME" parameters when the options give their values; a text
//   compared with a date field is read in the short date format (or the options' order).
// One tokenizer and recursive-descent parser; the tree is evaluated per row.
#include "core/Variant.h"
#include "data/FieldType.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <cstdint>

namespace data {

class RowStore;

struct ExpressionOptions {
    bool caseInsensitive = false;
    bool noPartialCompare = false;  // off: 'ABC*' on the right of = matches a prefix
    // Order of year, month and day in date texts, e.g. "mdy" for SQL's 'mm/dd/yyyy';
    // empty: as the locale's short date format.
    std::string dateOrder;
    // Value and type of a ":NAME" parameter, taken when the text is parsed; false for an
    // unknown name. Unset: a colon is a syntax error.
    std::function<bool(std::string_view name, core::Variant& value, FieldType& type)> param;
};

class Expression {
public:
    struct FieldRef {
        int index = -1;     // returned to the value callback
        FieldType type = FieldType::ftUnknown;
    };
    // Resolves a field name; returns index -1 when the name is unknown.
    using Resolver = std::function<FieldRef(std::string_view name)>;
    using ValueOf = std::function<core::Variant(int index)>;

    using Options = struct ExpressionOptions;

    // Raises core::EDatabaseError with a Polish message on bad syntax or unknown fields.
    static Expression parse(std::string_view text, const Resolver& resolver, Options options = {});

    Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;
    ~Expression();

    bool empty() const;
    // Value for one row; aggregates are not allowed here.
    core::Variant evaluate(const ValueOf& valueOf) const;
    // Filter truth: null and false are false.
    bool matches(const ValueOf& valueOf) const;
    // The same straight from a stored row: colOf maps a field index to its column in the
    // store (-1: ask valueOf). Used for filtering many rows.
    bool matchesRow(const RowStore& store, const uint8_t* row, const std::vector<int>& colOf,
                    const ValueOf& valueOf) const;

    // A predicate over stored rows for the common filter shapes (comparisons of fields
    // with literals, IN, IS NULL, AND, OR); empty when the expression needs the general
    // evaluator. Nulls count as false, as filters treat them.
    class RowPredicate {
    public:
        virtual ~RowPredicate() = default;
        virtual bool test(const uint8_t* row) const = 0;
        // Keeps, in order, the rows of ids[0..n) that pass; returns how many are kept.
        // Tests a whole run at once so that simple shapes loop without a call per row.
        virtual std::size_t select(const RowStore& store, uint32_t* ids, std::size_t n) const;
    };
    std::unique_ptr<RowPredicate> compileForRows(const RowStore& store, const std::vector<int>& colOf) const;

    // Aggregate expressions ("SUM(KWOTA)"): feed rows, then read the result.
    bool isAggregate() const;
    class Accumulator {
    public:
        virtual ~Accumulator() = default;
        virtual void add(const ValueOf& valueOf) = 0;
        virtual core::Variant result() const = 0;
    };
    std::unique_ptr<Accumulator> accumulator() const;

    struct Node;

private:
    std::shared_ptr<const Node> root_;
    Options options_;
};

// Reads a date (and optional time) written in the locale's short date format.
bool parseDateText(std::string_view text, double& out);
// The same with the order of year, month and day given ("ymd", "mdy", "dmy").
bool parseDateText(std::string_view text, std::string_view order, double& out);

} // namespace data
