#pragma once
// Notification kinds of OB_SLOWPO, optionally filtered to one system.
#include <memory>

#include "manager/config/SysID.h"

namespace data {
class DataSet;
}
namespace mng {
class StreamDB;
}

namespace fkdict {

class SlowPO {
public:
    static SlowPO& instance();
    // Drops the process-wide object; the next instance builds it anew.
    static void zwolnij();
    ~SlowPO();

    // Reads the table unless it is open already.
    void open();
    // Filter off; with the flag, only the kinds of that system.
    void filter(bool wlacz, const mng::SysID& system);
    void openFiltered(bool wlacz, const mng::SysID& system);
    data::DataSet& dataSet();

private:
    SlowPO();
    std::unique_ptr<mng::StreamDB> stream_;
};

}  // namespace fkdict
