#pragma once
// Completion lists of the address frame, read from the stored addresses: towns, streets of
// one town, and post offices by postcode. Texts trimmed; upper case with useUpperCase,
// otherwise the first letter upper-cased. Query errors leave the lists as far as filled.
#include <string>
#include <vector>

namespace nms {

class ConnectionNM;

class MiastaSlw {
public:
    explicit MiastaSlw(ConnectionNM* connection) : connection_(connection) {}
    void load();
    // Clears the list and adds every town; true when there is one.
    bool fill(std::vector<std::string>& list) const;
    const std::vector<std::string>& items() const { return items_; }

private:
    ConnectionNM* connection_;
    std::vector<std::string> items_;
};

class UliceSlw {
public:
    explicit UliceSlw(ConnectionNM* connection) : connection_(connection) {}
    // Loads the streets of the town (all towns for an empty one) unless loaded for it
    // already (ignoring case); the loaded flag after a load, false when nothing was done.
    bool setMiasto(const std::string& miasto);
    bool fill(std::vector<std::string>& list) const;
    const std::vector<std::string>& items() const { return items_; }

private:
    ConnectionNM* connection_;
    std::string miasto_;
    std::vector<std::string> items_;
    bool loaded_ = false;
};

class KodyPocztoweSlw {
public:
    struct Item {
        std::string kod;
        std::string poczta;
    };
    explicit KodyPocztoweSlw(ConnectionNM* connection) : connection_(connection) {}
    void load();
    void add(const Item& item);
    std::string getPoczta(const std::string& kod) const;
    const std::vector<Item>& items() const { return items_; }

private:
    ConnectionNM* connection_;
    std::vector<Item> items_;
};

}  // namespace nms
