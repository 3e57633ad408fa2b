/*
 * Keeps a tree of keys and values as plain text that is parsed afresh for each lookup and written
 * back whole after each change. An object caches no values, just the root, the path of the open
 * key and a flag, so what another process saved shows at the next read. load() turns the text into
 * a Store and save() turns it back. A change runs lock, load, edit, save in that order, while pure
 * reads call load() without the lock. With memory_ set the same steps work on that string and
 * nothing is locked.
 */
#include "core/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/Convert.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/Text.h"

namespace fs = std::filesystem;

namespace core {

namespace {

// Keys and value names compare case-insensitively; the first spelling is kept.
std::string fold(std::string_view s) { return AnsiUpperCase(s); }

// Splits at both kinds of slash and joins the non-empty pieces with '\', so "\SOFTWARE//Dravik\"
// becomes "SOFTWARE\Dravik", and a path of slashes alone becomes "", which means the root. The
// pieces are views into path, so they stay valid after the lambda returns.
std::string normalisePath(std::string_view path)
{
    std::string r;
    for (std::string_view part : [&] {
             std::vector<std::string_view> parts;
             std::size_t p = 0;
             while (p <= path.size()) {
                 const std::size_t e = path.find_first_of("\\/", p);
                 const auto piece = path.substr(p, e == std::string_view::npos ? std::string_view::npos : e - p);
                 if (!piece.empty())
                     parts.push_back(piece);
                 if (e == std::string_view::npos)
                     break;
                 p = e + 1;
             }
             return parts;
         }()) {
        if (!r.empty())
            r += '\\';
        r += part;
    }
    return r;
}

// Keeps a name or text on one line of the store. The backslash has to be doubled as well, or the
// text C:\new would read back with a line break in the middle.
std::string escape(std::string_view s)
{
    std::string r;
    for (char c : s) {
        if (c == '\\')
            r += "\\\\";
        else if (c == '\n')
            r += "\\n";
        else if (c == '\r')
            r += "\\r";
        else
            r += c;
    }
    return r;
}

// Undoes escape(). A pair other than \n or \r gives its second character, which is also how "\="
// becomes "=" again; a lone backslash at the end is kept.
std::string unescape(std::string_view s)
{
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char n = s[++i];
            r += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            r += s[i];
        }
    }
    return r;
}

struct Value {
    std::string name;
    // Decides which of text and number holds the value and which kind letter save() writes.
    bool isInt = false;
    std::string text;
    int number = 0;
};

struct Key {
    std::string path; // as first written
    std::vector<Value> values;
};

// Serialises the writers of one store file across processes.
class FileLock {
public:
    // Waits until the lock is free. flock() ties the lock to this one opening of the file, so a
    // second FileLock on the same store in the same thread would wait forever; load() and save()
    // run under the lock and therefore take none themselves.
    explicit FileLock(const std::string& file)  // empty: a store in memory, nothing to lock
    {
        if (file.empty())
            return;
        // The lock sits on a file of its own, so replacing the store file does not disturb it.
        // O_CLOEXEC keeps started programs from inheriting the descriptor and holding the lock on.
        fd_ = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    ~FileLock()
    {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }

private:
    int fd_ = -1;
};

} // namespace

struct Registry::Store {
    std::map<std::string, Key> keys; // by folded path

    Key* find(std::string_view path)
    {
        auto it = keys.find(fold(path));
        return it == keys.end() ? nullptr : &it->second;
    }
    const Key* find(std::string_view path) const
    {
        auto it = keys.find(fold(path));
        return it == keys.end() ? nullptr : &it->second;
    }
    // For "A\B\C" the rounds handle "A", "A\B" and "A\B\C", and the last one is returned. A level
    // that exists keeps its spelling and its values.
    Key& ensure(const std::string& path)
    {
        // Every level of the path exists as a key of its own.
        std::string prefix;
        std::size_t p = 0;
        Key* last = nullptr;
        while (true) {
            const std::size_t e = path.find('\\', p);
            prefix = path.substr(0, e);
            auto& k = keys[fold(prefix)];
            if (k.path.empty())
                k.path = prefix;
            last = &k;
            if (e == std::string::npos)
                break;
            p = e + 1;
        }
        return *last;
    }
};

Registry::Registry(Root root, std::string storeFolder)
    : root_(root), folder_(storeFolder.empty() ? defaultStoreFolder() : std::move(storeFolder))
{
}

Registry::~Registry() = default;

void Registry::setRootKey(Root root)
{
    // path_ belongs to the old root, so the key is closed before the switch.
    closeKey();
    root_ = root;
}

