#pragma once
// Base of a module's settings object: the module's system id and who is logged in.
#include "manager/config/SysID.h"
#include "manager/db/User.h"

namespace mng {

// An operator record, as the module keeps one for itself.
class OperatorInfo : public User {};

class BaseConfig {
public:
    explicit BaseConfig(SysID system) : system_(system) {}
    virtual ~BaseConfig() = default;

    SysID getSystemID() const { return system_; }
    // A copy of the operator logged in over the application connection.
    User getUser() const;
    // That operator's KOD_OPER; -1 when nobody is logged in.
    int getOperatorCode() const { return getUser().getID(); }

protected:
    OperatorInfo& operatorInfo() { return operator_; }

private:
    SysID system_;
    OperatorInfo operator_;
};

// The variant for modules whose data modules work over InterBase Express.
class BaseConfigIBX : public BaseConfig {
public:
    explicit BaseConfigIBX(SysID system) : BaseConfig(system) {}
};

}  // namespace mng
