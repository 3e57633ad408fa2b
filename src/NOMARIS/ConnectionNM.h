#pragma once
// The register's link: the framework's connection manager (not owned, forgotten when the
// manager is destroyed), the register parameters, the legal-form dictionary, the register's
// rights and the personal-data authorisation check, queries and transactions.
#include <exception>
#include <memory>
#include <string>

#include "NOMARIS/ParamsNM.h"
#include "manager/db/User.h"

namespace mng {
class ConnectionMan;
class QueryDB;
class StreamDB;
class TransactionDB;
}  // namespace mng

namespace nms {

class ConnectionObserverNM;

// Right kinds of the register (system 9999).
enum RightKind { rkView = 0, rkAdd = 1, rkEdit = 2, rkDelete = 3, rkAdmin = 4, rkOwnOnly = 5 };
constexpr int kSystemNM = 9999;

class ConnectionNM {
public:
    // reducedEdition: the parameters are read from VK_PARAMS (system 9999, set 101).
    explicit ConnectionNM(mng::ConnectionMan* connection, bool reducedEdition = false);
    ~ConnectionNM();
    ConnectionNM(const ConnectionNM&) = delete;
    ConnectionNM& operator=(const ConnectionNM&) = delete;

    mng::ConnectionMan* getConnection() const;
    bool isBound() const { return connection_ != nullptr; }
    bool isReducedEdition() const { return reduced_; }
    ParamsNM getParams() const { return *params_; }
    void setParams(const ParamsNM& params) { *params_ = params; }
    mng::StreamDB* getFormyPrawne() const;
    mng::User getUser() const;
    mng::User getUserById(mng::UserID id) const;

    bool checkRights(int kind, bool showMessage) const;
    bool hasRight(int kind) const;
    bool isOwnerCheck() const { return hasRight(rkOwnOnly) && !hasRight(rkAdmin); }

    std::unique_ptr<mng::TransactionDB> createTransaction() const;
    std::unique_ptr<mng::QueryDB> createQuery() const;
    std::unique_ptr<mng::QueryDB> createQuery(const std::string& sqlText) const;

    // Reduced edition: the error met while reading the parameter row (empty when none).
    const std::string& getParamsError() const { return paramsError_; }
    std::exception_ptr getParamsException() const { return paramsException_; }

    // The codes that grant a right kind in checkRights (";"-separated) and the kind's text.
    static std::string grantingCodes(int kind);
    static std::string ownCode(int kind);
    static std::string rightText(int kind);

private:
    friend class ConnectionObserverNM;
    void sessionEnd();
    void check(const char* function) const;
    void readParams();

    mng::ConnectionMan* connection_;
    bool reduced_;
    std::unique_ptr<ParamsNM> params_;
    std::unique_ptr<mng::StreamDB> formyPrawne_;
    ConnectionObserverNM* observer_ = nullptr;
    std::string paramsError_;
    std::exception_ptr paramsException_;
};

}  // namespace nms