std::string Registry::rootName(Root root)
{
    return root == Root::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

std::string Registry::defaultStoreFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        // Without HOME (a service, a cron job) the account's own home, never a shared folder.
        const char* home = std::getenv("HOME");
        std::string h = home && *home ? home : "";
        if (h.empty()) {
            passwd pw{};
            passwd* found = nullptr;
            char buf[4096];
            // A return of 0 with found still null means the account has no entry. pw_dir points
            // into buf, so it is copied to h before buf goes out of scope.
            if (::getpwuid_r(::geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
                h = found->pw_dir;
        }
        if (h.empty())
            throw ERegistryException("Nie można ustalić folderu domowego użytkownika dla rejestru");
        base = h + "/.config";
    }
    return base + "/velmora";
}

std::string Registry::storeFile(Root root) const
{
    return folder_ + (root == Root::LocalMachine ? "/HKLM.reg" : "/HKCU.reg");
}

// A "[path]" line selects the key that the following lines fill. Lines before the first key and
// lines without a usable '=' are skipped rather than raised as errors. A store file that does not
// exist yet gives an empty store.
Registry::Store Registry::load() const
{
    Store s;
    std::ifstream file;
    std::istringstream memory;
    if (memory_) {
        memory.str(*memory_);
    } else {
        file.open(storeFile(root_), std::ios::binary);
        if (!file)
            return s;
    }
    std::istream& in = memory_ ? static_cast<std::istream&>(memory) : file;
    std::string line;
    Key* current = nullptr;
    while (std::getline(in, line)) {
        // A carriage return inside a value is stored escaped, so a raw one here can only be part
        // of the line end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            current = &s.ensure(normalisePath(unescape(line.substr(1, line.size() - 2))));
            continue;
        }
        if (!current)
            continue;
        // name=s:text or name=i:number; '=' inside a name is escaped as "\="
        std::size_t eq = std::string::npos;
        // Finds the first '=' that is not behind a backslash: in a\=b=s:x that is index 4, which
        // gives the name a=b, the kind s and the text x.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\') {
                ++i;
                continue;
            }
            if (line[i] == '=') {
                eq = i;
                break;
            }
        }
        // The kind letter and the ':' must follow. "a=s:" has size 4 and eq 1, so it passes and
        // yields an empty text.
        if (eq == std::string::npos || line.size() < eq + 3)
            continue;
        Value v;
        v.name = unescape(line.substr(0, eq));
        const char kind = line[eq + 1];
        const std::string data = unescape(line.substr(eq + 3));
        if (kind == 'i') {
            v.isInt = true;
            v.number = StrToIntDef(data, 0);
        } else {
            v.text = data;
        }
        current->values.push_back(std::move(v));
    }
    return s;
}

