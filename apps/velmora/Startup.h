#pragma once
// Start-up steps of the stamp-duty program that come before its own platform: where the
// configuration lives, the embedded default configuration and the creation of a missing
// embedded database.
#include <string>
#include <vector>

#include "PROGMAIN/Rights.h"

class Platform;

namespace mng {
class Configuration;
class ConnectionInfo;
}

namespace velmora {

// What a new database of an edition gets beyond the register's: rights of the first
// administrator and statements run with them (the ledger's in the full edition).
struct NowaBaza {
    std::vector<rights::Prawo> prawa;
    std::vector<std::string> polecenia;
};

// The first argument that ends in ".xml", else "velmora.xml" beside the program.
std::string configurationFile(const std::vector<std::string>& args);

// Writes the embedded default when the file does not exist: the stamp-duty application
// with one link to "velmora.fdb" beside the configuration.
void ensureDefaultConfiguration(const std::string& fileName);

// Relative local database paths of the links count from the configuration's folder, not
// from wherever the program was started (in memory only; the file keeps what it has).
void resolveDatabasePaths(mng::Configuration& configuration, const std::string& configurationFile);

// The folder of the numbered update scripts that a new database is built from.
std::string scriptFolder();

// For a local (embedded) database file: removes what an interrupted creation left; when the
// file does not exist, asks for the first administrator's password and creates it, with the
// register's rights for him and what `dodatki` adds. False when the operator gave up.
bool ensureDatabase(const mng::ConnectionInfo& link, const NowaBaza& dodatki = {});

// The older build's database-path file: when "dbpath.sqn" is in the folder, its links,
// titled "Konfiguracja standardowa" and owned by the third "#" field of "vk.sqn" there,
// become "velmora.xml" in the folder; "dbpath.sqn" is deleted only once that is written.
// False when there was nothing to convert; raises what the reading or writing raises.
bool convertOldConfiguration(const std::string& folder);

// After Manager::init: the configuration (the embedded default when missing), its local
// database paths counted from its folder. Raises when it cannot be read.
void loadConfiguration(const std::vector<std::string>& args);

// The program's part of the platform's start-up: a missing embedded database is made
// (asking for the first administrator's password; with the edition's `dodatki`) and the
// scripts' folder.
void preparePlatform(Platform& platform, NowaBaza dodatki = {});

}  // namespace velmora
