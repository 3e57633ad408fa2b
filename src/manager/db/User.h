#pragma once
// One operator as the database layer keeps the logged-in one: id, texts, status and
// rights (pairs of system id and function code). A plain copyable value.
#include <string>
#include <utility>
#include <vector>

#include "core/DateTime.h"

namespace mng {

using UserID = int;
constexpr UserID kUndefinedUserID = -1;

class SysRights {
public:
    void add(int systemId, const std::string& function);
    bool has(int systemId, const std::string& function) const;
    void clear() { items_.clear(); }
    bool empty() const { return items_.empty(); }
    const std::vector<std::pair<int, std::string>>& items() const { return items_; }

private:
    std::vector<std::pair<int, std::string>> items_;
};

class User {
public:
    User() = default;
    // A login request: a name and a password, no id.
    User(std::string name, std::string password) : name_(std::move(name)), password_(std::move(password)) {}

    UserID getID() const { return id_; }
    bool isValid() const { return id_ != kUndefinedUserID; }
    bool isActive() const { return status_ == 'A'; }
    const std::string& getName() const { return name_; }
    const std::string& getPassword() const { return password_; }
    const std::string& getDescription() const { return description_; }
    const std::string& getExternalName() const { return externalName_; }
    const std::string& getShortCode() const { return shortCode_; }
    const std::string& getDepartment() const { return department_; }
    // The transfer tool's operator text (column SID as stored, when the table has it).
    const std::string& getSid() const { return sid_; }
    core::TDateTime getPasswordChanged() const { return passwordChanged_; }
    char getStatus() const { return status_; }
    const SysRights& getRights() const { return rights_; }
    bool hasRight(int systemId, const std::string& function) const { return rights_.has(systemId, function); }

    void setID(UserID id) { id_ = id; }
    void setName(std::string v) { name_ = std::move(v); }
    void setPassword(std::string v) { password_ = std::move(v); }
    void setDescription(std::string v) { description_ = std::move(v); }
    void setExternalName(std::string v) { externalName_ = std::move(v); }
    void setShortCode(std::string v) { shortCode_ = std::move(v); }
    void setDepartment(std::string v) { department_ = std::move(v); }
    void setSid(std::string v) { sid_ = std::move(v); }
    // The transfer tool reads SID with the operator; the other programs do not.
    static void setReadSid(bool on);
    static bool readsSid();
    void setPasswordChanged(core::TDateTime v) { passwordChanged_ = v; }
    void setStatus(char s) { status_ = s; }
    SysRights& rights() { return rights_; }

    // 'A' or 'T' give 'A'; 'B', 'N' stay; anything else gives the default.
    static char statusOf(const std::string& column, char defaultStatus);
    void clear() { *this = User(); }

private:
    UserID id_ = kUndefinedUserID;
    std::string name_;
    std::string password_;
    std::string description_;
    std::string externalName_;
    std::string shortCode_;
    std::string department_;
    std::string sid_;
    core::TDateTime passwordChanged_ = 0.0;
    char status_ = 'U';
    SysRights rights_;
};

}  // namespace mng
