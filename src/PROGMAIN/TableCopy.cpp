#include "PROGMAIN/TableCopy.h"

#include "core/CFloat.h"
#include "core/CodePage.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "sql/BatchStatement.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace {

// 68 printable characters, no '#'.
const std::string kBuiltInKey = "Vk7mQ2xR9pLs4TfW1zNc8HyJd3GbE6uKa5ZrPo0MtXiSvYgDlCwFqAeBhUjOn2Rk9Lm7";

bool plainName(const std::string& s)
{
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0])))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
    });
}

bool systemName(const std::string& s)
{
    return s.rfind("RDB$", 0) == 0 || s.rfind("MON$", 0) == 0 || s.rfind("SEC$", 0) == 0 ||
           s.rfind("SQL$", 0) == 0;
}

std::string hex2(unsigned char c)
{
    char b[5];
    std::snprintf(b, sizeof b, "\\x%02X", c);
    return b;
}

// Quoted value: backslash, quote, bar and control bytes escaped.
std::string quote(const std::string& bytes)
{
    std::string r = "\"";
    for (unsigned char c : bytes) {
        switch (c) {
        case '\\': r += "\\\\"; break;
        case '"': r += "\\\""; break;
        case '|': r += "\\|"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F)
                r += hex2(c);
            else
                r += static_cast<char>(c);
        }
    }
    return r + "\"";
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Undoes the escapes of quote() and of enciphered lines; false on a broken escape.
bool unescape(const std::string& s, std::size_t from, std::size_t to, std::string& out)
{
    out.clear();
    for (std::size_t i = from; i < to; ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= to)
            return false;
        switch (s[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            if (i + 2 >= to)
                return false;
            const int h = hexDigit(s[i + 1]), l = hexDigit(s[i + 2]);
            if (h < 0 || l < 0)
                return false;
            out += static_cast<char>(h * 16 + l);
            i += 2;
            break;
        }
        default: out += s[i];
        }
    }
    return true;
}

std::string cellDateText(double dt, bool withDate, bool withTime)
{
    int y, mo, d, h, mi, s, ms;
    core::DecodeDateTime(dt, y, mo, d, h, mi, s, ms);
    char b[40];
    std::string r;
    if (withDate) {
        std::snprintf(b, sizeof b, "%02d.%02d.%04d", d, mo, y);
        r = b;
    }
    if (withTime && (!withDate || h || mi || s || ms)) {
        if (ms)
            std::snprintf(b, sizeof b, "%02d:%02d:%02d.%03d", h, mi, s, ms);
        else
            std::snprintf(b, sizeof b, "%02d:%02d:%02d", h, mi, s);
        r += (r.empty() ? "" : " ") + std::string(b);
    }
    return r;
}

bool parseDate(const std::string& t, bool withDate, double& out)
{
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0, ms = 0, n = 0;
    const char* p = t.c_str();
    if (withDate) {
        if (std::sscanf(p, "%d.%d.%d%n", &d, &mo, &y, &n) != 3)
            return false;
        p += n;
        while (*p == ' ')
            ++p;
    }
    if (*p) {
        if (std::sscanf(p, "%d:%d:%d%n", &h, &mi, &s, &n) != 3)
            return false;
        p += n;
        if (*p == '.') {
            if (std::sscanf(p + 1, "%d%n", &ms, &n) != 1)
                return false;
            p += 1 + n;
        }
        if (*p)
            return false;
    }
    core::TDateTime v;
    if (withDate && !core::TryEncodeDate(y, mo, d, v))
        return false;
    core::TDateTime tm;
    if (!core::TryEncodeTime(h, mi, s, ms, tm))
        return false;
    out = (withDate ? static_cast<double>(v) : 0.0) + static_cast<double>(tm);
    return true;
}

std::string scaledText(int64_t raw10000, int scale)
{
    const int decimals = std::min(-scale, 4);
    const bool negative = raw10000 < 0;
    const uint64_t a = negative ? 0 - static_cast<uint64_t>(raw10000) : static_cast<uint64_t>(raw10000);
    std::string r = std::to_string(a / 10000);
    if (decimals > 0) {
        char b[8];
        std::snprintf(b, sizeof b, "%04u", static_cast<unsigned>(a % 10000));
        r += "." + std::string(b, static_cast<std::size_t>(decimals));
    }
    return negative ? "-" + r : r;
}

