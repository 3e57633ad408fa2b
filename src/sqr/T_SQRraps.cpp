/*
 * Carries a report from script to file: run fills the parameters into the SQL, openData fetches
 * the rows, and the subclass's makeReport writes them through an SQROutputFile. The script copy
 * and the stream are members, so the formatting, grouping and file-naming helpers all work from
 * the state that run has set up. SQROutputFile collects encoded text in a buffer, and the file is
 * complete only after its close has returned.
 */
#include "sqr/T_SQRraps.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/db/StreamDB.h"
#include "sqr/SQRParamRefs.h"

namespace sqr {

// --- output file ---------------------------------------------------------------------------

SQROutputFile::~SQROutputFile() {
    // Buffered text is dropped here, not written: flushing can throw, and an exception must not
    // leave a destructor. Callers therefore have to call close() themselves.
    if (fd_ >= 0) ::close(fd_);
}

// err is passed in because close and unlink may overwrite errno. With no file open nothing is
// deleted, so an entry that create refused stays untouched.
void SQROutputFile::fail(const char* what, int err) {
    // A half-written report is not left for anyone to open.
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    fd_ = -1;
    buffer_.clear();
    throw ESQRException(std::string("Nie można ") + what + " pliku wynikowego raportu \"" + path_ +
                        "\": " + core::SysErrorMessage(err));
}

void SQROutputFile::create(const std::string& path) {
    // Has to come before path_ changes, so that an earlier file is flushed, and any error
    // reported, under its own name.
    close();
    path_ = path;
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link is seen as a link and refused instead of
    // being followed.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) fail("utworzyć", EEXIST);
        if (::unlink(path.c_str()) != 0) fail("utworzyć", errno);
    }
    // O_EXCL makes the call fail if an entry of this name has appeared since the unlink above;
    // mode 0600 limits the file to its owner.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) fail("utworzyć", errno);
}

void SQROutputFile::write(const std::string& text) {
    if (fd_ < 0) throw ESQRException("Plik wynikowy raportu nie jest otwarty: \"" + path_ + "\"");
    buffer_ += core::encodeText(text, core::TextEncoding::Cp1250);
    // The limit is 65536 bytes, counted after encoding.
    if (buffer_.size() >= 1 << 16) flush();
}

void SQROutputFile::flush() {
    std::size_t done = 0;
    // write may accept fewer bytes than asked, so the loop goes on from done; an interrupted call
    // is simply repeated.
    while (done < buffer_.size()) {
        ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("zapisać", errno);
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void SQROutputFile::close() {
    if (fd_ < 0) return;
    flush();
    int fd = fd_;
    // Cleared before the system call, so a failed close is not tried again by the destructor. This
    // is also why the file is removed here directly: fail() deletes nothing once fd_ is -1.
    fd_ = -1;
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(path_.c_str());
        errno = err;
        throw ESQRException("Nie można zapisać pliku wynikowego raportu \"" + path_ + "\": " +
                            core::SysErrorMessage(errno));
    }
}

// --- work folder ---------------------------------------------------------------------------

std::string defaultWorkFolder() {
    try {
        return core::userWorkFolder();
    } catch (const core::EInOutError& e) {
        // Turned into ESQRException so that callers get the generator's own error type.
        throw ESQRException(e.what());
    }
}

// --- the manager ---------------------------------------------------------------------------

T_SQRraps::T_SQRraps() = default;
T_SQRraps::~T_SQRraps() = default;

void T_SQRraps::setOutputFolder(const std::string& folder) {
    // An empty folder stays empty, which outputFileName takes as a request for the work folder.
    outputFolder_ = folder.empty() ? folder : core::IncludeTrailingPathDelimiter(folder);
}

namespace {

// Accepts signed decimal numbers separated by commas, with blanks around them: "1, -2,+3" passes,
// while "1,,2", "1,", "- 5", "1 2" and a blank text do not. The size of the numbers is not
// checked.
bool isIntegerList(const std::string& v) {
    std::string t = core::Trim(v);
    if (t.empty()) return false;
    std::size_t i = 0;
    for (;;) {
        while (i < t.size() && t[i] == ' ') ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        std::size_t digits = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        if (i == digits) return false;
        while (i < t.size() && t[i] == ' ') ++i;
        if (i == t.size()) return true;
        if (t[i] != ',') return false;
        ++i;
    }
}

// Doubles each quote inside the key, so O'Neil becomes 'O''Neil' and stays one literal.
std::string quoteKey(const std::string& key) {
    std::string out = "'";
    for (char c : key) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

} // namespace

core::StringList T_SQRraps::quotedParamValues(const SQRScript& script) {
    core::StringList values;
    for (int i = 0; i < script.paramValues().count(); ++i) {
        const std::string& line = script.paramValues()[i];
        std::size_t eq = line.find('=');
        // A line without "=" is copied unchanged.
        if (eq == std::string::npos) {
            values.add(line);
            continue;
        }
        std::string name = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        if (script.paramDefinition(name).type() == sptInteger) {
            // Integer values go into the SQL without quotes, so the text has to be proved a plain
            // number list first.
            if (!isIntegerList(value))
                throw ESQRException("Parametr \"" + name + "\" musi być liczbą całkowitą lub listą liczb "
                                    "całkowitych oddzielonych przecinkami, a ma wartość \"" + value + "\".");
            values.add(name + "=" + core::Trim(value));
            continue;
        }
        // A check-list answer (A','B) is a list of keys; every key stays inside its literal.
        std::string literal;
        // Splits at each ',' sequence: A','B becomes 'A','B', and an empty value becomes ''. The
        // first round always leaves at least two quotes in literal, so the comma goes in from the
        // second key on.
        std::size_t from = 0;
        for (;;) {
            std::size_t at = value.find("','", from);
            if (!literal.empty()) literal += ",";
            literal += quoteKey(value.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) break;
            from = at + 3;
        }
        values.add(name + "=" + literal);
    }
    return values;
}

std::string T_SQRraps::joinSql(const core::StringList& lines) {
    std::string s;
    // The blank in front keeps the last word of one line apart from the first word of the next.
    for (const std::string& l : lines) s += " " + l;
    return s;
}

std::string T_SQRraps::run(const SQRScript& script, const std::string& folder) {
    // The copy comes first, since all later steps read script_. The quoted values serve the SQL
    // alone; the report texts use the script's own unquoted ones.
    script_.assign(script);
    setOutputFolder(folder);
    core::StringList values = quotedParamValues(script_);
    core::StringList lines;
    substituteParams(values, script_.sqlLines(), lines);
    data::DataSet* ds = openData(joinSql(lines));
    return makeReport(ds);
}

data::DataSet* T_SQRraps::openData(const std::string& sqlText) {
    if (core::Trim(sqlText).empty()) return nullptr;
    // The stream is kept for later runs and owns the data set returned below, so callers must not
    // delete it.
    if (!stream_) stream_ = std::make_unique<mng::StreamDB>();
    stream_->openSQL(sqlText, -1);
    stream_->setIndexFieldNames(core::Trim(script_.indexFields()));
    data::DataSet& ds = stream_->dataSet();
    alignColumns(ds);
    return &ds;
}

void T_SQRraps::alignColumns(data::DataSet& ds) {
    for (int i = 0; i < ds.FieldCount(); ++i) {
        data::Field& f = ds.Fields(i);
        std::string a = script_.columnAlign().value(f.FieldName());
        // Here "P" means text at the right edge, but padText's 'P' puts blanks behind the text.
        // Any other letter leaves the alignment as it was.
        if (a == "P") f.SetAlignment(data::Alignment::taRightJustify);
        else if (a == "L") f.SetAlignment(data::Alignment::taLeftJustify);
        else if (a == "C") f.SetAlignment(data::Alignment::taCenter);
    }
}

std::string T_SQRraps::padText(const std::string& text, int width, char side) const {
    if (side != 'L' && side != 'P') return text;
    long len = static_cast<long>(core::charLength(text));
    // A text of exactly the given width still gets one blank: width 5 turns "abcde" into 6
    // characters, just as it does "abc".
    if (len > width) return text;
    std::string pad(static_cast<std::size_t>(width + 1 - len), ' ');
    return side == 'L' ? pad + text : text + pad;
}

void T_SQRraps::clearOldOutputs(const std::string& folder) {
    // The trailing slash has to go, because with it the system would follow a link despite
    // O_NOFOLLOW.
    std::string dir = core::ExcludeTrailingPathDelimiter(folder);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dfd < 0) return;
    DIR* d = ::fdopendir(dfd);
    if (!d) {
        ::close(dfd);
        return;
    }
    // Names are collected first and deleted afterwards, as removing entries during readdir can
    // upset the listing. A file that cannot be deleted is left without an error.
    std::vector<std::string> doomed;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (!core::MatchesMask(name, "SQR_*.*") || name.find('.') == std::string::npos) continue;
        struct stat st {};
        if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            doomed.push_back(name);
    }
    for (const std::string& n : doomed) ::unlinkat(dfd, n.c_str(), 0);
    ::closedir(d);
}

