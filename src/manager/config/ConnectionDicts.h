#pragma once
// Display texts of server kinds, data-access libraries and protocols, as the file forms
// store them.
#include <map>
#include <string>

namespace mng {

class CodeDict {
public:
    // The text of a code; empty for a code the dictionary lacks.
    std::string textOf(int code) const;
    // The first code (ascending) whose text equals the given one ignoring case; 0 if none.
    virtual int codeOf(const std::string& text) const;
    virtual ~CodeDict() = default;

protected:
    explicit CodeDict(std::map<int, std::string> rows) : rows_(std::move(rows)) {}

private:
    std::map<int, std::string> rows_;
};

class DbKindDict : public CodeDict {
public:
    static const DbKindDict& getInstance();

private:
    DbKindDict();
};

class LibTypeDict : public CodeDict {
public:
    static const LibTypeDict& getInstance();

private:
    LibTypeDict();
};

class ProtocolDict : public CodeDict {
public:
    static const ProtocolDict& getInstance();
    // "file" is a second name of the local protocol.
    int codeOf(const std::string& text) const override;

private:
    ProtocolDict();
};

}  // namespace mng
