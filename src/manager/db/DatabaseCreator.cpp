#include "manager/db/DatabaseCreator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/CodePage.h"
#include "core/Text.h"
#include "manager/config/SysID.h"
#include "manager/config/VKException.h"
#include "manager/db/UserReader.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

namespace mng {

namespace fs = std::filesystem;

namespace {

const char* const kSource = "source\\db\\database_creator";

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
    return core::fromCp1250(bytes);
}

// Runs one update script the way the updater reads it: statements end at "#", "#C",
// "#D" or "#TRY"; a fresh database has no versions to assert and nothing to report.
void runScript(sql::Database& db, const std::string& path) {
    std::istringstream lines(readText(path));
    sql::Transaction tx(db);
    std::string pending, line;
    auto execute = [&](bool commit, bool tolerate) {
        if (!pending.empty()) {
            if (!tx.isActive()) tx.start();
            try {
                sql::Statement st(db, tx);
                st.setParamCheck(false);
                st.prepare(pending);
                st.execute();
            } catch (...) {
                if (!tolerate) throw;
                tx.rollback();
            }
            pending.clear();
        }
        if (commit && tx.isActive()) tx.commit();
    };
    auto exists = [&]() {
        bool found = false;
        if (!pending.empty()) {
            if (!tx.isActive()) tx.start();
            sql::Statement st(db, tx);
            st.setParamCheck(false);
            st.prepare(pending);
            st.open();
            found = st.fetch();
            st.close();
            pending.clear();
        }
        return found;
    };
    while (std::getline(lines, line)) {
        const std::string t = core::Trim(line);
        if (t.size() >= 6 && t.compare(0, 6, "ASSERT") == 0) continue;
        if (t == "#" || t == "#C" || t == "#D") {
            execute(t != "#", false);
        } else if (t == "#TRY") {
            execute(true, true);
        } else if (t == "#MESSAGEW" || t == "#MESSAGEI") {
            pending.clear();
        } else if (t == "#IFEXISTS" || t == "#IFNOTEXISTS") {
            bool found = exists();
            if (found != (t == "#IFEXISTS")) break;
        } else if (!t.empty() && t != "//") {
            pending += t + "\n ";
        }
    }
    if (tx.isActive()) tx.commit();
}

}  // namespace

std::vector<std::string> DatabaseCreator::scripts(const std::string& folder) {
    std::vector<std::string> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.size() == 10 && core::SameText(e.path().extension().string(), ".spt")) files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string DatabaseCreator::create(const std::string& path, const std::string& scriptFolder,
                                    const std::string& adminPassword, const std::string& user,
                                    const std::string& serverPassword) {
    const std::string password = core::Trim(adminPassword);
    if (password.empty())
        throw VKEDefault("Błąd podczas tworzenia bazy danych", "Hasło administratora nie zostało podane", kSource,
                         "DatabaseCreator::create", __LINE__);
    const auto files = scripts(scriptFolder);
    if (files.empty())
        throw VKEDefault("Błąd podczas tworzenia bazy danych",
                         "Brak skryptów tworzących bazę danych w folderze '" + scriptFolder + "'", kSource,
                         "DatabaseCreator::create", __LINE__);
    sql::ConnectParams p;
    p.database = path;
    p.user = user;
    p.password = serverPassword;
    p.charset = "WIN1250";
    p.dialect = 1;
    sql::Database db;
    db.create(p);
    std::string version;
    try {
        for (const auto& f : files) {
            runScript(db, f);
            version = fs::path(f).stem().string();
        }
        sql::Transaction tx(db);
        tx.start();
        sql::Statement admin(db, tx);
        admin.prepare("update OP_OPER set HASLO = :HASLO, STATUS = 'A', DATA_ZMH = current_timestamp "
                      "where KOD_OPER = 1");
        admin.setParam("HASLO", core::Variant(passwordDigest(password)));
        admin.execute();
        sql::Statement ver(db, tx);
        ver.prepare("update VK_REJESTR set DBVERSION = :V where ID_SYSTEMU = :S");
        ver.setParam("V", core::Variant(version));
        ver.setParam("S", core::Variant(512));
        ver.execute();
        tx.commit();
    } catch (...) {
        try {
            db.drop();
        } catch (...) {
        }
        throw;
    }
    db.detach();
    return version;
}

}  // namespace mng
