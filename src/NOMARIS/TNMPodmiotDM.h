#pragma once
// The cached datasets of one register entity being edited: the main row of NM_MAIN with
// its kind's detail row and all its addresses delivered as nested datasets, the stamps
// put in before each post, and all changes written back in one transaction with ids from
// the register's id procedures.
#include <memory>
#include <string>

#include "NOMARIS/Adres.h"
#include "NOMARIS/EventLog.h"
#include "data/ClientDataSet.h"
#include "data/DataSetProvider.h"
#include "data/DataSource.h"
#include "data/Query.h"
#include "manager/db/User.h"
#include "manager/user/PodmiotID.h"

namespace mng {
class TransactionDB;
}

namespace nms {

class ConnectionNM;
class ManagerSMS;

class TNMPodmiotDM {
public:
    explicit TNMPodmiotDM(ConnectionNM* connection);
    ~TNMPodmiotDM();
    TNMPodmiotDM(const TNMPodmiotDM&) = delete;
    TNMPodmiotDM& operator=(const TNMPodmiotDM&) = delete;

    void Open(const mng::PodmiotID& id);
    void appendNew(char kind);
    void appendAddress();
    void edit();
    void applyUpdates();
    void cancelUpdates();
    void close();
    void clearState();
    // Reduced edition: deletes the current address, or the person with all its rows when
    // it is the only address; the events go to the change log with the next apply.
    void erase();

    const mng::PodmiotID& getPodmiotID() const { return podmiotID_; }
    char getKind() const { return kind_; }
    std::string getDetailTableName() const;
    bool isOpen() const { return cdsMain_.Active(); }
    bool isEmpty() { return !cdsMain_.Active() || cdsMain_.IsEmpty(); }
    bool isDetailEmpty() { return !cdsDetail_.Active() || cdsDetail_.IsEmpty(); }
    bool isAddressEmpty() { return !cdsAdresy_.Active() || cdsAdresy_.IsEmpty(); }
    bool isAddressFound() const { return cdsAdresy_.Active() && !cdsAdresy_.Eof(); }
    bool isDeleting() const { return isDeleting_; }
    mng::User getOwner() const;
    mng::User getAddressOwner() const;
    EventLog& getEventLog() { return eventLog_; }

    data::ClientDataSet& cdsMain() { return cdsMain_; }
    data::ClientDataSet& cdsDetail() { return cdsDetail_; }
    data::ClientDataSet& cdsAdresy() { return cdsAdresy_; }
    // The last error the provider reported while resolving.
    const std::string& getLastUpdateError() const { return lastUpdateError_; }

private:
    void readKind();
    void set_detail_query();
    void after_open();
    void prepareMainRecord();
    std::string composeName();
    std::string login() const;
    void trim(data::DataSet& ds, const std::string& fields);
    mng::User ownerOf(const data::DataSet& ds, const char* column) const;

    ConnectionNM* connection_;
    std::unique_ptr<ManagerSMS> sms_;
    std::unique_ptr<mng::TransactionDB> transaction_;
    data::Query mainQuery_;
    data::DataSource mainSource_;
    data::Query detailQuery_;
    data::Query addressQuery_;
    data::Query kindQuery_;
    data::DataSetProvider dspMain_{"dspMain"};
    data::ClientDataSet cdsMain_{"cdsMain"};
    data::ClientDataSet cdsAdresy_{"cdsAdresy"};
    data::ClientDataSet cdsDetail_{"cdsDetail"};

    mng::PodmiotID podmiotID_;
    char kind_ = 'N';
    bool isNew_ = false;
    bool isDeleting_ = false;
    std::string lastUpdateError_;
    AdresID newAdresID_;
    EventLog eventLog_;
};

}  // namespace nms
