#pragma once
// Writes change-log entries into LZ_LOG with the date and the logged-in operator.
// A failed write tells the operator and never raises.
#include <functional>
#include <memory>
#include <string>

namespace mng {

class LogItem;
class QueryDB;
class TransactionDB;

class LogWriter {
public:
    // Prepares the insert on the application connection; errors here reach the caller.
    LogWriter();
    // The same in the caller's transaction: the entry is committed (or rolled back) with the
    // change it records.
    explicit LogWriter(TransactionDB& transaction);
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    void write(const LogItem& item);

    // How a failed write is shown (text, title); the dialogs module installs its message
    // box. Without one the failure is written to the standard error stream.
    using Notifier = std::function<void(const std::string& text, const std::string& title)>;
    static void setFailureNotifier(Notifier notifier);

private:
    void typyParametrow();

    std::unique_ptr<QueryDB> query_;
};

}  // namespace mng
