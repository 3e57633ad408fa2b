#pragma once
// Creates an empty installation database (WIN1250, dialect 1) from the numbered update
// scripts and gives the first administrator the password chosen at creation. The
// password comes from the caller (a setting or a prompt); the schema scripts create the
// administrator locked and without a password.
#include <string>
#include <vector>

namespace mng {

class DatabaseCreator {
public:
    // scriptFolder holds NNNNNN.spt files; they run in version order. Returns the last
    // version run, which is stored as the database version of the stamp-duty system.
    // Raises VKEDefault for an empty password (nothing is created) and passes database
    // errors on (the half-made file is removed).
    static std::string create(const std::string& path, const std::string& scriptFolder,
                              const std::string& adminPassword, const std::string& user = "SYSDBA",
                              const std::string& serverPassword = {});

    // The script files of a folder, sorted by version.
    static std::vector<std::string> scripts(const std::string& scriptFolder);
};

}  // namespace mng
