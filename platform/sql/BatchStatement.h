#pragma once
// Rows of one statement (INSERT, UPDATE, DELETE, EXECUTE PROCEDURE without results) sent to
// the server several at a time: one EXECUTE BLOCK carries a batch of rows, each row's values
// bound to the block's parameters as they would be to the statement's own, so the server
// is called once per batch instead of once per row.
//
// A batch is one statement for the server: when one of its rows fails, the whole batch is
// undone, and its rows are then sent again one by one, so the rows before the failing one
// are written and the failure is that row's own. Rows left when the rows are flushed (fewer
// than a batch) go one by one. A statement the block cannot carry (one that returns values,
// a parameter of a type the connection's dialect cannot declare) runs row by row.
#include "core/Variant.h"
#include "sql/ColumnInfo.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sql {

class Database;
class Transaction;
class Statement;

class BatchStatement {
public:
    static constexpr int kDefaultRows = 25;

    BatchStatement(Database& database, Transaction& transaction);
    ~BatchStatement();
    BatchStatement(const BatchStatement&) = delete;
    BatchStatement& operator=(const BatchStatement&) = delete;

    // Prepares the statement for one row (`:NAME` and `?` markers, as Statement::prepare)
    // and, where it can, the block of `rows` rows (fewer when the block would be too long
    // for the server). Rows still queued are dropped.
    void prepare(const std::string& sqlText, int rows = kDefaultRows);
    // Rows per server call: 1 when the statement runs row by row.
    int rowsPerBatch() const;

    std::size_t paramCount() const;
    const std::string& paramName(std::size_t index) const;
    const ColumnInfo& paramInfo(std::size_t index) const;  // what the server expects
    int paramIndex(std::string_view name) const;
    // Values of the row being built; as with Statement, a value stays for the next row
    // until it is set again.
    void setParam(std::size_t index, const core::Variant& value);
    void setParam(std::string_view name, const core::Variant& value);
    void setParamBytes(std::size_t index, std::string bytes);

    // Queues the row built so far; a full batch is sent at once. `tag` comes back with the
    // row's failure.
    void add(int64_t tag = 0);
    // Sends the queued rows.
    void flush();
    std::size_t pending() const;
    // Rows the server has taken since the statement was prepared.
    int64_t written() const;

    // A row the server refused, with its tag. Without this handler the first refused row
    // raises its error from add or flush, and the rows queued after it are dropped; with it
    // the handler is told and the other rows are written.
    std::function<void(int64_t tag, const std::exception& error)> onRowError;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sql