bool parseScaled(const std::string& t, int64_t& raw10000)
{
    std::size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (negative)
        ++i;
    int64_t whole = 0;
    std::size_t digits = 0;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i, ++digits)
        whole = whole * 10 + (t[i] - '0');
    int64_t frac = 0;
    int fracDigits = 0;
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
        for (++i; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i, ++digits)
            if (fracDigits < 4) {
                frac = frac * 10 + (t[i] - '0');
                ++fracDigits;
            }
    }
    if (i != t.size() || digits == 0)
        return false;
    for (; fracDigits < 4; ++fracDigits)
        frac *= 10;
    raw10000 = (whole * 10000 + frac) * (negative ? -1 : 1);
    return true;
}

// Columns that take values (computed ones left out), in the table's order.
std::vector<std::string> storedColumns(sql::Database& db, sql::Transaction& tr, const std::string& table)
{
    sql::Statement st(db, tr);
    st.prepare("SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
               "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
               "WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$COMPUTED_BLR IS NULL "
               "ORDER BY RF.RDB$FIELD_POSITION");
    st.setParam(0, table);
    st.open();
    std::vector<std::string> r;
    while (st.fetch())
        r.push_back(st.value(0).toString());
    return r;
}

std::string joinColumns(const std::vector<std::string>& cols)
{
    std::string r;
    for (const auto& c : cols)
        r += (r.empty() ? "" : ", ") + c;
    return r;
}

// The last line of a table file: its row count, without a bar, so that a reader stopping at
// the first line without one still reads the copy.
const std::string kCopyTrailer = "#WIERSZY ";
// The list a whole copy ends with: its id, then each table's file with its row count.
const std::string kManifest = "KOPIA.TXT";
const std::string kManifestHead = "#KOPIA ";
// The hidden folder a copy writes its files in before they move over the earlier copy's.
const std::string kStagePrefix = ".KOPIA-";

// "#WIERSZY <n>", or "#WIERSZY <n> <copy id>" since copies are listed.
bool trailerCount(const std::string& line, int64_t& n, std::string* copyId = nullptr)
{
    if (line.size() <= kCopyTrailer.size() || line.compare(0, kCopyTrailer.size(), kCopyTrailer) != 0)
        return false;
    const char* b = line.data() + kCopyTrailer.size();
    const char* e = line.data() + line.size();
    const auto r = std::from_chars(b, e, n);
    if (r.ec != std::errc() || n < 0)
        return false;
    std::string id;
    if (r.ptr != e) {
        if (*r.ptr != ' ' || r.ptr + 1 == e)
            return false;
        id.assign(r.ptr + 1, e);
        if (id.find(' ') != std::string::npos)
            return false;
    }
    if (copyId)
        *copyId = id;
    return true;
}

// A new copy's id: its time and the process, and random bits against two copies in one second.
std::string newCopyId()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    ::localtime_r(&now, &t);
    char b[64];
    std::snprintf(b, sizeof b, "%04d%02d%02d-%02d%02d%02d-%d-%08x", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(::getpid()),
                  static_cast<unsigned>(std::random_device{}()));
    return b;
}

// The last line of a file without its line end, when it is short (a trailer is); empty
// otherwise.
std::string lastShortLine(const std::string& file)
{
    std::ifstream in(core::nativePath(file), std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    const std::streamoff size = in.tellg();
    const std::streamoff take = std::min<std::streamoff>(size, 4096);
    std::string tail(static_cast<std::size_t>(take), '\0');
    in.seekg(size - take);
    if (!in.read(tail.data(), take))
        return {};
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r'))
        tail.pop_back();
    const std::size_t nl = tail.rfind('\n');
    if (nl == std::string::npos && take < size)
        return {};
    return nl == std::string::npos ? tail : tail.substr(nl + 1);
}

struct CopyPiece {
    std::string text;  // unescaped when quoted
    bool quoted = false;
};

// Pieces ended by unescaped bars outside quotes, blanks around them dropped. False when the
// line has no bar, a quoted piece has a broken escape, or text follows the last bar.
bool splitRow(const std::string& line, std::vector<CopyPiece>& pieces)
{
    pieces.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t start = i;
        bool inQuote = false, escaped = false;
        while (i < line.size() && (inQuote || escaped || line[i] != '|')) {
            if (escaped)
                escaped = false;
            else if (line[i] == '\\')
                escaped = true;
            else if (line[i] == '"')
                inQuote = !inQuote;
            ++i;
        }
        if (i >= line.size())
            return false;  // text after the last bar
        std::string piece = line.substr(start, i - start);
        ++i;
        const auto b = piece.find_first_not_of(' ');
        const auto e = piece.find_last_not_of(' ');
        piece = b == std::string::npos ? std::string() : piece.substr(b, e - b + 1);
        CopyPiece p;
        if (piece.size() >= 2 && piece.front() == '"' && piece.back() == '"') {
            if (!unescape(piece, 1, piece.size() - 1, p.text))
                return false;
            p.quoted = true;
        } else {
            p.text = piece;
        }
        pieces.push_back(std::move(p));
    }
    return !pieces.empty();
}

