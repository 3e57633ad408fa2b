#pragma once

#include "core/Variant.h"
#include "sql/ColumnInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sql {

class Database;
class Transaction;
struct StatementImpl;

// Takes the values of a row's columns, each of the kind value() gives it (a text column,
// binary ones too, as text).
class ValueSink {
public:
    virtual void null(std::size_t column) = 0;
    virtual void integer(std::size_t column, int v) = 0;
    virtual void largeInt(std::size_t column, std::int64_t v) = 0;
    virtual void currency(std::size_t column, core::Currency v) = 0;
    virtual void real(std::size_t column, double v) = 0;
    virtual void dateTime(std::size_t column, core::TDateTime v) = 0;
    virtual void boolean(std::size_t column, bool v) = 0;
    virtual void text(std::size_t column, std::string_view utf8) = 0;

protected:
    ~ValueSink() = default;
};

enum class StatementType { Unknown, Select, SelectForUpdate, Insert, Update, Delete, Ddl,
                           ExecProcedure, Other };

// A prepared SQL statement. Values always travel as parameters, typed by what the server
// expects for each marker. Text is UTF-8 on this side and converted to and from the
// attachment's character set.
//
// Parameter values are sticky: a parameter not set again before the next execute keeps its
// last value. Re-preparing keeps the values of parameters whose names stay in the text.
class Statement {
public:
    Statement(Database& database, Transaction& transaction);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void setTransaction(Transaction& transaction);  // closes an open cursor first
    Transaction& transaction() const;

    // On (default): `:NAME` markers become parameters. Off: the text goes to the server as it
    // stands (PSQL in update scripts).
    void setParamCheck(bool on);
    bool paramCheck() const;

    void prepare(const std::string& sqlText);
    void unprepare();
    bool isPrepared() const;
    const std::string& sqlText() const;       // as given
    const std::string& preparedText() const;  // as sent to the server
    StatementType type() const;

    // Parameters, one per marker.
    std::size_t paramCount() const;
    const std::string& paramName(std::size_t index) const;
    const ColumnInfo& paramInfo(std::size_t index) const;  // what the server expects
    int paramIndex(std::string_view name) const;          // first occurrence, -1 when none
    const core::Variant& param(std::size_t index) const;
    void setParam(std::size_t index, const core::Variant& value);
    // Sets every occurrence of the name (case-insensitive); EIBClientError when unknown.
    void setParam(std::string_view name, const core::Variant& value);
    // Bytes taken as they are: in the attachment's character set, or binary.
    void setParamBytes(std::size_t index, std::string bytes);
    void clearParams();  // all NULL

    // Runs the statement. A statement that returns one row (EXECUTE PROCEDURE) leaves it
    // readable through the column accessors. The transaction must be active.
    void execute();
    int64_t rowsAffected() const;  // of the last execute (insert/update/delete)

    // Cursor over a SELECT (or a selectable procedure).
    void open();
    bool fetch();  // moves to the next row; false at the end
    void close();
    bool isOpen() const;
    bool hasRow() const;

    // Result columns: known after prepare, also when no row comes.
    std::size_t columnCount() const;
    const ColumnInfo& column(std::size_t index) const;
    int columnIndex(std::string_view name) const;  // case-insensitive, -1 when none
    bool isNull(std::size_t index) const;
    core::Variant value(std::size_t index) const;
    core::Variant value(std::string_view name) const;  // EIBClientError when unknown
    // The value of value(index) written into `out`, whose storage is reused row after row.
    void readValue(std::size_t index, core::Variant& out) const;
    // Every column of the current row, in order, handed to `sink` (no Variant made).
    void readRow(ValueSink& sink) const;
    std::string bytes(std::size_t index) const;        // raw bytes, no conversion

private:
    std::unique_ptr<StatementImpl> impl_;
};

}  // namespace sql
