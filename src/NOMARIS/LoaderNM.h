#pragma once
// Reads one entity by its id pair: the main row joined with one address (the given one,
// else the lowest), optionally the kind's detail row, in a transaction of its own or the
// caller's. The transfer tool's loader also reads both spouses of a couple (each with its
// lowest address) into the couple's spouse records.
#include <map>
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
    // Without a transaction the loader makes one of its own.
    LoaderNM(mng::ConnectionMan& connection, mng::TransactionDB* transaction, bool withSpouses);
    ~LoaderNM();
    LoaderNM(const LoaderNM&) = delete;
    LoaderNM& operator=(const LoaderNM&) = delete;

    Podmiot load(const mng::PodmiotID& id, bool mainOnly);
    AdresID lowestAddressId(int idOsoby);
    // The detail statement's kind (N until a detail was read), for tests.
    char cachedKind() const { return kind_; }
    int detailPrepareCount() const { return detailPrepares_; }

private:
    void prepare();
    // Positions the main statement (and with details the detail statement) on one entity.
    void open(const mng::PodmiotID& id, bool details);
    // The kind of the main row with its detail statement open; N without one.
    char loadDetail();
    void readSpouses(OsobaMlz& couple);
    void release();

    mng::ConnectionMan* connection_;
    std::unique_ptr<mng::TransactionDB> ownTransaction_;
    mng::TransactionDB* transaction_ = nullptr;
    std::unique_ptr<mng::QueryDB> main_;
    // One detail statement per kind (F, M, P), each prepared once; detail_ is the one in use.
    std::map<char, std::unique_ptr<mng::QueryDB>> details_;
    mng::QueryDB* detail_ = nullptr;
    std::unique_ptr<mng::QueryDB> lowest_;
    char kind_ = 'N';
    int detailPrepares_ = 0;
    bool withSpouses_ = false;
    mng::PodmiotID couple_;  // the couple whose spouses are being read
    int spouse_ = -1;        // 1 husband, 2 wife
};

}  // namespace nms
