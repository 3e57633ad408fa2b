#pragma once
// Files and folders. Paths may come Windows-style from settings files; one rule maps them
// (nativePath): '\' becomes '/', a drive letter ("C:") is dropped, and every component
// that does not exist as written is looked up case-insensitively in its folder.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"

namespace core {

// --- the path rule ---------------------------------------------------------------------
std::string nativePath(std::string_view path);
// As nativePath, then absolute against the current folder (ExpandFileName).
std::string ExpandFileName(std::string_view path);

// --- names (both '\' and '/' separate) -------------------------------------------------
std::string ExtractFileName(std::string_view path);
// The folder with its trailing delimiter ("" when none).
std::string ExtractFilePath(std::string_view path);
// The folder without the trailing delimiter (except a root).
std::string ExtractFileDir(std::string_view path);
// ".ext" including the dot; "" when the name has none.
std::string ExtractFileExt(std::string_view path);
// Replaces (or adds, or with "" removes) the extension of the name.
std::string ChangeFileExt(std::string_view path, std::string_view ext);
std::string ExtractFileNameWithoutExt(std::string_view path);
// Adds the delimiter the path already uses ('\' when it has a backslash, else '/').
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);
bool isPathDelimiter(char c);
// A diagnostic trace's file, opt-in: "" unless the variable `envVar` is set to something
// other than "0"; then $XDG_STATE_HOME/velmora/<name> (or ~/.local/state/velmora/<name>).
std::string OptInTracePath(const char* envVar, std::string_view name);

// --- existence and changes -------------------------------------------------------------
bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);
bool DeleteFile(std::string_view path);
bool RenameFile(std::string_view from, std::string_view to);
// One level; false when the parent is missing or the folder exists.
bool CreateDir(std::string_view path);
bool ForceDirectories(std::string_view path);
bool RemoveDir(std::string_view path);
// failIfExists: false when the target exists. Copies contents and modification time.
bool CopyFile(std::string_view from, std::string_view to, bool failIfExists);
// Copies while holding an exclusive lock on the source.
bool CopyFileExclusive(std::string_view from, std::string_view to);
std::int64_t FileSize(std::string_view path); // -1 when missing
// Modification time as a local date-time; -1 when missing.
TDateTime FileAge(std::string_view path);
bool FileSetDate(std::string_view path, TDateTime when);

// --- finding files ---------------------------------------------------------------------
enum FileAttr : int { faReadOnly = 0x01, faHidden = 0x02, faDirectory = 0x10, faArchive = 0x20, faAnyFile = 0x3F };

struct FileEntry {
    std::string name; // name only
    std::string path; // folder + name
    int attributes = 0;
    std::int64_t size = 0;
    TDateTime modified = 0;
};

// Windows wildcard match: '*' any run, '?' one character; case-insensitive. "*.*" matches
// every name, also one without a dot.
bool MatchesMask(std::string_view name, std::string_view mask);
// The entries of a folder whose names match the mask; folders only when attributes include
// faDirectory ("." and ".." never). Sorted by name. recursive walks subfolders too.
std::vector<FileEntry> FindFiles(std::string_view folderAndMask, int attributes = faAnyFile & ~faDirectory,
                                 bool recursive = false);

// --- handles (-1 = not open) -----------------------------------------------------------
enum FileMode : int {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyNone = 0x0040,
};
enum SeekOrigin : int { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

// Creates or truncates; opened read-write.
int FileCreate(std::string_view path);
// Opens an existing file. fmShareExclusive fails when another handle holds a lock;
// fmShareDenyWrite / fmShareDenyNone let others read and write.
int FileOpen(std::string_view path, int mode);
// Opens for appending, creating the file when missing; never locks others out.
int FileOpenAppend(std::string_view path);
std::int64_t FileSeek(int handle, std::int64_t offset, int origin);
// Bytes read/written, -1 on error.
long FileRead(int handle, void* buffer, long count);
long FileWrite(int handle, const void* buffer, long count);
long FileWrite(int handle, std::string_view bytes);
void FileClose(int handle);

// The error code of the last failed call of this thread and the system's text for a code.
int GetLastError();
std::string SysErrorMessage(int code);

// --- folders ---------------------------------------------------------------------------
// With a trailing '/'.
std::string GetTempPath();
// The user's own work folder ($XDG_CACHE_HOME/velmora/SQR, else ~/.cache/velmora/SQR): the
// report generator's outputs and the document previews. Created owner-only when missing; one
// an earlier version left open to others is narrowed to its owner. Raises EInOutError when it
// cannot be made or is not the user's own folder. With a trailing '/'.
std::string userWorkFolder();
// The folder of the running program, with a trailing '/'.
std::string programFolder();
std::string programFile();
std::string GetCurrentDir();
bool SetCurrentDir(std::string_view path);

// --- settings files --------------------------------------------------------------------
// A settings file's full name in its folder, letter case ignored, resolved at each call:
// an existing file whose name differs from `name` only in case is the one used (when
// several do: the one spelt as `name`, else the first by name); none: folder + name, so a
// new file gets the spelling asked for.
std::string SettingsFile(std::string_view folder, std::string_view name);
// The program's own settings file, resolved as above: by default the program's name with
// ".INI" in the program's folder. A program sets the name its files give at start (both
// Velmora editions: "VELMORA.INI"); a test may also set the folder. Empty: the default.
void SetProgramSettings(std::string_view name, std::string_view folder = {});
std::string ProgramSettingsFile();

// --- whole files as bytes --------------------------------------------------------------
// Raises EInOutError when the file cannot be read/written. writeFileBytes replaces the file
// atomically and durably (a new file in the same folder, flushed, renamed over it, the
// folder flushed); a replaced file keeps its mode, a new one gets newFileMode less the umask.
std::string readFileBytes(std::string_view path);
void writeFileBytes(std::string_view path, std::string_view bytes, unsigned newFileMode = 0666);
void appendFileBytes(std::string_view path, std::string_view bytes);

// writeFileBytes written piece by piece: the bytes go to a fresh file beside `path`, and
// commit() flushes it and renames it over `path`. Until then, and when the object goes
// without commit() (an error, an exception), the old file stays as it was and the fresh
// one is removed. The fresh file gets newFileMode less the umask; keepMode: a replaced
// file keeps its own mode instead. Errors raise EInOutError.
class FileReplacement {
public:
    explicit FileReplacement(std::string_view path, unsigned newFileMode = 0666, bool keepMode = true);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(std::string_view bytes);
    // Flushes the fresh file and closes it, still beside `path`: commit() then only renames
    // it. Many files replaced together need not stay open until the last is written.
    void finish();
    void commit();

private:
    void failWith(int err);

    std::string path_;    // as given, for messages
    std::string native_;
    std::string folder_;
    std::string tmp_;
    int fd_ = -1;
    bool pending_ = false;  // the fresh file exists and is not renamed yet
};

} // namespace core
