// The text print routine: one text-printer job with the settings of a PrinterSetup.
#include <cerrno>

#include "core/Files.h"
#include "core/IniFile.h"
#include "core/StringList.h"
#include "core/Text.h"
#include "manager/formatki/TMessageDlg.h"
#include "printing/PrinterSetup.h"
#include "printing/text/DokText.h"
#include "printing/text/VkorLptPrinter.h"

namespace prn {

namespace {

void sendTag(vkor_lpt_printer& p, const std::string& tag) { p.write(bytes_array(tag)); }

constexpr const char* kGdzieUstawic =
    "Port lub plik wydruku drukarki tekstowej wybiera się w „Konfiguracja” > „Ustawienia drukarki tekstowej”.";

void report(const std::string& caption, int code, const std::string& hint = {})
{
    mng::showMessageDlg(core::SysErrorMessage(code) + "\nNumer błędu: " + std::to_string(code) + hint, caption, 'C', 0);
}

// A port or print file that would not open, with where the text printer is set.
void reportOpen(const std::string& caption, int code, int port, const std::string& device)
{
    if (port > 0 && code == ENOENT)
    {
        mng::showMessageDlg("W systemie nie ma urządzenia " + device + " portu LPT" + std::to_string(port) + ".\n" +
                                kGdzieUstawic,
                            caption, 'C', 0);
        return;
    }
    report(caption, code, std::string("\n") + kGdzieUstawic);
}

}  // namespace

std::string PrinterSetup::charsPerInchTag() const
{
    switch (charsPerInch_)
    {
    case 1: return "<CP10>";
    case 3: return "<CP15>";
    case 4: return "<COND>";
    default: return "<CP12>";
    }
}

std::string PrinterSetup::linesPerInchTag() const { return linesPerInch_ == 56 ? "<LP8>" : "<LP6>"; }

std::string PrinterSetup::lptDevicePath(int port) const
{
    std::string path;
    try
    {
        path = core::Trim(core::IniFile(resolvedFile()).readString(section_, "LptDevice" + std::to_string(port), ""));
    }
    catch (...)
    {
        path.clear();
    }
    return path.empty() ? lpt_kernel::defaultDevicePath(port) : path;
}

bool PrinterSetup::printLines(const core::StringList& lines) const
{
    vkor_lpt_printer printer(port_, prnDefsFile_, lptPrnName_);
    printer.setInputCodePage(inputCodePage_);
    printer.setOutputCodePage(outputCodePage_);
    if (port_ == 0 && !outputFile_.empty())
        printer.setFileName(outputFile_);
    if (port_ > 0)
        printer.setDevicePath(lptDevicePath(port_));
    const std::string where = port_ == 0 ? printer.fileName() : std::to_string(port_);

    if (!printer.open())
    {
        reportOpen(port_ == 0 ? "Błąd podczas otwierania pliku " + where : "Błąd otwarcia portu o numerze: " + where,
                   printer.lastError(), port_, port_ > 0 ? lptDevicePath(port_) : std::string());
        return false;
    }
    if (port_ != 0)
    {
        if (core::UpperCase(printer.selectedPrinterName()).find("LANDSCA") != std::string::npos)
            sendTag(printer, portrait_ ? "<NLQ2>" : "<NLQ1>");
        sendTag(printer, charsPerInchTag());
        sendTag(printer, linesPerInchTag());
    }
    // Lines end in CR LF; a line's own line feeds go out as they are.
    std::string bytes;
    bytes.reserve(std::size_t(lines.count()) * 82);
    for (const std::string& line : lines)
    {
        bytes += dok::toBytes(line);
        bytes += "\r\n";
    }
    bytes_array out;
    out.appendRaw(bytes.data(), int(bytes.size()));
    printer.write(out);
    printer.flush();
    printer.close(true);
    if (printer.writeFailed())
    {
        report(port_ == 0 ? "Błąd podczas zapisywania pliku " + where : "Błąd zapisu do portu o numerze: " + where,
               printer.writeError());
        return false;
    }
    return true;
}

}  // namespace prn
