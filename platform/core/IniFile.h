#pragma once
// An INI file with the Windows profile semantics: every call opens, reads (and writes) and
// closes the file, so each write reaches the disk at once; a missing file reads as empty and
// the first write creates it. Section and key names are case-insensitive; an update changes
// the line in place and keeps every other line, comment and order. The file is Windows-1250
// on disk (a file that starts with the UTF-8 BOM stays UTF-8), lines end with CR LF.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "core/Exception.h"

namespace core {

class EIniFileException : public Exception {
public:
    using Exception::Exception;
    std::string className() const override { return "EIniFileException"; }
};

// How a boolean value is read: any non-zero integer is true, or only the exact text "1".
enum class IniBool { NonZero, ExactlyOne };

class IniFile {
public:
    // The name may be Windows-style (see nativePath); relative names resolve against the
    // current folder at each call.
    explicit IniFile(std::string fileName);
    // An INI held in memory: reads and writes go to these bytes (as a file would hold them)
    // instead of a file; for INI text that does not come from a file.
    static IniFile inMemory(std::string bytes);
    // The bytes of an INI held in memory (empty for a file).
    std::string memoryBytes() const { return memory_ ? *memory_ : std::string(); }

    const std::string& fileName() const { return fileName_; }

    // Surrounding blanks and one pair of matching quotes are removed from a value.
    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    // Decimal, or hexadecimal after "0x"/"$"; anything else gives the default.
    int readInteger(std::string_view section, std::string_view key, int def) const;
    bool readBool(std::string_view section, std::string_view key, bool def,
                  IniBool policy = IniBool::NonZero) const;
    // Floats and dates in the locale's formats; unreadable text gives the default.
    double readFloat(std::string_view section, std::string_view key, double def) const;
    TDateTime readDateTime(std::string_view section, std::string_view key, TDateTime def) const;
    TDateTime readDate(std::string_view section, std::string_view key, TDateTime def) const;
    TDateTime readTime(std::string_view section, std::string_view key, TDateTime def) const;

    // Raise EIniFileException when the file cannot be written. Line breaks inside a value
    // cannot be stored in the format and become blanks.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value); // "1"/"0"
    void writeFloat(std::string_view section, std::string_view key, double value);
    void writeDateTime(std::string_view section, std::string_view key, TDateTime value);
    void writeDate(std::string_view section, std::string_view key, TDateTime value);
    void writeTime(std::string_view section, std::string_view key, TDateTime value);

    // Key names of a section in file order.
    std::vector<std::string> readSection(std::string_view section) const;
    // Section names in file order.
    std::vector<std::string> readSections() const;
    // "key=value" lines of a section in file order (values as readString gives them).
    std::vector<std::string> readSectionValues(std::string_view section) const;
    bool sectionExists(std::string_view section) const;
    bool valueExists(std::string_view section, std::string_view key) const;
    void eraseSection(std::string_view section);
    void deleteKey(std::string_view section, std::string_view key);
    // Nothing is buffered; kept for callers that flush.
    void updateFile() {}

private:
    struct Content;
    Content load() const;
    void store(const Content& c);
    std::string fileName_;
    std::shared_ptr<std::string> memory_;
};

} // namespace core