// An unquoted value as the copy writes it: a null, a number, a time or a truth value.
bool plainValue(const std::string& t)
{
    if (t.empty() || t == "NULL" || t == "True" || t == "False" || t == "inf" || t == "-inf" || t == "nan" ||
        t == "-nan")
        return true;
    bool digit = false;
    for (char c : t) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digit = true;
        else if (!std::strchr("+-.eE:", c))
            return false;
    }
    return digit;
}

// A line as a copy writes it: the trailer, or a row whose every piece is a value. A line
// deciphered with another key, or read without deciphering, is neither.
bool readableLine(const std::string& line, std::vector<CopyPiece>& pieces)
{
    int64_t n = 0;
    if (trailerCount(line, n))
        return true;
    if (!splitRow(line, pieces))
        return false;
    return std::all_of(pieces.begin(), pieces.end(),
                       [](const CopyPiece& p) { return p.quoted || plainValue(p.text); });
}

std::string keyMessage(const std::string& file)
{
    return "Pierwszy wiersz pliku " + file +
           " nie daje się odczytać: kopia jest zaszyfrowana innym kluczem albo pole „Dane są zaszyfrowane” "
           "nie odpowiada kopii.";
}

bool readCopyInt(const std::string& t, int64_t& v)
{
    const char* b = t.data();
    const char* e = t.data() + t.size();
    if (b != e && *b == '+')
        ++b;
    const auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e && b != e;
}

}  // namespace

TableCopy::TableCopy(sql::Database& database) : db_(database), key_(kBuiltInKey) {}

void TableCopy::setKey(const std::string& key)
{
    key_ = key.empty() ? kBuiltInKey : key;
}

const std::string& TableCopy::builtInKey()
{
    return kBuiltInKey;
}

void TableCopy::error(const std::string& message, bool fileError) const
{
    if (onError)
        onError(message, fileError);
}

std::vector<std::string> TableCopy::userTables()
{
    sql::Transaction tr(db_);
    tr.start();
    std::vector<std::string> names;
    {
        sql::Statement st(db_, tr);
        st.prepare("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL "
                   "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(RDB$RELATION_TYPE, 0) = 0 "
                   "ORDER BY RDB$RELATION_NAME");
        st.open();
        while (st.fetch()) {
            const std::string n = st.value(0).toString();
            if (!systemName(n))
                names.push_back(n);
        }
    }
    // Foreign keys: child -> parents.
    std::map<std::string, std::set<std::string>> parents;
    {
        sql::Statement st(db_, tr);
        st.prepare("SELECT TRIM(C.RDB$RELATION_NAME), TRIM(P.RDB$RELATION_NAME) "
                   "FROM RDB$RELATION_CONSTRAINTS C "
                   "JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
                   "JOIN RDB$RELATION_CONSTRAINTS P ON P.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
                   "WHERE C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'");
        st.open();
        while (st.fetch()) {
            const std::string c = st.value(0).toString(), p = st.value(1).toString();
            if (c != p)
                parents[c].insert(p);
        }
    }
    tr.commit();
    std::vector<std::string> ordered;
    std::set<std::string> placed, visiting;
    std::function<void(const std::string&)> place = [&](const std::string& n) {
        if (placed.count(n) || visiting.count(n))
            return;  // a cycle keeps the order it has
        visiting.insert(n);
        for (const auto& p : parents[n])
            if (std::find(names.begin(), names.end(), p) != names.end())
                place(p);
        visiting.erase(n);
        placed.insert(n);
        ordered.push_back(n);
    };
    for (const auto& n : names)
        place(n);
    return ordered;
}

