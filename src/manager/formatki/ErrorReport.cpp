/*
 * Turns one error record into a printed page or into a request to the report service, both fed by
 * the record's XML element. Printing goes through errorXMLLines, which cuts the rendered XML into
 * readable lines; sending builds the values, then the address, then makes the HTTP call. Both
 * paths render through errorXMLText, which switches a line-break mode shared by the XML elements
 * and puts it back. The owner and version texts come from the current DialogContext, the service
 * address and fax number from FormatkiSettings.
 */
#include "manager/formatki/ErrorReport.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "manager/formatki/CursorMan.h"
#include "manager/formatki/DialogContext.h"
#include "manager/formatki/FormatkiSettings.h"
#include "manager/formatki/TMessageDlg.h"
#include "net/HttpClient.h"
#include "net/Url.h"
#include "ui/Canvas.h"
#include "ui/PrintPage.h"
#include "ui/Screen.h"
#include "xml/XMLElement.h"
#include "xml/XMLEscape.h"
#include "xml/XMLSequence.h"

namespace mng {

namespace {

// The mode is static in XMLElement, so a changed value would reach other writers too; the
// destructor puts the saved one back on each way out, also when rendering throws.
class LineBreakMode {
public:
    explicit LineBreakMode(int mode) : saved_(xmlLib::XMLElement::getLineBreakMode())
    {
        xmlLib::XMLElement::setLineBreakMode(mode);
    }
    ~LineBreakMode() { xmlLib::XMLElement::setLineBreakMode(saved_); }
    // A copy would restore the saved mode a second time, perhaps over one set since.
    LineBreakMode(const LineBreakMode&) = delete;
    LineBreakMode& operator=(const LineBreakMode&) = delete;

private:
    int saved_;
};

std::string replaceAll(std::string s, std::string_view from, std::string_view to)
{
    return core::StringReplaceAll(s, from, to);
}

// Drops CR and LF without a substitute, so "a\r\nb" becomes "ab"; the operator's comment gets
// blanks instead.
std::string removeLineBreaks(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

// Words of one line: cut at blanks, empty words (double blanks) kept out.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::string w;
    for (char c : line)
    {
        if (c == ' ')
        {
            if (!w.empty())
                words.push_back(std::move(w));
            // The move leaves the string's content unspecified, so it must be cleared before the
            // next word is collected.
            w.clear();
        }
        else
            w += c;
    }
    if (!w.empty())
        words.push_back(std::move(w));
    return words;
}

const char* const kSendTitle = "Przesyłanie informacji o błędzie";

}  // namespace

std::string errorXMLText(const xmlLib::XMLElement* element, int lineBreakMode)
{
    if (!element)
        return {};
    LineBreakMode mode(lineBreakMode);
    return element->ToXML();
}

std::vector<std::string> errorXMLLines(const xmlLib::XMLElement* element)
{
    std::vector<std::string> lines;
    if (!element)
        return lines;
    // Without this a CR LF inside the element's text would leave an LF at the start of the next
    // line.
    const std::string text = replaceAll(errorXMLText(element, 1), "\r\n", "\r");
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t cr = text.find('\r', start);
        if (cr == std::string::npos)
        {
            // The rest after the last CR counts only when it is not empty: "a\r\rb\r" gives "a",
            // "" and "b".
            if (start < text.size())
                lines.push_back(xmlLib::unescapeXML(text.substr(start)));
            break;
        }
        // Unescaping follows the cutting, so a CR that comes out of a character reference cannot
        // split the line.
        lines.push_back(xmlLib::unescapeXML(text.substr(start, cr - start)));
        start = cr + 1;
    }
    return lines;
}

// ---------------------------------------------------------------------------------------

