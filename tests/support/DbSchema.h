#pragma once
// Builds the installation schema on a test database from the project's own update
// scripts (db/SPT/NNNNNN.spt under $VELMORA_SOURCE_DIR, in version order).
#include <string>
#include <vector>

class TestDatabase;
namespace mng {
class ConnectionInfo;
}

// The script files, sorted by version.
std::vector<std::string> schemaScripts();
// Runs every script on the database as the updater does (version of system 512 stored
// after each); returns the last version run ("" when none).
std::string buildSchema(TestDatabase& db);
// The link of the test database as the programs name it (embedded, SYSDBA).
mng::ConnectionInfo testLink(const TestDatabase& db, int kind = 3);
// The same for a database named by its path (a test database's path() handed to a child).
mng::ConnectionInfo testLink(const std::string& path, int kind = 3);
// Opens ManagerDB's application connection on the test database.
void connectManagerDB(const TestDatabase& db);
void connectManagerDB(const std::string& path);
