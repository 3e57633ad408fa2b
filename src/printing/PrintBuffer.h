#pragma once
// Documents collected one after another, to be printed, previewed, edited or saved later as
// one document. One buffer per process; entries are only appended or replaced.
#include "core/StringList.h"

#include <string>

namespace prn {

class PrintBuffer {
public:
    static PrintBuffer& getInstance();

    // Appends the text as one entry; unless plain, the entry before it first loses its
    // last four characters (the closing of an RTF document joined to the next).
    void add(const std::string& text, bool plain);
    core::StringList& lines() { return lines_; }
    int count() const { return lines_.count(); }
    const std::string& line(int i) const { return lines_[i]; }
    void setLine(int i, const std::string& text) { lines_[i] = text; }
    bool isEmpty() const { return lines_.empty(); }
    // Replaces the list's content with every entry; unless raw, the last page break
    // ("\page") found near the end of an entry, searching from the last entry backwards,
    // is taken out of the copy.
    void copyTo(core::StringList& list, bool raw) const;

    // What stays of an RTF document appended to a non-empty buffer: its body after the
    // header tables (up to the generator group's ";}" and one character more).
    static std::string cutRtfHeader(const std::string& text);
    // Every "\page" taken out of the last `tail` characters of the text.
    static std::string removePageBreaksInTail(const std::string& text, long tail);

    PrintBuffer() = default;

private:
    core::StringList lines_;
};

}  // namespace prn
