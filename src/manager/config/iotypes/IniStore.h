#pragma once
// A Windows-style INI file in memory: sections and keys found without regard to letter
// case, values trimmed of blanks and of one pair of enclosing quotes, Windows-1250 on disk.
// Lines that are no "key=value" pair are kept as they are and otherwise ignored.
#include <string>
#include <utility>
#include <vector>

namespace mng {

class IniStore {
public:
    // Reads the file when it exists; a missing file reads as empty.
    explicit IniStore(std::string fileName);

    std::string readString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    int readInteger(const std::string& section, const std::string& key, int def) const;
    // The section's "key=value" pairs in file order.
    std::vector<std::pair<std::string, std::string>> readSectionValues(const std::string& section) const;
    bool sectionExists(const std::string& section) const;

    void writeString(const std::string& section, const std::string& key, const std::string& value);
    void writeInteger(const std::string& section, const std::string& key, int value);
    void eraseSection(const std::string& section);
    const std::vector<std::string> sectionNames() const;

    // Writes the whole content back to the file (replacing it).
    void flush() const;
    const std::string& fileName() const { return fileName_; }

private:
    struct Entry {
        std::string key;  // empty: a line kept as it is (comment, blank, junk)
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* find(const std::string& name) const;
    Section& obtain(const std::string& name);

    std::string fileName_;
    std::vector<Entry> head_;  // lines before the first section
    std::vector<Section> sections_;
};

}  // namespace mng