std::string TableCopy::encodeLine(const std::string& plain, bool encipher) const
{
    if (!encipher)
        return plain;
    // Enciphering the bytes of the line, then escaping what a line-oriented file cannot carry.
    const int k = static_cast<int>(key_.size());
    const int len = static_cast<int>(plain.size());
    std::string r;
    r.reserve(plain.size() + 8);
    int p = len % k;
    for (int i = 1; i <= len; ++i) {
        const auto c = static_cast<unsigned char>(
            (static_cast<unsigned char>(plain[i - 1]) + static_cast<unsigned char>(key_[p]) - i) & 0xFF);
        if (++p == k)
            p = 0;
        if (c == '\\')
            r += "\\\\";
        else if (c < 0x20 || c == 0x7F || c == 0xFF)
            r += hex2(c);
        else
            r += static_cast<char>(c);
    }
    return r;
}

std::string TableCopy::decodeLine(const std::string& stored, bool decipher) const
{
    if (!decipher)
        return stored;
    std::string bytes;
    if (!unescape(stored, 0, stored.size(), bytes))
        return {};
    const int k = static_cast<int>(key_.size());
    const int len = static_cast<int>(bytes.size());
    int p = len % k;
    for (int i = 1; i <= len; ++i) {
        bytes[i - 1] = static_cast<char>(
            (static_cast<unsigned char>(bytes[i - 1]) - static_cast<unsigned char>(key_[p]) + i) & 0xFF);
        if (++p == k)
            p = 0;
    }
    return bytes;
}

std::unique_ptr<core::FileReplacement> TableCopy::copyTable(const std::string& table, const std::string& file,
                                                           const std::string& staged, bool encipher,
                                                           const std::string& copyId, TableCopyCounts& counts,
                                                           int64_t& written)
{
    // Written in the copy's hidden folder, moved over the file by copyData once the whole
    // copy is listed. The rows are every user table in clear, password digests included:
    // owner only.
    std::unique_ptr<core::FileReplacement> out;
    written = 0;
    try {
        out = std::make_unique<core::FileReplacement>(staged, 0600, false);
    } catch (const std::exception&) {
        error("Nie można otworzyć pliku " + file, true);
        ++counts.failedTables;
        return nullptr;
    }
    try {
        if (!plainName(table))
            throw core::Exception("Nazwa tabeli " + table + " nie jest zwykłym identyfikatorem.");
        sql::Transaction tr(db_);
        tr.start();
        const std::vector<std::string> cols = storedColumns(db_, tr, table);
        for (const auto& c : cols)
            if (!plainName(c))
                throw core::Exception("Nazwa kolumny " + table + "." + c + " nie jest zwykłym identyfikatorem.");
        sql::Statement st(db_, tr);
        st.prepare("SELECT " + joinColumns(cols) + " FROM " + table);
        st.open();
        std::string line, buffer;
        while (st.fetch()) {
            line.clear();
            for (std::size_t i = 0; i < st.columnCount(); ++i) {
                const sql::ColumnInfo& ci = st.column(i);
                if (st.isNull(i)) {
                    line += " NULL |";
                    continue;
                }
                const core::Variant v = st.value(i);
                switch (ci.type) {
                case sql::FieldType::SmallInt:
                case sql::FieldType::Integer:
                case sql::FieldType::BigInt: line += std::to_string(v.toInt64()); break;
                case sql::FieldType::Numeric:
                    if (v.type() == core::VarType::Currency)
                        line += scaledText(v.toCurrency().raw(), ci.scale);
                    else if (v.type() == core::VarType::Double)
                        line += core::CFloatText(v.toDouble(), 'f', -ci.scale);
                    else
                        line += std::to_string(v.toInt64());
                    break;
                case sql::FieldType::Float:
                case sql::FieldType::Double: line += core::CFloatText(v.toDouble(), 'g', 17); break;
                case sql::FieldType::Date: line += quote(cellDateText(v.toDateTime(), true, false)); break;
                case sql::FieldType::Timestamp: line += quote(cellDateText(v.toDateTime(), true, true)); break;
                case sql::FieldType::Time: line += cellDateText(v.toDateTime(), false, true); break;
                case sql::FieldType::Boolean: line += v.toBool() ? "True" : "False"; break;
                case sql::FieldType::Blob: line += quote(st.bytes(i)); break;
                default:
                    line += quote(ci.binary ? st.bytes(i) : core::toCp1250(v.toString()));
                }
                line += "|";
            }
            buffer += encodeLine(line, encipher);
            buffer += "\r\n";
            if (buffer.size() >= 1 << 16) {
                out->write(buffer);
                buffer.clear();
            }
            if (onRow)
                onRow(written);
            ++written;
        }
        st.close();
        tr.commit();
        buffer += encodeLine(kCopyTrailer + std::to_string(written) + " " + copyId, encipher);
        buffer += "\r\n";
        out->write(buffer);
        out->finish();
        counts.rows += written;
        ++counts.tables;
        return out;
    } catch (const std::exception& e) {
        // Nothing of this table's copy is kept.
        ++counts.failedTables;
        error(e.what(), false);
        return nullptr;
    }
}