bool printErrorDescription(const VKException::Info& record)
{
    CursorMan cursor(ui::crHourGlass);
    try
    {
        // The texts are gathered before PrintPage is called, so a failure here returns false with
        // no page begun.
        const DialogContext& ctx = DialogContext::current();
        const std::string fax = FormatkiSettings::makerFax();
        const std::string owner = ctx.ownerText();
        const std::vector<std::string> lines = errorXMLLines(record.getXML());
        return ui::PrintPage("Opis błędu", [&](ui::Canvas& canvas, const ui::PageInfo& page) {
            const int left = 200;
            int y = 300;
            // Heights in printer pixels, as the font's size gives them at the page's resolution.
            auto fontHeight = [&](int points) { return points * page.dpi / 72; };

            canvas.Font.Name = "Arial";
            canvas.Font.Size = 12;
            canvas.Font.Bold = true;
            // At 600 dpi 12 points give 12 * 600 / 72 = 100 pixels and a step of 120; the 10-point
            // body below gets 83 + 10 = 93.
            int step = fontHeight(12) + 20;
            canvas.TextOut(left, y, "OPIS BŁĘDU - PROSIMY PRZESŁAĆ FAXEM POD NUMER " + fax);
            y += step;
            canvas.TextOut(left, y, "Właściciel: " + owner);
            y += step;

            canvas.Font.Size = 10;
            canvas.Font.Bold = false;
            step = fontHeight(10) + 10;
            // Measured after the switch to 10 points, because the widths summed below must belong
            // to the font that prints the words.
            const int blank = canvas.TextWidth(" ");
            auto emit = [&](const std::string& text) {
                // Lines below the end of the page are not printed: all goes onto one page.
                if (y + step <= page.height)
                    canvas.TextOut(left, y, text);
                y += step;
            };
            for (const std::string& line : lines)
            {
                std::string current;
                int width = 0;
                for (const std::string& word : wordsOf(line))
                {
                    const int ww = canvas.TextWidth(word);
                    // The 250 covers the left offset of 200 and 50 more. On a page 2400 wide, a
                    // line already 2000 wide takes a word of 149 but not one of 150. The test on
                    // current keeps an overlong first word from emitting an empty line before it.
                    if (!current.empty() && width + ww + 250 >= page.width)
                    {
                        emit(current);
                        current.clear();
                        width = 0;
                    }
                    // A word wider than the page goes onto a line of its own and is clipped.
                    current += word + " ";
                    width += ww + blank;
                }
                // Prints what is left of the line; a line without words prints nothing and takes
                // no space.
                if (!current.empty())
                    emit(current);
            }
        });
    }
    catch (...)
    {
        return false;
    }
}

// ---------------------------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> errorReportValues(const VKException::Info& record,
                                                                   const std::string& comment)
{
    const DialogContext& ctx = DialogContext::current();
    std::vector<std::pair<std::string, std::string>> values;
    values.emplace_back("appid", std::to_string(ctx.systemID().getID()));
    values.emplace_back("appver", ctx.programVersion());
    values.emplace_back("dbver", ctx.databaseVersion());
    values.emplace_back("klient", ctx.ownerText());

    // The service reads the five character references with ';' in place of '&'.
    std::string blad = removeLineBreaks(errorXMLText(record.getXML(), 2));
    // ref + 1 skips the '&', so "a&lt;b" goes out as "a;lt;b".
    for (const char* ref : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
        blad = replaceAll(blad, ref, std::string(";") + (ref + 1));
    values.emplace_back("blad", blad);

    // Line breaks of the comment (CR LF, CR or LF) become blanks.
    std::string info = replaceAll(comment, "\r\n", "\r");
    // CR LF was reduced to CR first, so a pair gives one blank and not two: "a\r\nb\nc" becomes "a
    // b c".
    for (char& c : info)
        if (c == '\r' || c == '\n')
            c = ' ';
    info = core::Trim(info);
    if (!info.empty())
        values.emplace_back("info", info);
    return values;
}

std::string errorReportUrl(const VKException::Info& record, const std::string& comment)
{
    const std::string page = FormatkiSettings::errorReportPage();
    if (page.empty())
        throw core::Exception("Nie został podany adres usługi przyjmującej informacje o błędach");
    net::QueryString query;
    // The conversion comes before the encoding, so "ą" goes out as the single byte B9 and not as
    // the UTF-8 pair C4 85.
    for (const auto& [key, value] : errorReportValues(record, comment))
        query.add(key, core::toCp1250(value));
    return query.appendTo(page);
}

bool sendErrorReport(const VKException::Info& record, const std::string& comment, bool showResult)
{
    bool sent = false;
    std::string text;
    {
        // The inner block ends the hourglass cursor before a message box waits for the operator.
        CursorMan cursor(ui::crHourGlass);
        try
        {
            const std::string url = errorReportUrl(record, comment);
            net::HttpClient client;
            const std::string reply = client.get(url).body;
            // The whole reply body decides: any text other than OK or NO, such as an error page,
            // counts as not sent.
            if (core::SameText(reply, "OK"))
            {
                sent = true;
                text = "Informacja o błędzie została przesłana i zapisana";
            }
            else if (core::SameText(reply, "NO"))
                text = "Błąd podczas próby zapisania przesłanego błędu";
            else
                text = "Nie udało się przesłać informacji o błędzie";
        }
        catch (const core::Exception& e)
        {
            // A missing service address also ends here, as errorReportUrl raises core::Exception;
            // exceptions of other types leave the function.
            text = std::string("Błąd podczas próby przesłania informacji o błędzie\n") + e.what();
        }
    }
    if (showResult)
    {
        if (sent)
            showInfo(text, kSendTitle, 0);
        else
            showWarning(text, kSendTitle, 0);
    }
    return sent;
}

}  // namespace mng