void Registry::save(const Store& s) const
{
    std::string text;
    for (const auto& [folded, key] : s.keys) {
        // Values of the root itself come under "[]", which load() reads back as the empty path.
        text += '[' + escape(key.path) + "]\n";
        for (const auto& v : key.values) {
            std::string name = escape(v.name);
            // Must come after escape(), which would otherwise double the backslash added here and
            // leave the '=' bare for load().
            name = StringReplaceAll(name, "=", "\\=");
            text += name + '=' + (v.isInt ? "i:" + std::to_string(v.number) : "s:" + escape(v.text)) + '\n';
        }
    }
    if (memory_) {
        memory_ = text;
        return;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string file = storeFile(root_);
    try {
        writeFileBytes(file, text, 0600);
    } catch (const EInOutError& e) {
        throw ERegistryException("Nie można zapisać rejestru: " + e.message());
    }
}

bool Registry::openKey(std::string_view path, bool canCreate)
{
    // Closing first means that a failed open leaves no key open, not the previous one.
    closeKey();
    const std::string p = normalisePath(path);
    if (p.empty()) {
        // The root itself is always there.
        path_.clear();
        // The root is open with an empty path_, so open_ and not path_ tells whether a key is
        // open.
        open_ = true;
        return true;
    }
    {
        const Store s = load();
        if (const Key* k = s.find(p)) {
            // Takes the stored spelling, not the caller's.
            path_ = k->path;
            open_ = true;
            return true;
        }
    }
    if (!canCreate)
        return false;
    try {
        FileLock lock(memory_ ? std::string() : storeFile(root_));
        // Loads again under the lock: another process may have saved since the first look, and
        // saving that older copy would drop its changes.
        Store s = load();
        path_ = s.ensure(p).path;
        save(s);
    } catch (const Exception&) {
        return false;
    }
    open_ = true;
    return true;
}

void Registry::closeKey()
{
    open_ = false;
    path_.clear();
}

bool Registry::keyExists(std::string_view path) const
{
    const std::string p = normalisePath(path);
    return p.empty() || load().find(p) != nullptr;
}

// Removes the key with all its subkeys. If the open key is among them it stays open with its
// values missing, and a later write creates it again.
bool Registry::deleteKey(std::string_view path)
{
    const std::string p = normalisePath(path);
    if (p.empty())
        return false;
    FileLock lock(memory_ ? std::string() : storeFile(root_));
    Store s = load();
    const std::string f = fold(p);
    bool any = false;
    for (auto it = s.keys.begin(); it != s.keys.end();) {
        // The added separator limits the match to real subkeys: deleting "A" takes "A\B" but
        // leaves "AB".
        if (it->first == f || it->first.starts_with(f + "\\")) {
            it = s.keys.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    if (any)
        save(s);
    return any;
}

namespace {
// The result points into the Store that holds k, so callers keep the loaded store in a local
// variable while they use it.
const Value* findValue(const Key* k, std::string_view name)
{
    if (!k)
        return nullptr;
    const std::string f = fold(name);
    for (const auto& v : k->values)
        if (fold(v.name) == f)
            return &v;
    return nullptr;
}
} // namespace

bool Registry::valueExists(std::string_view name) const
{
    if (!open_)
        return false;
    const Store s = load();
    return findValue(s.find(path_), name) != nullptr;
}

std::string Registry::readString(std::string_view name) const
{
    if (!open_)
        throw ERegistryException("Brak otwartego klucza rejestru");
    const Store s = load();
    const Value* v = findValue(s.find(path_), name);
    if (!v)
        return {};
    if (v->isInt)
        throw ERegistryException("Nieprawidłowy typ danych wartości '" + std::string(name) + "'");
    return v->text;
}

int Registry::readInteger(std::string_view name) const
{
    if (!open_)
        throw ERegistryException("Brak otwartego klucza rejestru");
    const Store s = load();
    const Value* v = findValue(s.find(path_), name);
    if (!v || !v->isInt)
        throw ERegistryException("Nieprawidłowy typ danych wartości '" + std::string(name) + "'");
    return v->number;
}

void Registry::writeString(std::string_view name, std::string_view value)
{
    if (!open_)
        throw ERegistryException("Brak otwartego klucza rejestru");
    FileLock lock(memory_ ? std::string() : storeFile(root_));
    Store s = load();
    // ensure() rather than find(), because the key may have been deleted since it was opened.
    Key& k = path_.empty() ? s.keys[""] : s.ensure(path_);
    const std::string f = fold(name);
    for (auto& v : k.values)
        if (fold(v.name) == f) {
            // An existing value keeps its place and its first spelling, but changes type if it was
            // an integer.
            v.isInt = false;
            v.text = std::string(value);
            save(s);
            return;
        }
    k.values.push_back({std::string(name), false, std::string(value), 0});
    save(s);
}

void Registry::writeInteger(std::string_view name, int value)
{
    if (!open_)
        throw ERegistryException("Brak otwartego klucza rejestru");
    FileLock lock(memory_ ? std::string() : storeFile(root_));
    Store s = load();
    Key& k = path_.empty() ? s.keys[""] : s.ensure(path_);
    const std::string f = fold(name);
    for (auto& v : k.values)
        if (fold(v.name) == f) {
            v.isInt = true;
            v.text.clear();
            v.number = value;
            save(s);
            return;
        }
    k.values.push_back({std::string(name), true, {}, value});
    save(s);
}

// Saves only when a value was removed; a missing key or name gives false and leaves the store as
// it was.
bool Registry::deleteValue(std::string_view name)
{
    if (!open_)
        return false;
    FileLock lock(memory_ ? std::string() : storeFile(root_));
    Store s = load();
    Key* k = s.find(path_);
    if (!k)
        return false;
    const std::string f = fold(name);
    for (auto it = k->values.begin(); it != k->values.end(); ++it)
        if (fold(it->name) == f) {
            k->values.erase(it);
            save(s);
            return true;
        }
    return false;
}

std::vector<std::string> Registry::valueNames() const
{
    std::vector<std::string> r;
    if (!open_)
        return r;
    const Store s = load();
    if (const Key* k = s.find(path_))
        for (const auto& v : k->values)
            r.push_back(v.name);
    return r;
}

std::vector<std::string> Registry::keyNames() const
{
    std::vector<std::string> r;
    if (!open_)
        return r;
    const Store s = load();
    // The trailing separator keeps siblings with a longer name out. Under the root the prefix is
    // empty and matches every key, so the root's own entry is skipped in the loop.
    const std::string prefix = path_.empty() ? std::string() : fold(path_) + "\\";
    for (const auto& [folded, key] : s.keys) {
        if (folded.empty() || !folded.starts_with(prefix))
            continue;
        // With "SOFTWARE\Dravik" open (15 characters), "SOFTWARE\Dravik\Velmora" is cut at 16 and
        // gives "Velmora"; one level deeper the rest still holds a '\' and is left out.
        const std::string rest = key.path.substr(path_.empty() ? 0 : path_.size() + 1);
        if (rest.find('\\') == std::string::npos)
            r.push_back(rest);
    }
    return r;
}

} // namespace core
