/*
 * Turns a dataset into an HTML page that is written piece by piece to one output file. makeReport
 * sets the order: the file is created, then the document start, header paragraphs, table and
 * footer go out, and the file is closed. The table part first caches per-field settings and pixel
 * widths in columns_, which the header, data, group and total rows then share. Those last three
 * kinds of row also share the page counters through pageBreak, so each must call it exactly once
 * per row. Group rows come out when the next record differs in a group field, and the total row
 * follows the last record.
 */
#include "sqr/T_MNG_SQR_HTMLTAB.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "core/Files.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "sqr/SQRParamRefs.h"
#include "ui/Canvas.h"

namespace sqr {

// One entry per dataset field, hidden ones included, so an index into columns_ is also the field's
// index; the span bookkeeping in writeRows relies on that. The field pointers belong to the
// dataset and are only borrowed here.
struct T_MNG_SQR_HTMLTAB::Column {
    data::Field* field = nullptr;
    int width = -1;              // pixels; -1 hidden
    int sumIndex = -1;           // among [SUMFIELDS] (numeric or not)
    int groupIndex = -1;         // among [GROUPS]
    bool markup = false;         // an attribute column: its values are markup
    const char* align = "left";
    // Markup for this field's header cell, taken from its own THATRIB_ column; null when the
    // dataset has no such column.
    data::Field* thAtrib = nullptr;
    data::Field* tdAtrib = nullptr;
    std::string numberFormat;    // the spreadsheet's number-format attribute
};

namespace {

// Returns string literals, so Column can keep the bare pointer. Alignments other than right and
// center fall back to left.
const char* alignOf(const data::Field& f) {
    switch (f.GetAlignment()) {
    case data::Alignment::taRightJustify: return "right";
    case data::Alignment::taCenter: return "center";
    default: return "left";
    }
}

// " text " of an attribute column in the current row; "" without the column.
std::string attrText(const data::Field* f) {
    // The blanks on both sides let callers put the result straight between a tag name and the next
    // attribute. A null value still gives two blanks, so only a missing column yields an empty
    // string.
    std::string s;
    if (!f) return s;
    s.reserve(32);
    s += ' ';
    if (!f->IsNull()) s += f->AsString();
    s += ' ';
    return s;
}

// The digits that follow the first occurrence of the key (any letter case).
int spanNumber(const std::string& value, const char* key) {
    // Only the value is upper-cased, so the key must be passed in capitals. The position found in
    // the copy is then used on the original text. For colspan="3" the scan skips the key, the
    // equals sign and the quote and returns 3; without digits it returns 0.
    std::size_t at = core::UpperCase(value).find(key);
    if (at == std::string::npos) return 0;
    std::size_t i = at;
    while (i < value.size() && !(value[i] >= '0' && value[i] <= '9')) ++i;
    // The limit is tested before each digit is added, so the result has at most six digits and
    // cannot overflow: 1234567 stops at 123456.
    int n = 0;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9' && n < 100000) n = n * 10 + (value[i++] - '0');
    return n;
}

// TRATRIB must match exactly, while the other two are prefixes, so THATRIB_PRICE counts as an
// attribute column too.
bool isAttributeColumn(const std::string& name) {
    std::string u = core::UpperCase(name);
    return u == "TRATRIB" || u.rfind("THATRIB", 0) == 0 || u.rfind("TDATRIB", 0) == 0;
}

// Classes that attribute columns can refer to. The writer itself uses zlam, on the row that starts
// a new printed page.
const char* const kClassRules =
    ".gruby {font-weight: bold;}\n"
    ".kursywa {font-style: italic;}\n"
    ".kursgrub {font-style: italic; font-weight: bold;}\n"
    ".kapitaliki {font-variant: small-caps;}\n"
    ".kapgrub {font-weight: bold; font-variant: small-caps;}\n"
    ".kapkurs {font-variant: small-caps; font-style: italic;}\n"
    ".zlam {page-break-before:always;}\n"
    ".zlamprzed {page-break-before:always;}\n"
    ".zlampo {page-break-after:always;}\n"
    ".mso_text {mso-number-format:\\@;}\n"
    ".mso_number0 {mso-number-format:\"0\";}\n"
    ".mso_number2 {mso-number-format:\"0.00\";}\n"
    ".mso_number4 {mso-number-format:\"0.0000\";}\n"
    ".mso_number0T {mso-number-format:\"\\#\\#\\# \\#\\#\\# \\#\\#\\# \\#\\#0\";}\n"
    ".mso_number2T {mso-number-format:\"\\#\\#\\# \\#\\#\\# \\#\\#\\# \\#\\#0\\.00\";}\n"
    ".mso_number4T {mso-number-format:\"\\#\\#\\# \\#\\#\\# \\#\\#\\# \\#\\#0\\.0000\";}\n";

// The same rules with the decimal point escaped, for the separate style sheet: "0.00" becomes
// "0\.00". The quotes in the search text keep it from matching the longer formats that end in the
// same digits.
std::string fullEditionClassRules() {
    std::string s = kClassRules;
    // The searched text must stay in kClassRules exactly as written: when find fails, replace gets
    // npos as its position and throws std::out_of_range.
    auto rep = [&s](const std::string& a, const std::string& b) { s.replace(s.find(a), a.size(), b); };
    rep("\"0.00\"", "\"0\\.00\"");
    rep("\"0.0000\"", "\"0\\.0000\"");
    return s;
}

// Windows script that opens the page read-only in Excel and saves a workbook beside it, adding
// .xls to the full name. Errors are swallowed, and Excel is quit whether or not the conversion
// worked.
const char* const kHtml2Xls[] = {
    "var xlWorkbookNormal = -4143;",
    "var path = WScript.Arguments(0);",
    "var excel = null;",
    "try {",
    "  excel = new ActiveXObject(\"Excel.Application\");",
    "  excel.DisplayAlerts = false;",
    "  var book = excel.Workbooks.Open(path, null, true);",
    "  book.SaveAs(path + \".xls\", xlWorkbookNormal);",
    "  book.Close();",
    "} catch (e) {",
    "}",
    "if (excel != null) excel.Quit();",
};

// The same job through the office suite's automation service. The page is linked into the first
// sheet of a new spreadsheet, then the link mode is cleared so that the stored .ods keeps the
// content without depending on the page.
const char* const kHtml2Ods[] = {
    "var path = WScript.Arguments(0);",
    "var url = encodeURI(\"file://localhost/\" + path.replace(/\\\\/g, \"/\"));",
    "var desktop = null;",
    "try {",
    "  var manager = new ActiveXObject(\"com.sun.star.ServiceManager\");",
    "  desktop = manager.createInstance(\"com.sun.star.frame.Desktop\");",
    "  var doc = desktop.loadComponentFromURL(\"private:factory/scalc\", \"_blank\", 0, new Array());",
    "  var sheet = doc.getSheets().getByIndex(0);",
    "  sheet.link(url, \"link\", \"\", \"\", 1);",
    "  sheet.setLinkMode(0);",
    "  doc.storeAsURL(url + \".ods\", new Array());",
    "} catch (e) {",
    "}",
    "if (desktop != null) desktop.terminate();",
};

} // namespace

// --- row spans ---------------------------------------------------------------------------

void T_MNG_SQR_HTMLTAB::RowSpanValues::set(int column, int n) {
    // A negative column is ignored. Any other column beyond the end enlarges the vector with
    // zeros, which mean that no span is pending.
    if (column < 0) return;
    if (static_cast<std::size_t>(column) >= v_.size()) v_.resize(static_cast<std::size_t>(column) + 1, 0);
    v_[static_cast<std::size_t>(column)] = n;
}

// Columns never set read as 0, so callers need not size the counters beforehand.
int T_MNG_SQR_HTMLTAB::RowSpanValues::get(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < v_.size() ? v_[static_cast<std::size_t>(column)] : 0;
}

// The test on get also proves that the index is in range, so the direct access below it needs no
// check of its own.
void T_MNG_SQR_HTMLTAB::RowSpanValues::decrement(int column) {
    if (get(column) > 0) --v_[static_cast<std::size_t>(column)];
}

// --- the page ----------------------------------------------------------------------------

T_MNG_SQR_HTMLTAB::T_MNG_SQR_HTMLTAB() = default;
// Constructor and destructor are defined here because the header only forward-declares Column and
// ui::Canvas, and destroying the vector and the unique_ptr needs the complete types.
T_MNG_SQR_HTMLTAB::~T_MNG_SQR_HTMLTAB() = default;

// Works in one pass over the input, so the ampersands it produces are not escaped again: a<b & c
// becomes a&lt;b &amp;amp; c only if called twice, hence call it once per text. Single quotes pass
// unchanged, so the result suits element text and double-quoted attributes.
std::string T_MNG_SQR_HTMLTAB::escapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Has to run before the first writeLine; the file then stays open in out_ until closeOutputFile.
std::string T_MNG_SQR_HTMLTAB::createOutputFile(const std::string& extension) {
    out_.create(outputFileName(extension));
    return out_.path();
}

// The call is qualified because the parameter hides the inherited method of the same name.
void T_MNG_SQR_HTMLTAB::writeLine(const std::string& text, bool lineBreak) {
    out_.write(lineBreak ? text + T_SQRraps::lineBreak() : text);
}

void T_MNG_SQR_HTMLTAB::closeOutputFile() { out_.close(); }

// A null dataset still gives a complete page, only without the table. A closed dataset is opened
// before its fields are walked for display formats, and it is left open afterwards.
std::string T_MNG_SQR_HTMLTAB::makeReport(data::DataSet* ds) {
    std::string path = createOutputFile();
    writeLine(documentStart(), true);
    writeLine(headerParagraphs("left"), true);
    if (ds) {
        if (!ds->Active()) ds->Open();
        applyDisplayFormats(*ds);
        writeTable(*ds, "left");
    }
    writeLine(footerParagraph("left"), true);
    writeLine(documentEnd(), true);
    closeOutputFile();
    return path;
}

std::string T_MNG_SQR_HTMLTAB::documentStart() {
    std::string caption, version;
    // The two strings are filled in turn, so a failure while reading the version keeps a caption
    // already obtained.
    try {
        mng::Manager& m = mng::Manager::getInstance();
        caption = m.getSystemCaption();
        if (auto* info = m.getSystemInfo()) version = info->getVersion();
    } catch (...) {
        // A manager without system information gives an empty title part.
    }
    std::string s = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><html><head>";
    s += " <title>" + escapeHtml(caption) + " " + escapeHtml(version) + "</title> ";
    // The bytes in the file must agree with this charset; escapeHtml passes letters through
    // without converting them.
    s += " <META http-equiv=\"content-type\" content=\"text/html; charset=windows-1250\"> ";
    s += " <style type=\"text/css\"> " + styleRules() + " </style> ";
    // More than a string is made here: styleLinks also writes the support files to disk. The links
    // follow the style block, so linked rules win over the inline ones when their specificity is
    // equal.
    s += styleLinks();
    s += "</head><body>";
    return s;
}

// The step is added to the script's font size: 0 for cells, 1 for the extra header and the footer,
// 2 for the main header. With size 10 the main header gets 12px.
std::string T_MNG_SQR_HTMLTAB::fontStyle(int step) const {
    return "font-size:" + std::to_string(script_.fontSize() + step) + "px; font-family: " +
           escapeHtml(script_.fontName()) + ", Arial, Helvetica, sans-serif;";
}

std::string T_MNG_SQR_HTMLTAB::styleRules() const {
    // The separators serve only as switches for the grid lines here: any non-empty text, even a
    // blank, gives a 1px line.
    const std::string v = script_.columnSeparator().empty() ? "0" : "1";
    const std::string h = script_.rowSeparator().empty() ? "0" : "1";
    const std::string c = borderColour_;
    const std::string styles =
        "border-left-style: solid;\tborder-right-style: solid;\tborder-top-style: solid;\tborder-bottom-style: solid;\t";
    // The table draws the left and top edges and the cells draw their right and bottom ones. With
    // zero cell spacing each inner line is therefore drawn once instead of twice.
    std::string s = "table {";
    if (script_.fixedTable()) s += "table-layout:fixed;\t";
    s += "border-type: solid;\tborder-left-width: " + v + "px;\tborder-right-width: 0px;\tborder-top-width: " + h +
         "px;\tborder-bottom-width: 0px;\t" + styles + "border-color: " + c + ";}\n";
    s += "th {border-type: solid;\tborder-left-width: 0px;\tborder-right-width: " + v +
         "px;\tborder-top-width: 0px;\tborder-bottom-width: 1px;\t" + styles + "border-color: " + c + ";\t" +
         fontStyle(0) + "}\n";
    s += "td {border-type: solid;\tborder-left-width: 0px;\tborder-right-width: " + v +
         "px;\tborder-top-width: 0px;\tborder-bottom-width: " + h + "px;\t" + styles + "border-color: " + c + ";\t" +
         fontStyle(0) + "}\n";
    s += "tr {page-break-inside: avoid;\t" + fontStyle(0) + "}\n";
    // In the full edition these classes come from sqrmain.css, which styleLinks adds.
    if (!fullEdition_) s += kClassRules;
    return s;
}

// Callers append file names directly to the result, so every branch has to end with a path
// delimiter; only the configured output folder gets it added here.
std::string T_MNG_SQR_HTMLTAB::supportFolder() const {
    if (fullEdition_) return core::programFolder();
    std::string f = core::Trim(outputFolder_);
    return f.empty() ? defaultWorkFolder() : core::IncludeTrailingPathDelimiter(f);
}

// The files are written before the links to them are built. The user's sheet is linked last, so
// its rules override those of sqrmain.css on equal specificity.
std::string T_MNG_SQR_HTMLTAB::styleLinks() {
    const std::string f = supportFolder();
    writeSupportFiles(f);
    std::string s;
    if (fullEdition_)
        s += " \n<link rel=\"stylesheet\" href=\"file://" + escapeHtml(f) + "sqrmain.css\" type=\"text/css\">";
    s += " <link rel=\"stylesheet\" href=\"file://" + escapeHtml(f) + "sqruser.css\" type=\"text/css\"> \n";
    return s;
}

void T_MNG_SQR_HTMLTAB::writeSupportFiles(const std::string& folder) {
    const std::string css = folder + "sqruser.css";
    // O_EXCL makes this create an empty sheet only when none exists, so a user's edited
    // sqruser.css is never overwritten. A failed open is ignored, as an existing file is the
    // normal case.
    int fd = ::open(css.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
    // Each file has its own try block, and an exception while writing one goes to the manager's
    // handler. Unlike the user's sheet, these files are written anew for each page.
    auto save = [](const std::string& path, const std::string& text) {
        try {
            SQROutputFile f;
            f.create(path);
            f.write(text);
            f.close();
        } catch (...) {
            mng::Manager::getInstance().handleException(true);
        }
    };
    // The count is a separate argument because the arrays decay to pointers when passed.
    auto script = [](const char* const* lines, std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += std::string(lines[i]) + " \r\n";
        return s;
    };
    save(folder + "html2xls.js", script(kHtml2Xls, std::size(kHtml2Xls)));
    save(folder + "html2ods.js", script(kHtml2Ods, std::size(kHtml2Ods)));
    if (fullEdition_) save(folder + "sqrmain.css", fullEditionClassRules());
}

std::string T_MNG_SQR_HTMLTAB::headerParagraphs(const std::string& a) const {
    // Parameter values are data: escaped before they go into the author's texts.
    core::StringList values;
    // Only the part after the first equals sign is escaped, leaving the parameter name as it was
    // for the substitution: CITY=A=B&C becomes CITY=A=B&amp;C. A line without an equals sign is
    // copied unchanged.
    for (int i = 0; i < script_.paramValues().count(); ++i) {
        const std::string& l = script_.paramValues()[i];
        std::size_t eq = l.find('=');
        values.add(eq == std::string::npos ? l : l.substr(0, eq + 1) + escapeHtml(l.substr(eq + 1)));
    }
    std::string s = "<p align=\"" + a + "\" style=\"" + fontStyle(2) + "\"><b>" +
                    substituteParamsInText(values, script_.header()) + "</b></p> ";
    // The extra header is dropped when blank, while the main header paragraph is written even if
    // its text is empty.
    if (!core::Trim(script_.headerExt()).empty())
        s += "<p align=\"" + a + "\" style=\"" + fontStyle(1) + "\">" +
             substituteParamsInText(values, script_.headerExt()) + "</p>";
    return s;
}

std::string T_MNG_SQR_HTMLTAB::footerParagraph(const std::string& a) const {
    // A blank footer yields no markup at all, not even the line break before the paragraph.
    if (core::Trim(script_.footer()).empty()) return {};
    core::StringList values;
    for (int i = 0; i < script_.paramValues().count(); ++i) {
        const std::string& l = script_.paramValues()[i];
        std::size_t eq = l.find('=');
        values.add(eq == std::string::npos ? l : l.substr(0, eq + 1) + escapeHtml(l.substr(eq + 1)));
    }
    return "<br><p align=\"" + a + "\" style=\"" + fontStyle(1) + "\">" +
           substituteParamsInText(values, script_.footer()) + "</p>";
}

// Blank text gets a non-breaking space, because browsers may leave out the borders of a cell with
// no content. Pass text that is already escaped; escaping the result would break the entity.
std::string T_MNG_SQR_HTMLTAB::cellValue(const std::string& text) const {
    return core::Trim(text).empty() ? text + "&nbsp" : text;
}

int T_MNG_SQR_HTMLTAB::textWidth(const std::string& text) {
    // The canvas is made on first use and keeps the script font of that moment, so later font
    // changes do not affect measured widths.
    if (!canvas_) {
        canvas_ = std::make_unique<ui::Canvas>();
        canvas_->Font.Name = script_.fontName();
        canvas_->Font.Size = script_.fontSize();
    }
    return canvas_->TextWidth(text);
}

// A negative count is clamped to zero, since the cast to size_t would otherwise ask for an
// enormous string.
int T_MNG_SQR_HTMLTAB::zerosWidth(int n) { return textWidth(std::string(static_cast<std::size_t>(n > 0 ? n : 0), '0')); }

void T_MNG_SQR_HTMLTAB::applyDisplayFormats(data::DataSet& ds) {
    for (int i = 0; i < ds.FieldCount(); ++i) {
        data::Field& f = ds.Fields(i);
        std::string fmt = script_.displayFormat(f.FieldName());
        // Fields that are not numeric, or have no format in the script, keep the format they
        // already had.
        if (f.IsNumeric() && !fmt.empty()) f.SetDisplayFormat(fmt);
    }
}

// --- the table -------------------------------------------------------------------------------

void T_MNG_SQR_HTMLTAB::prepareColumns(data::DataSet& ds) {
    columns_.clear();
    // These three apply to whole rows or to cells in general; the per-field variants are looked up
    // in the loop. A column that is absent leaves a null pointer, which attrText accepts.
    trAtrib_ = ds.FindField("TRATRIB");
    thAtrib_ = ds.FindField("THATRIB");
    tdAtrib_ = ds.FindField("TDATRIB");
    for (int i = 0; i < ds.FieldCount(); ++i) {
        data::Field& f = ds.Fields(i);
        Column c;
        c.field = &f;
        c.sumIndex = script_.sumIndex(f.FieldName());
        c.groupIndex = script_.groupIndex(f.FieldName());
        c.markup = isAttributeColumn(f.FieldName());
        c.align = alignOf(f);
        const std::string upper = core::UpperCase(f.FieldName());
        // A field named Price takes its markup from THATRIB_PRICE and TDATRIB_PRICE.
        c.thAtrib = ds.FindField("THATRIB_" + upper);
        c.tdAtrib = ds.FindField("TDATRIB_" + upper);
        // Measured once per column.
        const std::string caption = script_.caption(f.FieldName());
        // A negative setting hides the column, zero asks for an automatic width, and a positive
        // one is a width in characters, measured as that many zeros.
        int n = script_.widthSetting(f.FieldName());
        if (n < 0) c.width = -1;
        else if (n == 0) {
            // With a display width of 5 and a caption of 8 characters, eight zeros are measured.
            // The caption's own pixel width is compared as well, because its letters may be wider
            // than zeros.
            n = std::max(f.DisplayWidth(), static_cast<int>(core::charLength(caption)));
            c.width = std::max(zerosWidth(n), textWidth(caption));
        } else c.width = zerosWidth(n);
        std::string p = script_.displayFormat(f.FieldName());
        if (!p.empty()) {
            // Characters with a special meaning in the format are escaped, so #,##0.00 becomes
            // \#\,\#\#0\.00 and is quoted because of the backslashes. A plain 0 stays unquoted.
            std::string q;
            for (char ch : p) {
                if (ch == '.' || ch == ',' || ch == '#' || ch == '-') q += '\\';
                q += ch;
            }
            // The spreadsheet's hint; a quoted value goes inside a single-quoted attribute.
            if (q.find_first_of("\\ ") != std::string::npos) c.numberFormat = " style='mso-number-format:\"" + q + "\"' ";
            else c.numberFormat = " style=\"mso-number-format:" + q + "\" ";
        }
        // Hidden columns are stored too: they keep the indexes in step with the fields, and their
        // values still enter the sums.
        columns_.push_back(std::move(c));
    }
}

std::string T_MNG_SQR_HTMLTAB::tableStart(int width) const {
    return "<table cellpadding=\"2\" cellspacing=\"0\" border=\"0\" width=\"" + std::to_string(width) + "\">";
}

std::string T_MNG_SQR_HTMLTAB::columnHeaderRow(data::DataSet& ds, int& width) {
    (void)ds;
    // The width is an output, the sum of the visible cells' widths including the ordinal column.
    width = 0;
    std::string s = "<tr>";
    if (script_.ordinalColumn()) {
        int w = zerosWidth(script_.ordinalWidth());
        s += "<th" + attrText(thAtrib_) + " align=\"" + (fullEdition_ ? "right" : "center") + "\" width=\"" +
             std::to_string(w) + "\">" + cellValue("Lp.") + "</th>";
        width += w;
    }
    for (const Column& c : columns_) {
        if (c.width < 0) continue;
        const char* align = fullEdition_ ? c.align : "center";
        const char* gap = fullEdition_ && std::string(align) == "left" ? "  " : " ";
        s += "<th" + attrText(thAtrib_) + " " + attrText(c.thAtrib) + " align=\"" + align + "\"" + gap + "width=\"" +
             std::to_string(c.width) + "\">" + cellValue(script_.caption(c.field->FieldName())) + "</th>";
        width += c.width;
    }
    return s + "</tr>";
}

void T_MNG_SQR_HTMLTAB::writeTable(data::DataSet& ds, const std::string&) {
    prepareColumns(ds);
    ds.First();
    int width = 0;
    // The header row is built before anything is written because the opening table tag needs the
    // total width it computes.
    std::string header = columnHeaderRow(ds, width);
    if (!script_.noTableHeader()) writeLine(tableStart(width), true);
    writeLine(header, true);
    writeRows(ds);
    writeLine("</table>", true);
}

// Counts the row about to be written and tells whether it starts a new page. The counter starts at
// 1, so with 3 rows for the first page the third call returns true, leaving two rows below the
// column header. That row then counts as the first of its page: with 4 rows for later pages, four
// more calls pass before the next break.
bool T_MNG_SQR_HTMLTAB::pageBreak() {
    const int first = script_.firstPageRows(), next = script_.nextPageRows();
    if (onFirstPage_ && first > 0 && rowsOnPage_ == first) {
        onFirstPage_ = false;
        rowsOnPage_ = 1;
        return true;
    }
    // Without a positive first-page limit onFirstPage_ stays true, so no break occurs even if a
    // limit for later pages is set.
    if (onFirstPage_ || next < 1 || rowsOnPage_ != next) {
        ++rowsOnPage_;
        return false;
    }
    rowsOnPage_ = 1;
    return true;
}

std::string T_MNG_SQR_HTMLTAB::dataCellAttributes(const Column& c, int& colSpan, int& rowSpan) const {
    colSpan = rowSpan = 0;
    std::string text;
    // Spans are read from the markup only outside the full edition; there both counts stay 0 and
    // no cell is skipped on their account.
    if (c.tdAtrib && !fullEdition_) {
        std::string v = c.tdAtrib->IsNull() ? std::string() : c.tdAtrib->AsString();
        text.reserve(v.size() + 2);
        text += ' ';
        text += v;
        text += ' ';
        colSpan = spanNumber(v, "COLSPAN");
        rowSpan = spanNumber(v, "ROWSPAN");
    } else if (c.tdAtrib) {
        text = attrText(c.tdAtrib);
    }
    // The number format is used only for fields without a TDATRIB_ column. Where that column
    // exists the text holds at least two blanks, so it takes precedence even when its value is
    // null.
    return text.empty() ? c.numberFormat : text;
}

void T_MNG_SQR_HTMLTAB::writeRows(data::DataSet& ds) {
    rowsOnPage_ = 1;
    onFirstPage_ = true;
    const int groups = script_.groupFields().count();
    const int nSums = script_.sumFields().count();
    std::map<std::string, core::Currency> totals;
    GroupArray sums(groups, nSums);
    RowSpanValues spans;
    core::StringList kept;
    const std::string ordWidth = script_.ordinalColumn() ? std::to_string(zerosWidth(script_.ordinalWidth())) : "";
    ds.First();
    // Records the first row's group values, giving the later comparisons a starting point.
    keepGroupValues(ds, kept);
    int rowNo = 1;
    std::string row;
    while (!ds.Eof()) {
        row = pageBreak() ? "<tr class=\"zlam\" " + attrText(trAtrib_) + ">" : "<tr" + attrText(trAtrib_) + ">";
        if (script_.ordinalColumn())
            row += "<td" + attrText(tdAtrib_) + " align=\"right\" width=\"" + ordWidth + "\">" +
                   cellValue(std::to_string(rowNo)) + "</td>";
        GroupLine line(nSums);
        int covered = 0;  // fields under the column span of an earlier cell of this row
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const Column& c = columns_[i];
            // Summing comes before the checks for spans and hidden columns, so values that get no
            // cell of their own still count. A null adds zero but does create the entry, which
            // makes a total row appear.
            if (c.sumIndex >= 0 && c.field->IsNumeric()) {
                core::Currency a = c.field->IsNull() ? core::Currency() : c.field->AsCurrency();
                totals[c.field->FieldName()] += a;
                line.add(c.sumIndex, a);
            }
            // The count runs over fields, hidden ones included: after a colspan of 3 the next two
            // entries of columns_ are skipped.
            if (covered > 0) {
                --covered;
                continue;
            }
            if (c.width < 0) continue;
            int colSpan = 0, rowSpan = 0;
            std::string attrs = dataCellAttributes(c, colSpan, rowSpan);
            const int col = static_cast<int>(i);
            // The current row uses up one row of the span. A rowspan of 3 stores 2, and the next
            // two rows each take one off and leave out this cell.
            if (rowSpan != 0) spans.set(col, rowSpan - 1);
            else if (spans.get(col) > 0) {
                spans.decrement(col);
                continue;
            }
            std::string text = core::Trim(cellText(*c.field));
            if (!c.markup) text = escapeHtml(text);
            row += "<td" + attrs + " align=\"" + c.align + "\" width=\"" + std::to_string(c.width) + "\">" +
                   cellValue(text) + "</td>";
            if (colSpan > 0) covered = colSpan - 1;
        }
        row += "</tr>";
        writeLine(row, true);
        // Must happen before Next, as the group rows need the values of the record just printed
        // while the dataset already stands on the following one.
        keepGroupValues(ds, kept);
        ds.Next();
        ++rowNo;
        // The line is added before the break test so that a group's last record is part of its
        // subtotal.
        sums.addLine(0, line);
        int level = groupBreakLevel(ds, kept);
        // A level equal to the number of groups means no break. The kept values are refreshed only
        // after this call, because groupRows still prints those of the finished group.
        if (level < groups) writeLine(groupRows(ds, level, sums, kept), true);
        keepGroupValues(ds, kept);
    }
    // Without records or without numeric sum fields the map is empty and no total row is written.
    if (!totals.empty()) writeLine(totalRow(ds, totals), true);
}

std::string T_MNG_SQR_HTMLTAB::groupRows(data::DataSet& ds, int level, GroupArray& sums, core::StringList& kept) {
    const int groups = script_.groupFields().count();
    if (level >= groups) return {};
    // The method is public and may be called before writeTable has filled the columns.
    if (columns_.empty()) prepareColumns(ds);
    // Recursing first puts inner subtotals above outer ones. With three groups and a break at
    // level 1, the row for level 2 comes first, then level 1, and level 0 goes on accumulating.
    std::string s = groupRows(ds, level + 1, sums, kept);
    s += pageBreak() ? "<tr class=\"zlam\" >" : "<tr>";
    if (script_.ordinalColumn()) s += "<td align=\"right\">" + cellValue("") + "</td>";
    GroupLine line = sums.line(level);
    for (const Column& c : columns_) {
        if (c.width < 0) continue;
        std::string v;
        // A sum takes precedence over a group value in the same column. Group values are shown
        // only down to this row's level, so an outer subtotal leaves the inner group columns
        // blank.
        if (c.sumIndex >= 0)
            v = core::FormatCurr(c.field->IsNumeric() ? script_.displayFormat(c.field->FieldName()) : std::string(),
                                 line.value(c.sumIndex));
        else if (c.groupIndex >= 0 && c.groupIndex <= level && c.groupIndex < kept.count())
            v = c.markup ? kept[c.groupIndex] : escapeHtml(kept[c.groupIndex]);
        s += std::string("<td align=\"") + c.align + "\"><b>" + cellValue(v) + "</b></td>";
    }
    s += "</tr>" + lineBreak();
    // Cleared only after the row's text is built, so the next group at this level starts from
    // zero.
    sums.reset(level);
    return s;
}

std::string T_MNG_SQR_HTMLTAB::totalRow(data::DataSet&, const std::map<std::string, core::Currency>& totals) {
    std::string style;
    // When rows have no grid lines, the total row draws its own 1px top border to stand apart from
    // the data. With a row separator the general cell rules apply instead.
    if (core::Trim(script_.rowSeparator()).empty())
        style = " style=\"border-type: solid; border-left-width: 0px; border-right-width: " +
                std::string(script_.columnSeparator().empty() ? "0" : "1") +
                "px; border-top-width: 1px; border-bottom-width: 0px; border-left-style: solid; "
                "border-right-style: solid; border-top-style: solid; border-bottom-style: solid; border-color: " +
                borderColour_ + "; font-size:10px; font-family: Arial, Arial, Helvetica, sans-serif;\" ";
    std::string s = pageBreak() ? "<tr class=\"zlam\" >" : "<tr  >";
    if (script_.ordinalColumn())
        s += "<td  " + style + "align=\"right\" width=\"" + std::to_string(zerosWidth(script_.ordinalWidth())) + "\">" +
             cellValue("") + "</td>";
    for (const Column& c : columns_) {
        if (c.width < 0) continue;
        std::string v;
        // Columns without an entry in the totals still get a cell, filled by cellValue, so the row
        // keeps the same number of cells as the header.
        if (auto it = totals.find(c.field->FieldName()); it != totals.end())
            v = core::FormatCurr(script_.displayFormat(c.field->FieldName()), it->second);
        s += "<td  " + style + "align=\"" + c.align + "\" width=\"" + std::to_string(c.width) + "\"><b>" + cellValue(v) +
             "</b></td>";
    }
    return s + "</tr>";
}

} // namespace sqr
