#pragma once
// The persons of one assessment account (main owners, co-owners, proxies, each with an
// attached representative) as one in-memory table with every text a screen shows: name,
// one-line addresses, share, combined lines. Rows come ordered G, I, P.
#include <memory>
#include <string>

namespace data {
class ClientDataSet;
class Field;
}  // namespace data

namespace konta {

class TIdKW;

class OsobyDS {
public:
    OsobyDS();
    ~OsobyDS();
    OsobyDS(const OsobyDS&) = delete;
    OsobyDS& operator=(const OsobyDS&) = delete;

    // Fills the table with the persons of the account whose role letter ("G", "I", "P")
    // occurs in `role`; the cursor on the first row.
    void open(const TIdKW& konto, const std::string& role);
    void close();
    data::Field& fieldByName(const std::string& nazwa);
    // Not owned by the caller.
    data::ClientDataSet* getDataSet() { return ds_.get(); }

private:
    std::unique_ptr<data::ClientDataSet> ds_;
};

}  // namespace konta
