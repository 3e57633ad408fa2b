#pragma once
// Start-up steps of the stamp-duty program that come before its own platform: where the
// configuration lives, the embedded default configuration and the creation of a missing
// embedded database.
#include <string>
#include <vector>

namespace mng {
class Configuration;
class ConnectionInfo;
}

namespace velmora {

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
// file does not exist, asks for the first administrator's password and creates it. False when the operator gave up.
bool ensureDatabase(const mng::ConnectionInfo& link);

// After the connection: runs the update scripts newer than the database's version (the
// updater dialog), records the run in the change log and raises when a script failed.
void updateDatabase();

// After Manager::init: the configuration (the embedded default when missing), the link,
// a new database when its file is missing, the connection, the database update and the
// operator's login.
// Raises where the start-up cannot go on.
void startUp(const std::vector<std::string>& args);

}  // namespace velmora
