#pragma once
// Conversion of a finished HTML report into a spreadsheet file. LibreOffice Calc reads the
// page through its HTML import, headless, under a time limit; tests put their own
// converter in force.
#include <string>

namespace sqr {

enum class SpreadsheetKind { Excel, OpenOffice };

class SpreadsheetConverter {
public:
    virtual ~SpreadsheetConverter() = default;
    // Writes `target` from the page `html`; raises mng::VKEDefault naming the file when the
    // converter is missing, fails, runs out of time or leaves no target.
    virtual void convert(const std::string& html, const std::string& target, SpreadsheetKind kind) = 0;

    // The converter in force (the innermost override, else LibreOffice).
    static SpreadsheetConverter& current();
};

class LibreOfficeConverter : public SpreadsheetConverter {
public:
    void convert(const std::string& html, const std::string& target, SpreadsheetKind kind) override;

    // The time limit: "CzasKonwersji" of section "SQR" of the program's INI file, in
    // seconds (120 when missing or below 1).
    static int timeLimitSeconds();
    // "" when neither soffice nor libreoffice is on the PATH.
    static std::string findProgram();
};

class SpreadsheetConverterOverride {
public:
    explicit SpreadsheetConverterOverride(SpreadsheetConverter& c);
    ~SpreadsheetConverterOverride();
    SpreadsheetConverterOverride(const SpreadsheetConverterOverride&) = delete;
    SpreadsheetConverterOverride& operator=(const SpreadsheetConverterOverride&) = delete;

private:
    SpreadsheetConverter* previous_;
};

// Converts the HTML report H into T through the converter in force; returns when done.
void convertToSpreadsheet(const std::string& html, const std::string& target, SpreadsheetKind kind);

}  // namespace sqr
