/*
 * Finds the program's INI file and builds the one ledger configuration on top of a running
 * Manager.
 */
#include "konta/TObConfig.h"

#include "core/Files.h"
#include "core/IniFile.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/Manager.h"

namespace konta {

namespace {
std::string& sciezkaIni() {
    static std::string s;
    return s;
}
}  // namespace

void TObConfig::ustawPlikIni(const std::string& sciezka) { sciezkaIni() = sciezka; }

std::string TObConfig::plikIni() {
    if (!sciezkaIni().empty()) return sciezkaIni();
    return core::ProgramSettingsFile();
}

void TObConfig::TRejestr::FromDS(const data::DataSet& ds) {
    ID_SYSTEMU = mng::SysID(ds.FieldByName("ID_SYSTEMU").AsInteger());
    ROK = ds.FieldByName("ROK").AsInteger();
}

TObConfig& TObConfig::instance(mng::SysID system) {
    // The argument matters only when this call has to start the Manager. Otherwise the
    // configuration takes the id the Manager already runs under, and later calls return that same
    // object whatever they pass.
    mng::Manager& m = mng::Manager::getInstance();
    if (!m.isInitialised()) {
        const int typLiba = core::IniFile(plikIni()).readInteger("ZAAWANSOWANE", "Typ liba", 2);
        m.init(system, typLiba, "");
    }
    static TObConfig config(m.getSystemID());
    return config;
}

}  // namespace konta
