#pragma once
// Register events (owner changes; deletions in the reduced edition) collected while a
// screen works and written into the change log LZ_LOG under system 9999 in one transaction.
#include <string>
#include <vector>

namespace mng {
class QueryDB;
class TransactionDB;
}  // namespace mng

namespace nms {

class ConnectionNM;

class EventLog {
public:
    struct Item {
        int kodOperacji = -1;
        int idDanych = 0;
        std::string opis;
        bool isDefined() const { return kodOperacji != -1; }
    };

    explicit EventLog(ConnectionNM* connection) : connection_(connection) {}
    void add(int kodOperacji, int idDanych, const std::string& opis) { items_.push_back({kodOperacji, idDanych, opis}); }
    void clear() { items_.clear(); }
    const std::vector<Item>& items() const { return items_; }
    // Writes the defined items and empties the log. A failed write leaves no row of the
    // call and keeps the items; the error passes on to the caller, which reports it.
    void write();
    // Inserts the defined items in the caller's transaction, which commits or rolls them
    // back together with its own changes; errors pass on and the items stay. The caller
    // clears the log after its commit.
    void write(mng::TransactionDB& transaction);

private:
    void insert(mng::QueryDB& query);
    ConnectionNM* connection_;
    std::vector<Item> items_;
};

}  // namespace nms