bool TableCopy::restoreTable(const std::string& table, const std::string& file, bool decipher, TableCopyCounts& counts)
{
    std::ifstream in(core::nativePath(file), std::ios::binary);
    if (!in) {
        error("Nie można otworzyć pliku " + file, true);
        ++counts.failedTables;
        return false;
    }
    try {
        if (!plainName(table))
            throw core::Exception("Nazwa tabeli " + table + " nie jest zwykłym identyfikatorem.");
        sql::Transaction tr(db_);
        tr.start();
        const std::vector<std::string> cols = storedColumns(db_, tr, table);
        for (const auto& c : cols)
            if (!plainName(c))
                throw core::Exception("Nazwa kolumny " + table + "." + c + " nie jest zwykłym identyfikatorem.");
        // Rows go to the server in batches; a row the server refuses is reported with its line
        // and undone alone, the rows around it stay.
        sql::BatchStatement st(db_, tr);
        std::string marks;
        for (std::size_t i = 0; i < cols.size(); ++i)
            marks += i ? ", ?" : "?";
        st.prepare("INSERT INTO " + table + " (" + joinColumns(cols) + ") VALUES (" + marks + ")");
        st.onRowError = [&](int64_t line, const std::exception& e) {
            ++counts.failedRows;
            error(table + ", wiersz " + std::to_string(line) + ": " + e.what(), false);
        };
        int64_t counted = 0;
        auto commit = [&](bool retaining) {
            st.flush();
            if (retaining)
                tr.commitRetaining();
            else
                tr.commit();
            counts.rows += st.written() - counted;
            counted = st.written();
        };

        // Line by line to the end of the file: a blank line holds no row and ends nothing.
        int64_t lineNo = 0, rowsInFile = 0, trailer = -1;
        int pending = 0;
        bool first = true;
        std::string stored;
        std::vector<CopyPiece> pieces;
        while (std::getline(in, stored)) {
            ++lineNo;
            if (!stored.empty() && stored.back() == '\r')
                stored.pop_back();
            if (stored.empty())
                continue;
            const std::string line = decodeLine(stored, decipher);
            if (first && !readableLine(line, pieces)) {
                tr.rollback();
                ++counts.failedTables;
                error(keyMessage(file), false);
                return true;
            }
            first = false;
            if (int64_t n = 0; trailerCount(line, n)) {
                trailer = n;
                continue;
            }
            ++rowsInFile;
            if (onRow)
                onRow(rowsInFile);
            try {
                if (!readableLine(line, pieces))
                    throw core::Exception("wiersz nie daje się odczytać");
                if (pieces.size() != cols.size())
                    throw core::Exception("liczba pól wiersza (" + std::to_string(pieces.size()) +
                                          ") nie zgadza się z liczbą kolumn tabeli (" +
                                          std::to_string(cols.size()) + ")");
                for (std::size_t c = 0; c < cols.size(); ++c) {
                    const std::string& p = pieces[c].text;
                    const bool quoted = pieces[c].quoted;
                    if (!quoted && (p == "NULL" || p.empty())) {
                        st.setParam(c, core::Variant());
                        continue;
                    }
                    const sql::ColumnInfo& pi = st.paramInfo(c);
                    bool good = true;
                    switch (pi.type) {
                    case sql::FieldType::SmallInt:
                    case sql::FieldType::Integer:
                    case sql::FieldType::BigInt: {
                        int64_t v = 0;
                        good = !quoted && readCopyInt(p, v);
                        st.setParam(c, core::Variant(static_cast<long long>(v)));
                        break;
                    }
                    case sql::FieldType::Numeric: {
                        if (pi.scale >= -4) {
                            int64_t raw = 0;
                            good = !quoted && parseScaled(p, raw);
                            st.setParam(c, core::Variant(core::Currency::fromRaw(raw)));
                        } else {
                            double v = 0;
                            good = !quoted && core::ParseCFloat(p, v);
                            st.setParam(c, core::Variant(v));
                        }
                        break;
                    }
                    case sql::FieldType::Float:
                    case sql::FieldType::Double: {
                        double v = 0;
                        good = !quoted && core::ParseCFloat(p, v);
                        st.setParam(c, core::Variant(v));
                        break;
                    }
                    case sql::FieldType::Date:
                    case sql::FieldType::Timestamp:
                    case sql::FieldType::Time: {
                        double v = 0;
                        good = parseDate(p, pi.type != sql::FieldType::Time, v);
                        st.setParam(c, core::Variant::fromDateTime(core::TDateTime(v)));
                        break;
                    }
                    case sql::FieldType::Boolean:
                        st.setParam(c, core::Variant(p == "True" || p == "true" || p == "1"));
                        break;
                    case sql::FieldType::Blob: st.setParamBytes(c, p); break;
                    default:
                        if (pi.binary)
                            st.setParamBytes(c, p);
                        else
                            st.setParam(c, core::Variant(core::fromCp1250(p)));
                    }
                    if (!good)
                        throw core::Exception("niepoprawna wartość kolumny " + cols[c] + ": " + p);
                }
                st.add(lineNo);
                if (++pending >= commitEvery_) {
                    commit(true);
                    pending = 0;
                }
            } catch (const std::exception& e) {
                ++counts.failedRows;
                error(table + ", wiersz " + std::to_string(lineNo) + ": " + e.what(), false);
            }
        }
        if (in.bad())
            throw core::Exception("Błąd odczytu pliku " + file);
        commit(false);
        if (trailer < 0) {
            ++counts.untrailed;  // an older copy: its row count cannot be checked
            ++counts.tables;
        } else if (rowsInFile < trailer) {
            counts.failedRows += trailer - rowsInFile;
            ++counts.tables;
            error(table + ": w pliku " + file + " brakuje wierszy: " + std::to_string(trailer - rowsInFile) +
                      " (kopia zapisała " + std::to_string(trailer) + ")",
                  false);
        } else if (rowsInFile > trailer) {
            ++counts.failedTables;
            error(table + ": plik " + file + " ma " + std::to_string(rowsInFile) + " wierszy, a kopia zapisała " +
                      std::to_string(trailer),
                  false);
        } else {
            ++counts.tables;
        }
    } catch (const std::exception& e) {
        ++counts.failedTables;
        error(e.what(), false);
    }
    return true;
}

