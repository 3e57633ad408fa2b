#pragma once
// One change-log entry: system, data id, operation kind and description.
#include <string>

#include "manager/config/SysID.h"

namespace mng {

class LogItem {
public:
    // An undefined system means the running system.
    explicit LogItem(SysID system);
    LogItem(SysID system, int dataID, int operation, std::string description);

    void setDataID(int id) { dataID_ = id; }
    void setOperation(int op) { operation_ = op; }
    void setDescription(std::string d) { description_ = std::move(d); }
    int getDataID() const { return dataID_; }
    int getOperation() const { return operation_; }
    const std::string& getDescription() const { return description_; }
    int getSystemID() const { return system_.getID(); }

private:
    SysID system_;
    int dataID_ = 0;
    int operation_ = 0;
    std::string description_;
};

}  // namespace mng
