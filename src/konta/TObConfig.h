#pragma once
// The ledger's configuration: makes sure the Manager runs, carries the logged-in operator
// and the register entry of the ledger system the operator works in.
#include <string>

#include "manager/config/SysID.h"
#include "manager/db/BaseConfig.h"

namespace data {
class DataSet;
}

namespace konta {

class TObConfig : public mng::BaseConfigIBX {
public:
    struct TRejestr {
        mng::SysID ID_SYSTEMU;
        int ROK = 0;
        std::string NAZWA;
        void FromDS(const data::DataSet& ds);
    };

    // Starts the Manager for the system when it is not running (library kind from the
    // program INI file, [ZAAWANSOWANE] "Typ liba", default 2); one instance per program.
    static TObConfig& instance(mng::SysID system);
    const std::string& getNazwa() const { return Rejestr.NAZWA; }

    // The program INI file: by default core::ProgramSettingsFile().
    static void ustawPlikIni(const std::string& sciezka);
    static std::string plikIni();

    TRejestr Rejestr;

private:
    explicit TObConfig(mng::SysID system) : mng::BaseConfigIBX(system) {}
};

}  // namespace konta