std::vector<std::string> TableCopy::generatorLines()
{
    std::vector<std::string> names;
    {
        sql::Transaction tr(db_);
        tr.start();
        sql::Statement st(db_, tr);
        st.prepare("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$GENERATOR_NAME");
        st.open();
        while (st.fetch()) {
            const std::string n = st.value(0).toString();
            if (!systemName(n) && plainName(n))
                names.push_back(n);
        }
        tr.commit();
    }
    std::vector<std::string> lines;
    for (const auto& n : names)
        lines.push_back("SET GENERATOR " + n + " TO " + std::to_string(db_.genId(n, 0)) + " ;");
    return lines;
}

void TableCopy::eachTable(const std::string& folder,
                          const std::function<void(const std::string&, const std::string&)>& step)
{
    for (const auto& table : userTables()) {
        const std::string file = folder + table;
        if (onTable)
            onTable(table, file);
        step(table, file);
    }
}

TableCopyCounts TableCopy::copyData(const std::string& folder, bool encipher)
{
    // Every file of the copy, its list last, is written whole in a hidden folder of its own
    // first. Renaming the list from there over the folder's list is the one step that makes
    // the new copy the folder's copy; the files then move over the earlier copy's, and until
    // they all have, a restore reads the listed copy's files from the hidden folder. A copy
    // that fails or is killed before that rename leaves the earlier copy as it was.
    TableCopyCounts counts;
    tidyFolder(folder);
    const std::string id = newCopyId();
    const std::string stage = stageFolder(folder, id);
    const bool staged = ::mkdir(core::nativePath(stage).c_str(), 0700) == 0;
    std::vector<std::unique_ptr<core::FileReplacement>> files;
    std::string list = kManifestHead + id + "\r\n";
    eachTable(folder, [&](const std::string& table, const std::string& file) {
        int64_t rows = 0;
        if (auto out = copyTable(table, file, stage + table, encipher, id, counts, rows)) {
            files.push_back(std::move(out));
            list += table + " " + std::to_string(rows) + "\r\n";
        }
    });
    const std::string genFile = folder + "GENERATR.SQL";
    std::string text;
    for (const auto& l : generatorLines())
        text += core::toCp1250(l) + "\r\n";
    try {
        auto out = std::make_unique<core::FileReplacement>(stage + "GENERATR.SQL", 0600, false);
        out->write(text);
        out->finish();
        files.push_back(std::move(out));
    } catch (const std::exception&) {
        error("Nie można zapisać pliku " + genFile, true);
        ++counts.failedTables;
    }
    auto dropStage = [&] {
        files.clear();
        std::error_code ec;
        if (staged)
            std::filesystem::remove_all(core::nativePath(stage), ec);
    };
    if (!counts.ok()) {
        dropStage();
        return counts;
    }
    const std::string manifest = folder + kManifest;
    try {
        for (auto& f : files)
            f->commit();
        core::FileReplacement out(stage + kManifest, 0600, false);
        out.write(list);
        out.commit();
        if (onSwap)
            onSwap(kManifest);
        if (::rename(core::nativePath(stage + kManifest).c_str(), core::nativePath(manifest).c_str()) != 0)
            throw core::EInOutError("Nie można zapisać pliku " + manifest + ": " + core::SysErrorMessage(errno), errno);
        syncFolder(folder);
        counts.kept = true;
    } catch (const std::exception& e) {
        ++counts.failedTables;
        error(e.what(), true);
        dropStage();
        return counts;
    }
    files.clear();
    moveIn(folder, id);
    return counts;
}

