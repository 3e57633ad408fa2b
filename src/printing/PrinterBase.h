#pragma once
// Print targets: one class per output format prints, previews or edits a document given as
// a file, as lines in memory or as the process-wide print buffer. The format follows from a
// file name's extension: 1 DOC, 2 RTF, 3 DOK, 4 PDF, 5 DCP, 6 any other. An operation a
// target does not offer says so ("Funkcja niedostępna dla tego formatu ") and returns
// false or the empty text; failures are shown to the operator and logged by the target.
#include "core/StringList.h"

#include <memory>
#include <string>

namespace ptr {
class Pattern;
}

namespace prn {

class PrinterSetup;

class PrinterBase {
public:
    virtual ~PrinterBase() = default;

    virtual std::string errorTitle() const = 0;
    virtual std::string newFileName() const = 0;
    virtual bool newDocument(const ptr::Pattern* macros);
    virtual bool printFile(const std::string& path);
    virtual bool printLines(const core::StringList& lines);
    virtual bool printBuffer();
    virtual std::string printFileCopy(const std::string& source, const std::string& target);
    virtual std::string printLinesSaved(const core::StringList& lines, const std::string& target);
    virtual std::string printBufferSaved(const std::string& target);
    virtual bool previewFile(const std::string& path);
    virtual bool previewLines(const core::StringList& lines);
    virtual bool previewBuffer();
    virtual std::string previewFileCopy(const std::string& source, const std::string& target);
    virtual std::string previewLinesSaved(const core::StringList& lines, const std::string& target);
    virtual std::string previewBufferSaved(const std::string& target);
    virtual bool editFile(const std::string& path, const ptr::Pattern* macros);
    virtual bool editLines(const core::StringList& lines, const ptr::Pattern* macros);
    virtual bool editBuffer(const ptr::Pattern* macros);
    virtual std::string editFileSaved(const std::string& source, const std::string& target, const ptr::Pattern* macros);
    virtual std::string editLinesSaved(const core::StringList& lines, const std::string& target,
                                       const ptr::Pattern* macros);
    virtual std::string editBufferSaved(const std::string& target, const ptr::Pattern* macros);
    virtual std::string bufferText();
    virtual void appendToBuffer(const std::string& text);

    static int formatOfFile(const std::string& name);
    // The target of a format code.
    static std::unique_ptr<PrinterBase> createForFormat(int code);
    static std::unique_ptr<PrinterBase> createForFile(const std::string& name);
    static std::string errorText(int code);
    std::string errorMessage(int code) const;
    // Information box (kind 'I', 'W', ...) with errorText(code) under errorTitle().
    void showMessage(int code, char kind) const;
    // Shows and logs errorMessage(code) (with the error being handled, when there is one).
    void reportError(int code) const;
    static std::string uniqueName();
    // A name without a file part (empty, or ending in a folder separator) gets newFileName().
    std::string resolveTarget(const std::string& target) const;
    // The resolved name, or "" after reporting error 8.
    std::string copyFileTo(const std::string& source, const std::string& target) const;
    std::string saveLinesTo(const core::StringList& lines, const std::string& target) const;
    static void takeSettings(PrinterSetup* settings);
    static void giveBackSettings(PrinterSetup* settings);

protected:
    // What a target offers. With printing (preview, editing) offered, the base's buffer,
    // copy and save variants of it follow the standard rules on the target's own
    // operations; with the buffer offered, bufferText is the buffer without its final page
    // break. Whatever is not offered is unavailable.
    enum Offer { offPrint = 1, offPreview = 2, offEdit = 4, offBuffer = 8 };
    virtual int offers() const { return 0; }
    using FileOp = bool (PrinterBase::*)(const std::string& path);
    // The buffer's documents without the final page break.
    static core::StringList bufferLines();
    // The standard variants: copy or save, then the operation on the file made; the name
    // made is the result whatever the operation did.
    std::string copyAnd(const std::string& source, const std::string& target, FileOp op);
    std::string saveAnd(const core::StringList& lines, const std::string& target, FileOp op);
    // An RTF document into the buffer: whole when the buffer is empty, else without its
    // header, joined to the document before it.
    static void appendRtfToBuffer(const std::string& text);
    bool unavailable() const;
    std::string unavailableText() const;
    // Opens the file with its associated program; failures are reported (false).
    bool shellOpen(const std::string& path) const;
};

// Caller-side operations: one target for the format, one operation, the target destroyed.
bool newDocumentByFormat(int format);
bool newDocumentByFormat(int format, const ptr::Pattern* macros, PrinterSetup* settings);
bool printByFormat(const core::StringList& lines, int format, PrinterSetup* settings);
// By the template file's name (its extension chooses the format).
bool printByTemplate(const core::StringList& lines, const std::string& templateFile, PrinterSetup* settings);
bool previewByTemplate(const core::StringList& lines, const std::string& templateFile, PrinterSetup* settings);
bool editByTemplate(const core::StringList& lines, const std::string& templateFile, const ptr::Pattern* macros,
                    PrinterSetup* settings);

}  // namespace prn
