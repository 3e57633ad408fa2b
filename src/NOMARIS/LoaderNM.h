#pragma once
// Reads one entity by its id pair: the main row joined with one address (the given one,
// else the lowest), optionally the kind's detail row, in a transaction of its own.
#include <memory>

#include "NOMARIS/Podmiot.h"

namespace mng {
class ConnectionMan;
class QueryDB;
class TransactionDB;
}  // namespace mng

namespace nms {

class LoaderNM {
public:
    explicit LoaderNM(mng::ConnectionMan* connection);
    ~LoaderNM();
    LoaderNM(const LoaderNM&) = delete;
    LoaderNM& operator=(const LoaderNM&) = delete;

    Podmiot load(const mng::PodmiotID& id, bool mainOnly);
    AdresID lowestAddressId(int idOsoby);
    // The detail statement's kind (N until a detail was read), for tests.
    char cachedKind() const { return kind_; }
    int detailPrepareCount() const { return detailPrepares_; }

private:
    void loadDetail();
    void release();

    mng::ConnectionMan* connection_;
    std::unique_ptr<mng::TransactionDB> transaction_;
    std::unique_ptr<mng::QueryDB> main_;
    std::unique_ptr<mng::QueryDB> detail_;
    std::unique_ptr<mng::QueryDB> lowest_;
    char kind_ = 'N';
    int detailPrepares_ = 0;
};

}  // namespace nms
