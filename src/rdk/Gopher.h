#pragma once
// Readers of register links: each turns a link into the posting it names, read in the
// link's source system. A link that leads nowhere is answered, never raised.
#include <memory>
#include <string>

#include "rdk/Detail.h"

namespace mng {
class ConnectionMan;
class Query;
class QueryDB;
}  // namespace mng

namespace rdk {

class BearKsg;

class Gopher {
public:
    virtual ~Gopher() = default;
    virtual void open() = 0;
    virtual Detail read(const RLink& link) = 0;
    virtual void close() = 0;
};

// Systems the register does not read.
class GopherUnknown : public Gopher {
public:
    void open() override {}
    Detail read(const RLink& link) override;
    void close() override {}
};

// Postings kept in the register itself (RD_DETAIL).
class GopherRdk : public Gopher {
public:
    GopherRdk();
    ~GopherRdk() override;
    void open() override;
    Detail read(const RLink& link) override;
    void close() override;
    bool isOpened() const { return opened_; }

private:
    std::unique_ptr<mng::QueryDB> query_;
    bool opened_ = false;
};

// The connection manager of another system's database; owned when it was opened for it.
struct SystemConnection {
    mng::ConnectionMan* man = nullptr;
    bool owned = false;
};
SystemConnection connectionFor(int systemId);

// Shared by the two readers of the liabilities ledger.
class GopherObligBase {
public:
    GopherObligBase(std::unique_ptr<mng::Query> builder);
    virtual ~GopherObligBase();
    GopherObligBase(const GopherObligBase&) = delete;
    GopherObligBase& operator=(const GopherObligBase&) = delete;
    void openBase();
    void closeBase();

protected:
    SystemConnection connection_;
    std::unique_ptr<mng::Query> builder_;
    std::unique_ptr<mng::QueryDB> query_;
    std::unique_ptr<BearKsg> bear_;
};

// One liabilities posting by ID_KSG.
class GopherObligDetail : public Gopher, private GopherObligBase {
public:
    GopherObligDetail();
    void open() override { openBase(); }
    Detail read(const RLink& link) override;
    void close() override { closeBase(); }
};

// The sums of a booking session (link ID_LINK3 = 'Z').
class GopherObligGroup : private GopherObligBase {
public:
    GopherObligGroup();
    virtual void open() { openBase(); }
    virtual Detail read(const RLink& link);
    virtual void close() { closeBase(); }
    ~GopherObligGroup() override = default;
};

class GopherOblig : public Gopher {
public:
    GopherOblig();
    ~GopherOblig() override;
    void open() override;
    Detail read(const RLink& link) override;
    void close() override;

private:
    std::unique_ptr<GopherObligDetail> detail_;
    std::unique_ptr<GopherObligGroup> group_;
};

// The answer for a link with no posting behind it: ids -2, amount 0, the message and the
// link's ids.
Detail missingPosting(const std::string& message, const RLink& link);

}  // namespace rdk
