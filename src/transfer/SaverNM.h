#pragma once
// Writes one entity into the register tables of one database: a new person with a new
// address, a new address of a stored person, or changes to a stored person and address,
// each in one transaction; returns the ids under which the entity is stored.
// A couple is written with the spouse ids it holds: the caller makes them ids of this
// database first (see SpouseMap.h).
#include <memory>

#include "manager/user/PodmiotID.h"

namespace mng {
class ConnectionMan;
class TransactionDB;
}  // namespace mng

namespace nms {

class Podmiot;
class Queries;
class UtilsDB;

class SaverNMImpl {
public:
    SaverNMImpl(mng::ConnectionMan& connection, mng::TransactionDB* transaction);
    ~SaverNMImpl();
    SaverNMImpl(const SaverNMImpl&) = delete;
    SaverNMImpl& operator=(const SaverNMImpl&) = delete;

    int insertMain(const Podmiot& podmiot);
    int insertAddress(const Podmiot& podmiot, int idOsoby);
    void updateMain(const Podmiot& podmiot);
    void updateAddress(const Podmiot& podmiot);

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

private:
    std::unique_ptr<UtilsDB> utils_;
    std::unique_ptr<Queries> queries_;
};

class SaverNM {
public:
    // The statements run in a transaction of the saver's own.
    explicit SaverNM(mng::ConnectionMan& connection);
    // In the caller's transaction: a save inside it is committed by the caller.
    SaverNM(mng::ConnectionMan& connection, mng::TransactionDB* transaction);
    ~SaverNM();
    SaverNM(const SaverNM&) = delete;
    SaverNM& operator=(const SaverNM&) = delete;

    mng::PodmiotID save(const Podmiot& podmiot);

private:
    std::unique_ptr<SaverNMImpl> impl_;
};

}  // namespace nms
