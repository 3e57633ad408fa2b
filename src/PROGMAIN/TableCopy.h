#pragma once
// The text copy of a database's user tables, one file per table, and its restore: each row
// one line of fields ended by "|" (`"ab"|12|12.50| NULL |`), optionally enciphered, and a
// last line "#WIERSZY <n>" with the row count; the generators' values as "SET GENERATOR"
// lines in "GENERATR.SQL". Inside quoted values backslash, double quote, bar and control
// bytes are escaped, and the bytes of an enciphered line are escaped after enciphering, so
// every row comes back as it was. Files are written whole or not at all, owner only (0600),
// and a folder always holds one whole copy to restore, whenever a copy is killed.
// A restore reads each file line by line to its end; a line that does not read is a failed
// row, and a first line that does not read (another key) stops it before anything is added.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace core {
class FileReplacement;
}
namespace sql {
class Database;
}

struct TableCopyCounts {
    int tables = 0;        // tables copied or restored whole
    int64_t rows = 0;      // rows written or inserted
    int failedTables = 0;  // tables whose file could not be made or read, or whose copy broke off
    int64_t failedRows = 0;   // rows that could not be read or inserted, and rows missing from a file
    int untrailed = 0;        // files of an older copy, without their row count
    bool kept = false;        // a copy's files replaced the folder's earlier copy
    std::string refusal;      // why a restore appended nothing
    bool ok() const { return refusal.empty() && failedTables == 0 && failedRows == 0; }
};

class TableCopy {
public:
    explicit TableCopy(sql::Database& database);

    // The table cipher's key (Windows-1250 bytes, without the '#' terminator); empty keeps
    // the built-in one.
    void setKey(const std::string& key);
    static const std::string& builtInKey();
    // Rows inserted between two commits of a restore; a failed row is undone alone.
    void setCommitEvery(int rows) { commitEvery_ = rows > 0 ? rows : 1; }

    // Persistent user base tables (no view, no system, monitoring or security table), parents
    // before the tables whose foreign keys name them.
    std::vector<std::string> userTables();

    // `folder` is used as typed (a folder ends with a delimiter); "\" separates as "/".
    // A copy writes its files and its list, "KOPIA.TXT" (its id, each table's row count),
    // in a hidden folder of its own (".KOPIA-<id>"); each file's row count names the copy
    // too. Only when every file is whole is the list renamed over the folder's: that rename
    // is the commit point. The files then move over the earlier copy's and the hidden folder
    // goes. A copy that fails, or is killed, before the rename leaves the earlier one as it
    // was; a copy first moves in the files a kill left of a listed copy and removes what
    // killed copies left (their hidden folders, older copies' temporary files).
    TableCopyCounts copyData(const std::string& folder, bool encipher);
    // The listed copy's files, taken from its hidden folder while they are still there.
    // Refused, with nothing appended, when the files are not of one whole copy: a file of
    // another copy than the list names, or files of a listed copy without the list (a copy
    // cut short). A file without its row count among files with one is a failed table.
    TableCopyCounts restoreData(const std::string& folder, bool decipher);
    // False when the file could not be opened (counted as a failed table).
    bool restoreTable(const std::string& table, const std::string& file, bool decipher, TableCopyCounts& counts);

    // Lines of "GENERATR.SQL": GEN_ID(name, 0) of every user generator; none moves.
    std::vector<std::string> generatorLines();

    // One line as it is written (without its CR LF) from the plain line (Windows-1250 bytes),
    // and back.
    std::string encodeLine(const std::string& plain, bool encipher) const;
    std::string decodeLine(const std::string& stored, bool decipher) const;

    // Progress and errors, for the dialog: the table and its file, the row number, a message.
    std::function<void(const std::string& table, const std::string& file)> onTable;
    std::function<void(int64_t row)> onRow;
    std::function<void(const std::string& message, bool fileError)> onError;
    // Before each rename that swaps a whole copy in: the list, then each file by its name,
    // then (an empty name) before the hidden folder is removed. Tests stop the program there.
    std::function<void(const std::string& name)> onSwap;

    static std::string resultText(bool restore, const TableCopyCounts& counts);

private:
    void error(const std::string& message, bool fileError) const;
    // The table's file written whole beside its name (not yet renamed) with its row count
    // and the copy id; none when it failed (counted and reported).
    std::unique_ptr<core::FileReplacement> copyTable(const std::string& table, const std::string& file,
                                                     const std::string& staged, bool encipher,
                                                     const std::string& copyId, TableCopyCounts& counts,
                                                     int64_t& rows);
    static std::string stageFolder(const std::string& folder, const std::string& copyId);
    static std::string readListedId(const std::string& folder);
    static void syncFolder(const std::string& folder);
    // The files of a listed copy moved from its hidden folder over the folder's; the hidden
    // folder removed when all moved.
    bool moveIn(const std::string& folder, const std::string& copyId);
    void tidyFolder(const std::string& folder);
    // Each user table with its file in the folder, announced through onTable first.
    void eachTable(const std::string& folder,
                   const std::function<void(const std::string&, const std::string&)>& step);

    sql::Database& db_;
    std::string key_;
    int commitEvery_ = 1000;
};