std::string TableCopy::stageFolder(const std::string& folder, const std::string& copyId)
{
    return folder + kStagePrefix + copyId + "/";
}

void TableCopy::syncFolder(const std::string& folder)
{
    const std::string native = core::nativePath(folder.empty() ? std::string(".") : folder);
    const int dir = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool TableCopy::moveIn(const std::string& folder, const std::string& copyId)
{
    namespace fs = std::filesystem;
    const std::string stage = stageFolder(folder, copyId);
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(core::nativePath(stage), ec))
        if (const std::string n = e.path().filename().string(); !n.empty() && n[0] != '.')
            names.push_back(n);
    std::sort(names.begin(), names.end());
    bool ok = !ec;
    for (const auto& n : names) {
        if (onSwap)
            onSwap(n);
        if (::rename(core::nativePath(stage + n).c_str(), core::nativePath(folder + n).c_str()) != 0) {
            error("Nie można przenieść pliku " + folder + n + " kopii: " + core::SysErrorMessage(errno), true);
            ok = false;
        }
    }
    syncFolder(folder);
    if (ok) {
        if (onSwap)
            onSwap({});
        fs::remove_all(core::nativePath(stage), ec);
    }
    return ok;
}

void TableCopy::tidyFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    // A listed copy whose files a kill left partly in its hidden folder: moved in first.
    const std::string listed = readListedId(folder);
    if (!listed.empty() && fs::is_directory(fs::symlink_status(core::nativePath(stageFolder(folder, listed)))))
        moveIn(folder, listed);
    // What killed copies left: their hidden folders, and the temporary files of copies that
    // wrote beside the files (".<file>.XXXXXX"); they hold the rows in clear.
    std::set<std::string> known = {"GENERATR.SQL", kManifest};
    for (const auto& t : userTables())
        known.insert(t);
    std::error_code ec;
    const std::string dir = core::nativePath(folder.empty() ? std::string(".") : folder);
    std::vector<fs::path> gone;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        const fs::file_status st = fs::symlink_status(e.path(), ec);
        if (n.rfind(kStagePrefix, 0) == 0 && fs::is_directory(st)) {
            gone.push_back(e.path());
            continue;
        }
        if (n.size() > 8 && n[0] == '.' && n[n.size() - 7] == '.' && fs::is_regular_file(st) &&
            known.count(n.substr(1, n.size() - 8)))
            gone.push_back(e.path());
    }
    for (const auto& p : gone)
        fs::remove_all(p, ec);
}

namespace {

// What a restore learns of a folder before it appends anything.
struct CopyFolder {
    bool listed = false;  // the copy's list is there
    std::string id;       // its copy id
};

CopyFolder readCopyList(const std::string& folder)
{
    CopyFolder c;
    std::ifstream in(core::nativePath(folder + kManifest), std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
        return c;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.compare(0, kManifestHead.size(), kManifestHead) != 0)
        return c;
    c.listed = true;
    c.id = line.substr(kManifestHead.size());
    return c;
}

}  // namespace

