#pragma once
// The only way the register writes an entity: a small state machine over the entity data
// module that opens an entity for reading, editing or adding, refuses a repeated NIP,
// REGON or PESEL, saves in one transaction and turns every failure into one of the
// register's exceptions carrying the entity's ids and state.
#include <memory>
#include <string>

#include "NOMARIS/Podmiot.h"
#include "manager/config/VKException.h"
#include "manager/db/User.h"
#include "manager/user/PodmiotID.h"

namespace data {
class DataSet;
class DataSource;
class Field;
}  // namespace data

namespace nms {

class ConnectionNM;
class TNMPodmiotDM;

class PodmiotDB {
public:
    explicit PodmiotDB(ConnectionNM* connection);
    ~PodmiotDB();
    PodmiotDB(const PodmiotDB&) = delete;
    PodmiotDB& operator=(const PodmiotDB&) = delete;

    ConnectionNM* getConnection() const { return connection_; }
    char getState() const { return state_; }
    bool isOpen() const { return state_ != 'C'; }
    bool isChanging() const { return state_ == 'A' || state_ == 'D' || state_ == 'E' || state_ == 'M'; }
    bool isNew() const { return state_ == 'A' || state_ == 'M'; }
    bool isNewAddress() const { return state_ == 'M'; }

    void open(const mng::PodmiotID& id);
    void close();
    void append(char kind);
    void appendAddress(const OsobaID& id);
    void edit(const mng::PodmiotID& id);
    void appendPodmiot(const Podmiot& podmiot);
    void applyUpdates();
    void cancelUpdates();
    // Reduced edition.
    void erase(const mng::PodmiotID& id);

    Podmiot getPodmiot() const;
    mng::PodmiotID getPodmiotID() const;
    char getKind() const;
    mng::User getOwner() const;
    mng::User getAddressOwner() const;
    bool isOwnerOk() const;
    bool isAddressOwnerOk() const;
    data::DataSet* getDataSet(int index) const;
    void bindDataSource(int index, data::DataSource& source) const;
    data::Field& fieldByName(int index, const std::string& name) const;
    TNMPodmiotDM& dataModule() const { return *dm_; }

    // Reduced edition (taken from the connection): REGON, PESEL, then NIP are checked, and
    // a legal person's repeated NIP is put to the operator as a question (true: save anyway).
    using NipQuestion = bool (*)();
    void setReducedEdition(bool reduced, NipQuestion question = askRepeatedNip);
    // The warning box "W bazie danych występuje już osoba o tym samym numerze NIP." with
    // Yes and No, No the default; true on Yes.
    static bool askRepeatedNip();

private:
    void checkIfEmpty();
    void checkIfNumbersAreUnique();
    bool ownerOk(const mng::User& owner) const;

    ConnectionNM* connection_;
    std::unique_ptr<TNMPodmiotDM> dm_;
    char state_ = 'C';
    bool reduced_;
    NipQuestion nipQuestion_ = askRepeatedNip;
};

class VKEPodmiotDB : public mng::VKException {
public:
    VKEPodmiotDB(std::string details, std::string sourceFile, std::string function, int line, const PodmiotDB& db);
    VKEPodmiotDB(std::string details, std::string sourceFile, std::string function, int line, const PodmiotDB& db,
                 const std::exception& inner);
    std::string className() const override { return "VKEPodmiotDB"; }
    std::string getDescription() const override { return details_; }
    void addXMLAttributes(xmlLib::XMLSequence& element) const override;

    const mng::PodmiotID& getPodmiotID() const { return id_; }
    const std::string& getKindText() const { return kind_; }
    const std::string& getStateText() const { return state_; }
    const std::string& getDetails() const { return details_; }

protected:
    // The inner exception's message with the given title.
    VKEPodmiotDB(const char* title, std::string details, std::string sourceFile, std::string function, int line,
                 const PodmiotDB& db, const std::exception& inner);
    std::unique_ptr<xmlLib::XMLSequence> podmiotDBElement() const;
    void setDetails(std::string d) { details_ = std::move(d); }

private:
    void capture(const PodmiotDB& db);
    mng::PodmiotID id_;
    std::string kind_;
    std::string state_;
    std::string details_;
};

class VKEPodmiotUnique : public VKEPodmiotDB {
public:
    VKEPodmiotUnique(std::string details, std::string sourceFile, std::string function, int line, const PodmiotDB& db,
                     int field, std::string value);
    std::string className() const override { return "VKEPodmiotUnique"; }
    std::string getDescription() const override;
    void addXMLAttributes(xmlLib::XMLSequence& element) const override;
    int getField() const { return field_; }
    const std::string& getValue() const { return value_; }
    std::string fieldName() const;

private:
    int field_;
    std::string value_;
};

class VKEPodmiotApply : public VKEPodmiotDB {
public:
    VKEPodmiotApply(std::string details, std::string sourceFile, std::string function, int line, const PodmiotDB& db,
                    const std::exception& inner);
    std::string className() const override { return "VKEPodmiotApply"; }
};

}  // namespace nms
