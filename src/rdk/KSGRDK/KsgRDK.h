#pragma once
// Links the postings a writer has written to the register's current document: each
// buffered posting gets an RD_LINK row (system 8) and is marked handed over in OB_KSIEG.
#include <memory>

#include "konta/TLstKsg.h"

namespace mng {
class QueryDB;
}
namespace rdk {
class RLink;
}

namespace konta {

class KsgRDK {
public:
    KsgRDK();
    ~KsgRDK();
    KsgRDK(const KsgRDK&) = delete;
    KsgRDK& operator=(const KsgRDK&) = delete;

    void add(const TLstKsg& lista);
    // Sends the buffer when the register is in use and has a current document; the buffer
    // is emptied in every case but a failing link or mark, which is passed on.
    void send();
    void clear();
    bool isActive();
    void markPosting(const rdk::RLink& link);
    int size() const { return static_cast<int>(bufor_.size()); }

private:
    std::unique_ptr<mng::QueryDB> zapytanie_;
    TLstKsg bufor_;
};

}  // namespace konta
