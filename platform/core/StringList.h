#pragma once
// A list of text lines with name=value access (case-insensitive names), and whole text
// files. Files are read by their BOM (UTF-8, UTF-16LE) or else as Windows-1250, and saved
// as Windows-1250 without a BOM, lines ended by CR LF, replacing the whole file.
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Auto (reading only): UTF-8 when the bytes are valid UTF-8 with some non-ASCII character,
// else Windows-1250.
enum class TextEncoding { Cp1250, Utf8, Utf8Bom, Utf16le, Auto };

// Decodes file bytes to UTF-8 by the BOM, else by `fallback`.
std::string decodeText(std::string_view bytes, TextEncoding fallback = TextEncoding::Cp1250);
std::string encodeText(std::string_view utf8, TextEncoding encoding);
std::string LoadTextFile(std::string_view path, TextEncoding fallback = TextEncoding::Cp1250);
void SaveTextFile(std::string_view path, std::string_view utf8, TextEncoding encoding = TextEncoding::Cp1250);
// Lines split at CR LF, CR or LF; an empty line after the last line end is not counted.
std::vector<std::string> splitLines(std::string_view text);

class StringList {
public:
    StringList() = default;
    explicit StringList(std::vector<std::string> lines) : items_(std::move(lines)) {}

    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    const std::string& operator[](int i) const { return items_.at(static_cast<std::size_t>(i)); }
    std::string& operator[](int i) { return items_.at(static_cast<std::size_t>(i)); }
    int add(std::string s);
    void insert(int index, std::string s);
    void remove(int index);
    void clear() { items_.clear(); }
    // Case-insensitive (Polish letters included); -1 when absent.
    int indexOf(std::string_view s) const;
    void sort(); // Polish alphabetical order, case-insensitive

    // name=value access; names compare case-insensitively.
    int indexOfName(std::string_view name) const;
    std::string name(int index) const;
    std::string valueFromIndex(int index) const;
    std::string value(std::string_view name) const;
    // Sets or adds "name=value"; an empty value removes the line.
    void setValue(std::string_view name, std::string_view value);

    // Lines joined, each followed by CR LF.
    std::string text() const;
    void setText(std::string_view text);
    // Lines joined by commas, quoting those with blanks, commas or quotes.
    std::string commaText() const;
    void setCommaText(std::string_view text);

    void loadFromFile(std::string_view path, TextEncoding fallback = TextEncoding::Cp1250);
    void saveToFile(std::string_view path, TextEncoding encoding = TextEncoding::Cp1250) const;

    const std::vector<std::string>& lines() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::string> items_;
};

} // namespace core
