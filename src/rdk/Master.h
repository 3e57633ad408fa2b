#pragma once
// The holder of one register document: writes postings and links for it. Each holder keeps
// the register connection open by one reference.
#include <array>
#include <memory>
#include <vector>

#include "rdk/Detail.h"

namespace mng {
class TransactionDB;
}

namespace rdk {

class Master {
public:
    Master();
    Master(const Master& other);
    Master& operator=(const Master&) = delete;
    ~Master();

    int getIdDok() const { return ID_DOK; }
    // Selects the register document the holder writes for (0 or less: none).
    void setIdDok(int idDok) { ID_DOK = idDok; }

#ifndef VELMORA_REDUCED
    // Writes the posting and its link (system 128) in one register transaction; the written
    // link is copied into `link`. Returns the new ID_DETAIL; a failure rolls both back and
    // raises.
    int save(Detail detail, RLink& link);
    // Writes the link for the holder's document and returns its new ID_LINK; raises on
    // failure (the link keeps ID_LINK -1).
    int addLink(RLink& link, bool commit);
    // The same in the caller's transaction, which must be on the register's database (the
    // application's connection when the register keeps its tables there); nothing committed.
    int addLink(RLink& link, mng::TransactionDB& transaction);
#endif

private:
    // Text-length limits; the first five are kept but not applied.
    std::array<int, 12> limits_{200, 20, 20, 20, 10, 100, 60, 60, 1, 1, 1, 1};
    int ID_DOK = 0;
    bool held_ = false;
};

// The process-wide current holder.
class CurrentMaster {
public:
    static CurrentMaster& instance();
    Master& get() { return *master_; }

private:
    CurrentMaster();
    std::unique_ptr<Master> master_;
};

// The links written during one booking.
class LinkBufor {
public:
    using const_iterator = std::vector<RLink>::const_iterator;
    static LinkBufor& instance();
    void add(const RLink& link) { links_.push_back(link); }
    const_iterator begin() const { return links_.begin(); }
    const_iterator end() const { return links_.end(); }
    void clear() { links_.clear(); }

private:
    LinkBufor() = default;
    std::vector<RLink> links_;
};

}  // namespace rdk
