#pragma once
// What the ledger's road tests share: today's date, statements on the installation's
// database, and the posting window opened on account 1.
#include "../ProgramOnDisplay.h"

#include <ctime>

namespace velmora_display {

inline const char* const kPostingTitle = "^Księgowanie$";

// Today as the database writes a date: "2026-12-19".
inline std::string today()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char s[16];
    std::strftime(s, sizeof s, "%Y-%m-%d", &tm);
    return s;
}

// Statements on the installation's database, committed at once.
inline void exec(const fs::path& folder, const std::vector<std::string>& statements)
{
    sql::Database db;
    db.attach(installationDatabase(folder));
    sql::Transaction tx(db);
    tx.start();
    for (const std::string& s : statements) {
        sql::Statement st(db, tx);
        st.prepare(s);
        st.execute();
    }
    tx.commit();
    db.detach();
}

// The posting window opened from the main window (F6) on account 1.
inline std::string openAccount(Driver& d, pid_t pid)
{
    // F6 again only when the first has been handled without opening it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        d.keys(d.window(pid, kMainTitle, false), "F6");
        d.settle();
        const std::string w = d.window(pid, kPostingTitle, true, 10);
        if (w.empty())
            continue;
        d.type(w, "1");
        d.keys(w, "Return");
        d.settle();  // the account loaded
        return w;
    }
    return {};
}

}  // namespace velmora_display
