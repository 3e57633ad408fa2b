#pragma once
// The system dictionary over VK_REJESTR, read once when built: current year, name and
// description of a system.
#include <memory>
#include <string>

#include "core/Exception.h"
#include "manager/config/SysID.h"

namespace data {
class DataSet;
class Field;
}  // namespace data
namespace mng {
class StreamDB;
}

namespace fkdict {

class ENotFoundRejestr : public core::Exception {
public:
    ENotFoundRejestr() : core::Exception("Nie znaleziono systemu o podanym identyfikatorze!") {}
    std::string className() const override { return "ENotFoundRejestr"; }
};

class SlRejestr {
public:
    static SlRejestr& instance();
    // Drops the process-wide object; the next instance reads the table anew.
    static void zwolnij();
    ~SlRejestr();

    int getRok(const mng::SysID& system);
    std::string getNazwa(const mng::SysID& system);
    std::string getOpis(const mng::SysID& system);
    data::DataSet& dataSet();

private:
    SlRejestr();
    data::Field& pole(const mng::SysID& system, const char* nazwa);

    std::unique_ptr<mng::StreamDB> stream_;
};

}  // namespace fkdict
