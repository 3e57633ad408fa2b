#pragma once
// An RTF document as a tree of groups, control words, control symbols and text, read
// and written without losing what it does not understand (unknown control words and
// destinations stay in the tree and are written back). Text in the tree is UTF-8: the
// reader resolves \'hh (in the code page of the font in force, by its \cpg or \fcharset,
// else the document's \ansicpg, else Windows-1250) and \uN, and the writer escapes again,
// each fallback byte in the code page in force. No Qt here, so the reader can be fuzzed alone.
#include "core/Exception.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prn {

// A document that cannot be read: the message is Polish and names the file.
class ERtfError : public core::Exception {
public:
    using core::Exception::Exception;
    std::string className() const override { return "ERtfError"; }
};

// The code page a font's \fcharset names; 0 where the document's code page holds (ANSI,
// default, symbol and charsets without a single-byte code page).
int charsetCodePage(int charset);

struct RtfNode {
    enum class Kind { Group, Word, Symbol, Text, Binary };
    Kind kind = Kind::Text;
    std::string word;      // Word: the name; Symbol: the character
    bool hasParam = false;
    std::int32_t param = 0;
    std::string text;      // Text: UTF-8; Binary: the raw bytes of \binN
    std::vector<RtfNode> children;   // Group
    // Where the node stands in the bytes read (a word with its delimiting blank); 0 for a
    // node made in code.
    std::uint32_t at = 0, end = 0;
    // Text of a document read with its source kept: each code point's first byte and the
    // byte after it (an escape and a \u's fallback belong to their character).
    std::vector<std::uint32_t> spans;

    static RtfNode group() { RtfNode n; n.kind = Kind::Group; return n; }
    static RtfNode control(std::string w) { RtfNode n; n.kind = Kind::Word; n.word = std::move(w); return n; }
    static RtfNode control(std::string w, std::int32_t p)
    {
        RtfNode n = control(std::move(w));
        n.hasParam = true;
        n.param = p;
        return n;
    }
    static RtfNode plain(std::string t) { RtfNode n; n.text = std::move(t); return n; }
    bool isWord(std::string_view w) const { return kind == Kind::Word && word == w; }
    // A group that starts with \* or with one of the known destinations holding no text
    // of the body (font and colour tables, style sheet, information, pictures, ...).
    bool isDestination() const;
};

class RtfDocument {
public:
    RtfDocument();

    // Raise ERtfError naming `fileName` on a malformed document: not RTF, unbalanced
    // groups, a cut-off file, a control word or parameter out of bounds, nesting too deep.
    // keepSource: the bytes are kept (source()) and every character knows where it stands
    // in them, so that an editor can change a document in place.
    static RtfDocument parse(std::string_view bytes, const std::string& fileName, bool keepSource = false);
    static RtfDocument load(const std::string& path, bool keepSource = false);
    // An empty document: Arial/Times New Roman font table, A4, margins 2 cm.
    static RtfDocument blank();

    RtfNode& root() { return root_; }
    const RtfNode& root() const { return root_; }
    // The bytes read, when parsed with keepSource; empty otherwise. Changing the tree does
    // not change them.
    const std::string& source() const { return source_; }

    // Writes the document with the generator group {\*\generator ...;} after the header
    // tables; text runs are written whole, so a macro call is never split across lines.
    std::string write() const;
    void save(const std::string& path) const;

    // Macro calls "@NAME(arg)" or "@NAME|arg|" in the body's text, also when formatting
    // splits the call into several runs; the value takes the formatting of the run where
    // the call starts. resolve gets the name (upper case, blanks trimmed, a leading "%"
    // dropped) and the argument; nullopt leaves the call as it stands. A "\n" in a value
    // becomes a line break. Returns the names left unresolved.
    using MacroResolver = std::function<std::optional<std::string>(const std::string& name, const std::string& arg)>;
    std::vector<std::string> fillMacros(const MacroResolver& resolve);

    // The body's text, paragraphs ended by "\n" (tests, text export).
    std::string plainText() const;

    // Appends a paragraph of plain text with the given control words before it
    // (e.g. {"qc", "b", "fs28"}); for building documents in code.
    void addParagraph(const std::string& text, const std::vector<RtfNode>& format = {});

private:
    RtfNode root_;
    std::string source_;
};

}  // namespace prn