// At 14:05:09 the name is "SQR__1405D09". Call this once per report and before creating the file:
// it deletes the earlier outputs in the folder, so a second call would remove the report just
// written.
std::string T_SQRraps::outputFileName(const std::string& extension) {
    std::string folder = core::Trim(outputFolder_);
    folder = folder.empty() ? defaultWorkFolder() : core::IncludeTrailingPathDelimiter(folder);
    int h, m, s, ms;
    core::DecodeTime(core::Clock::current().now(), h, m, s, ms);
    char name[32];
    std::snprintf(name, sizeof name, "SQR__%02u%02uD%02u", unsigned(h), unsigned(m), unsigned(s));
    clearOldOutputs(folder);
    return folder + name + extension;
}

// A null gives an empty text, and a number without a display format gives its edit text.
std::string T_SQRraps::cellText(const data::Field& f) const {
    if (f.IsNull()) return {};
    if (f.IsBlob()) return f.AsString();
    if (f.IsNumeric() && !f.DisplayFormat().empty()) return f.DisplayText();
    return f.EditText();
}

void T_SQRraps::keepGroupValues(data::DataSet& ds, core::StringList& kept) const {
    kept.clear();
    // Past the last row there is nothing to read, so the list stays empty.
    if (ds.Eof()) return;
    for (int i = 0; i < script_.groupFields().count(); ++i) {
        const data::Field& f = ds.FieldByName(script_.groupFields().name(i));
        kept.add(core::Trim(cellText(f)));
    }
}

// Returns the outermost group that changed: kept A, X, 1 against a row A, Y, 1 gives 1, and
// groupRows then also closes level 2 although its value is the same. The end of the data gives 0,
// which closes all groups.
int T_SQRraps::groupBreakLevel(data::DataSet& ds, const core::StringList& kept) const {
    if (ds.Eof()) return 0;
    for (int i = 0; i < kept.count(); ++i) {
        const data::Field& f = ds.FieldByName(script_.groupFields().name(i));
        if (core::Trim(cellText(f)) != kept[i]) return i;
    }
    return kept.count();
}

// Being listed for summing is not enough; a text column in that list is not summed.
bool T_SQRraps::isSummed(const data::Field& f) const { return f.IsNumeric() && script_.sumIndex(f.FieldName()) >= 0; }

} // namespace sqr
