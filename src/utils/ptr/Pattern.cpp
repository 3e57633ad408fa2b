/*
 * Turns a template file into filled lines and hands them to the current PatternOutput. The format
 * comes from the file name, expandFile loads the file and runs expandLine on each kept line, and
 * the result waits in lines_ for the output call. process and processEx differ only in the output
 * method they give to processWith, while processTwoPass expands a DCP template twice, with the
 * user's edits in between.
 */
#include "utils/ptr/Pattern.h"

#include "core/Exception.h"
#include "core/Files.h"
#include "core/Text.h"
#include "utils/ptr/ContParser.h"
#include "utils/ptr/PtrMessages.h"
#include "utils/ptr/RtfMarkup.h"

namespace ptr {

namespace {

constexpr const char* kUnavailable = "Funkcja niedostępna dla tego formatu ";
constexpr const char* kPatternError = "Błąd wzorca:";
constexpr const char* kUnknownMacro = "Błąd wzorca: Błąd nieznanego makra";

// formatOfFile also knows PDF, but a PDF cannot serve as a template here.
bool processable(int format)
{
    return format == fmtDOC || format == fmtRTF || format == fmtDOK || format == fmtDCP;
}

// Applied to macro values only, not to the template's own text. "A\nB" becomes "A{\par}B" for DOC,
// RTF and DCP, gets "\r\n" for DOK and stays as it is otherwise.
std::string lineBreaksFor(const std::string& value, int format)
{
    if (format == fmtDOC || format == fmtRTF || format == fmtDCP)
        return core::StringReplaceAll(value, "\n", "{\\par}");
    if (format == fmtDOK)
        return core::StringReplaceAll(value, "\n", "\r\n");
    return value;
}

} // namespace

bool Pattern::addMacro(const std::string& name, MacroFunction function, const std::string& description)
{
    return standard_.add(name, function, description);
}

bool Pattern::addMacros(const MacroTable& table)
{
    // Macros added before a name clash stay registered.
    for (const auto& [name, item] : table)
        if (!addMacro(name, item.function, item.description))
            return false;
    return true;
}

bool Pattern::removeMacro(const std::string& name) { return standard_.remove(name); }

core::StringList Pattern::selectMacro() const
{
    core::StringList list;
    list.add("Wybierz szablon procedury do wstawienia w tekst");
    for (const auto& [name, item] : standard_.table())
        list.add(name + " - " + item.description);
    return list;
}

std::string Pattern::macroInsertText(int n) const
{
    if (n < 1 || n > int(standard_.table().size()))
        return {};
    auto it = standard_.table().begin();
    std::advance(it, n - 1);
    return it->first + "()";
}

int Pattern::format() const { return patternOutput().formatOfFile(fileName); }

// Copies text up to an "@", then takes the name up to the opening mark and the argument up to the
// closing one. A "|" serves as either mark when the rest of the line has no such parenthesis, so
// "@nazwa(x)" and "@nazwa|x|" both call "@NAZWA" with "x".
ParseRes Pattern::expandLine(const std::string& line, int format, IParser* caller)
{
    ParseRes result;
    std::string out;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (line[pos] != '@') {
            out += line[pos++];
            continue;
        }
        const std::string_view rest = std::string_view(line).substr(pos);
        std::size_t open = rest.find('(');
        if (open == std::string_view::npos)
            open = rest.find('|');
        if (open == std::string_view::npos) {
            ++pos; // a lone "@" is dropped
            continue;
        }
        std::string name = "@";
        // Macros are registered upper-cased, so the name is trimmed and raised to match; the
        // argument is passed on as written.
        name += core::AnsiUpperCase(core::Trim(rtfMarkupToText(rest.substr(1, open - 1))));

        std::size_t close = rest.find(')');
        if (close == std::string_view::npos)
            close = rest.find('|', open + 1);
        std::string argument;
        if (close != std::string_view::npos && close > open) {
            argument = std::string(rest.substr(open + 1, close - open - 1));
            // Leaves pos on the closing mark, which the ++pos at the end of the loop steps over.
            pos += close;
        } else if (close != std::string_view::npos) {
            try {
                // Reached when the closing mark stands before the opening one. The exception is
                // raised only to give the handler one to work on; if the handler returns, the
                // macro is still resolved, with an empty argument.
                throw core::Exception("Błąd odczytu argumentu metody");
            } catch (const core::Exception&) {
                komunikaty().handleException(true);
            }
        }

        ParseRes r;
        bool resolved = false;
        // The caller is asked first, so it can override a standard macro of the same name.
        if (caller) {
            r = caller->resolve(name, argument);
            resolved = r.resolved;
        }
        if (!resolved) {
            r = standard_.resolve(name, argument);
            resolved = r.resolved;
        }
        if (!resolved) {
            result.messages += "Nieznane makro: " + name + "\r\n";
            result.resolved = false;
        }
        out += lineBreaksFor(r.value, format);
        ++pos;
    }
    result.value = out;
    return result;
}

