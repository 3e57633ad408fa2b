#pragma once
// Creates an empty installation database (WIN1250, dialect 1) from the numbered update
// scripts and gives the first administrator the password chosen at creation. The
// password comes from the caller (a setting or a prompt); the schema scripts create the
// administrator locked and without a password.
//
// The database is built under a temporary name beside its final one and renamed into
// place only when every script has run: a creation cut short (a kill, a power cut) never
// leaves a half-made database at the final name. The scripts run with forced writes off
// (nothing waits for the disk at each commit); they are switched on, and the file flushed,
// before the rename.
#include <functional>
#include <string>
#include <vector>

namespace mng {

class DatabaseCreator {
public:
    // scriptFolder holds NNNNNN.spt files; they run in version order, as the updater runs
    // them, the version stored for `system` after each. Returns the last version run.
    // Raises VKEDefault for an empty password (nothing is created) and passes database
    // errors on (the temporary file is removed). afterScript, when given, is called with
    // each version once its script has run; beforeScript with each script's path, its number
    // (from 1) and the number of scripts before it runs.
    static std::string create(const std::string& path, const std::string& scriptFolder,
                              const std::string& adminPassword, const std::string& user = "SYSDBA",
                              const std::string& serverPassword = {}, int system = 512,
                              const std::function<void(const std::string&)>& afterScript = {},
                              const std::function<void(const std::string&, int, int)>& beforeScript = {});

    // The name a database is built under before it is renamed to `path`.
    static std::string temporaryPath(const std::string& path);
    // Removes what a creation cut short left of the database at `path`; true when it found
    // something.
    static bool removeLeftover(const std::string& path);

    // The script files of a folder, sorted by version.
    static std::vector<std::string> scripts(const std::string& scriptFolder);
};

}  // namespace mng
