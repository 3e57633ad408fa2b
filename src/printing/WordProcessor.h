#pragma once
// The word processor behind the DOC target: LibreOffice, started as a separate program.
// Printing runs it headless and waits; preview and editing leave it open for the operator.
// Tests put their own processor in force.
#include <string>

namespace prn {

class WordProcessor {
public:
    virtual ~WordProcessor() = default;
    // False when the program cannot be found.
    virtual bool connect() = 0;
    // Prints the document on the default printer, or converts it to the print-to-file PDF
    // when one is set (ui::SetPrintToFile); waits until done.
    virtual bool print(const std::string& path) = 0;
    // Opens the document read-only for viewing, without waiting.
    virtual bool preview(const std::string& path) = 0;
    // Opens the document for editing, or an empty document for an empty path.
    virtual bool edit(const std::string& path) = 0;

    // The processor in force (the innermost override, else LibreOffice).
    static WordProcessor& current();
};

class LibreOfficeProcessor : public WordProcessor {
public:
    bool connect() override;
    bool print(const std::string& path) override;
    bool preview(const std::string& path) override;
    bool edit(const std::string& path) override;

private:
    std::string program_;
};

class WordProcessorOverride {
public:
    explicit WordProcessorOverride(WordProcessor& p);
    ~WordProcessorOverride();
    WordProcessorOverride(const WordProcessorOverride&) = delete;
    WordProcessorOverride& operator=(const WordProcessorOverride&) = delete;

private:
    WordProcessor* previous_;
};

}  // namespace prn