ParseRes Pattern::expandFile(IParser* caller, int format)
{
    // Cleared before any check, so a failed run does not leave the previous document behind.
    lines_.clear();
    template_.clear();
    ParseRes doc;
    if (!processable(format)) {
        komunikaty().info(kUnavailable, kPatternError);
        return doc;
    }
    try {
        if (!core::FileExists(fileName))
            throw core::Exception("");
        template_.loadFromFile(fileName, core::TextEncoding::Cp1250);
    } catch (const core::Exception&) {
        template_.clear();
        throw core::Exception("Błąd wzorca: Błąd podczas otwierania pliku wzorca ");
    }
    for (const std::string& line : template_) {
        // A "#" anywhere in the line drops it, not only at the start: "Nr #5" is left out too.
        if (line.find('#') != std::string::npos)
            continue;
        ParseRes r = expandLine(line, format, caller);
        lines_.add(std::move(r.value));
        doc.messages += r.messages;
        // One unknown macro makes the whole document unresolved, yet the remaining lines are still
        // expanded so that the messages name them all.
        doc.resolved = doc.resolved && r.resolved;
    }
    return doc;
}

bool Pattern::processWith(int (PatternOutput::*target)(const core::StringList&, const Pattern&, prn::PrinterSetup*),
                          prn::PrinterSetup* settings, IParser* caller)
{
    const int fmt = format();
    const ParseRes doc = expandFile(caller, fmt);
    // For other formats expandFile has already shown its box and left no lines to output.
    if (processable(fmt)) {
        if (!doc.resolved)
            komunikaty().error(doc.messages, kUnknownMacro);
        (patternOutput().*target)(lines_, *this, settings);
    }
    return doc.resolved;
}

bool Pattern::process(prn::PrinterSetup* settings, IParser* caller)
{
    return processWith(&PatternOutput::printPatternLines, settings, caller);
}

bool Pattern::processEx(prn::PrinterSetup* settings, IParser* caller)
{
    return processWith(&PatternOutput::previewPatternLines, settings, caller);
}

bool Pattern::processTwoPass(prn::PrinterSetup* settings, IParser* caller)
{
    const int fmt = format();
    if (fmt == fmtDOC || fmt == fmtRTF || fmt == fmtDOK) {
        const ParseRes doc = expandFile(caller, fmt);
        if (!doc.resolved)
            komunikaty().error(doc.messages, kUnknownMacro);
        patternOutput().editPatternLines(lines_, *this, 0, settings);
        return doc.resolved;
    }
    if (fmt != fmtDCP) {
        komunikaty().info(kUnavailable, kPatternError);
        return true;
    }
    ContParser records;
    AddParser recorder(caller, standard_, records);
    // This pass only fills the records; its lines are cleared by the second expandFile. A call
    // used twice with the same argument gets one record, so a single edit changes both places.
    expandFile(&recorder, fmt);
    records.editValues();
    const ParseRes doc = expandFile(&records, fmt);
    if (!doc.resolved)
        komunikaty().error(doc.messages, kUnknownMacro);
    patternOutput().previewPatternLines(lines_, *this, settings);
    return doc.resolved;
}

} // namespace ptr