std::string TableCopy::readListedId(const std::string& folder)
{
    const CopyFolder c = readCopyList(folder);
    return c.listed ? c.id : std::string();
}

TableCopyCounts TableCopy::restoreData(const std::string& folder, bool decipher)
{
    TableCopyCounts counts;
    const std::string refused = "Odtwarzanie danych nie zostało wykonane, nic nie dopisano.\n";
    // Before anything is appended: a first line that does not read (the key or the
    // "encrypted" box does not fit the copy), and files that are not of one whole copy.
    const CopyFolder list = readCopyList(folder);
    // A listed copy's file not moved in yet is read from the copy's hidden folder.
    auto fileOf = [&](const std::string& table) {
        if (list.listed && !list.id.empty()) {
            const std::string staged = stageFolder(folder, list.id) + table;
            if (std::ifstream(core::nativePath(staged), std::ios::binary))
                return staged;
        }
        return folder + table;
    };
    std::map<std::string, std::string> ids;  // table -> the copy id of its file's row count
    std::set<std::string> counted;           // tables whose file ends with its row count
    std::vector<CopyPiece> pieces;
    for (const auto& table : userTables()) {
        const std::string file = fileOf(table);
        std::ifstream in(core::nativePath(file), std::ios::binary);
        if (!in)
            continue;
        std::string stored;
        while (std::getline(in, stored)) {
            if (!stored.empty() && stored.back() == '\r')
                stored.pop_back();
            if (stored.empty())
                continue;
            if (!readableLine(decodeLine(stored, decipher), pieces)) {
                counts.refusal = refused + keyMessage(file);
                return counts;
            }
            break;
        }
        int64_t n = 0;
        std::string id;
        if (trailerCount(decodeLine(lastShortLine(file), decipher), n, &id)) {
            counted.insert(table);
            ids[table] = id;
        }
    }
    std::set<std::string> failed;  // files restored as failed tables, their rows not appended
    for (const auto& [table, id] : ids) {
        if (list.listed ? id == list.id : id.empty())
            continue;
        counts.refusal = refused +
                         (list.listed ? "Plik " + folder + table + " pochodzi z innej kopii niż lista kopii " +
                                            folder + kManifest + ": pliki w folderze nie tworzą jednej kopii."
                                      : "Kopia w folderze " + folder + " nie została dokończona (brak listy kopii " +
                                            kManifest + ", którą kopia zapisuje na końcu): jej pliki mogą "
                                            "pochodzić z różnych kopii.");
        return counts;
    }
    for (const auto& table : userTables()) {
        const std::string file = fileOf(table);
        // Among files that end with their row count, one without it is cut short.
        if (!counted.empty() && !counted.count(table) && std::ifstream(core::nativePath(file), std::ios::binary))
            failed.insert(table);
    }
    eachTable(folder, [&](const std::string& table, const std::string& named) {
        const std::string file = fileOf(table);
        if (failed.count(table)) {
            ++counts.failedTables;
            error(table + ": plik " + named + " nie kończy się liczbą wierszy, jak pozostałe pliki kopii: "
                          "jest niepełny i nie został odtworzony.",
                  false);
            return;
        }
        restoreTable(table, file, decipher, counts);
    });
    return counts;
}

std::string TableCopy::resultText(bool restore, const TableCopyCounts& c)
{
    if (!c.refusal.empty())
        return c.refusal;
    if (!restore) {
        if (c.ok())
            return "Kopia bazy danych została wykonana.";
        return "Kopia danych zakończona niepowodzeniem: tabele z błędami: " + std::to_string(c.failedTables) +
               ", wiersze z błędami: " + std::to_string(c.failedRows) + "; tabele bez błędów: " +
               std::to_string(c.tables) + ", wiersze zapisane: " + std::to_string(c.rows) + "." +
               (c.kept ? "" : "\nŻaden plik tej kopii nie zastąpił plików poprzedniej kopii w folderze.");
    }
    std::string r = c.ok() ? "Bazy danych została odtworzona." : "Odtwarzanie danych zakończone niepowodzeniem.";
    r += "\nWiersze odtworzone: " + std::to_string(c.rows) + ", wiersze z błędami: " + std::to_string(c.failedRows) + ".";
    if (c.failedTables)
        r += "\nTabele z błędami: " + std::to_string(c.failedTables) + ".";
    if (c.untrailed)
        r += "\nPliki starszej kopii bez liczby wierszy (kompletność niesprawdzona): " + std::to_string(c.untrailed) + ".";
    return r;
}
