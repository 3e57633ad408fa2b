/*
 * Turns an HTML report into an .xls or .ods file by running LibreOffice as a child process.
 * convertToSpreadsheet hands the job to whichever converter current() returns; the default one
 * finds the program, lets it write into a temporary folder, copies the result to the target and
 * removes the folder. Failures of the run are gathered as text and raised only after that cleanup.
 * The override is a plain global without locking, so overrides and conversions belong on one
 * thread.
 */
#include "sqr/forms/SpreadsheetConverter.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "core/Convert.h"
#include "core/Process.h"
#include "manager/config/VKException.h"
#include "utils/kyutils/TMyIni.h"

namespace sqr {

namespace {

SpreadsheetConverter* overridden = nullptr;

[[noreturn]] void fail(const std::string& text)
{
    throw mng::VKEDefault(text, "", "sqr\\SpreadsheetConverter", "LibreOfficeConverter::convert", __LINE__);
}

}  // namespace

SpreadsheetConverter& SpreadsheetConverter::current()
{
    static LibreOfficeConverter libreOffice;
    return overridden ? *overridden : libreOffice;
}

// Overrides nest like a stack: each keeps the one it replaced and its destructor restores it, so
// they must end in reverse order, and c must outlive the override.
SpreadsheetConverterOverride::SpreadsheetConverterOverride(SpreadsheetConverter& c) : previous_(overridden)
{
    overridden = &c;
}
SpreadsheetConverterOverride::~SpreadsheetConverterOverride() { overridden = previous_; }

int LibreOfficeConverter::timeLimitSeconds()
{
    const int s = kyutils::TMyIni().readInteger("SQR", "CzasKonwersji", 120);
    return s < 1 ? 120 : s;
}

std::string LibreOfficeConverter::findProgram()
{
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/usr/local/bin";
    // For "/a:/b" start goes 0, 3, 6, and 6 > 5 ends the search. Empty PATH parts are skipped by
    // end > start.
    for (std::size_t start = 0; start <= dirs.size();)
    {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        for (const char* name : {"soffice", "libreoffice"})
        {
            const std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (end > start && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

void LibreOfficeConverter::convert(const std::string& html, const std::string& target, SpreadsheetKind kind)
{
    namespace fs = std::filesystem;
    const std::string program = findProgram();
    if (program.empty())
        fail("Nie można utworzyć arkusza: nie znaleziono programu LibreOffice (soffice).\nRaport: " + html);
    std::error_code ec;
    // A private profile and output folder: a running office of the operator takes no part,
    // and the office's own name for the result (the page's stem) is moved to the target.
    std::string templ = (fs::temp_directory_path() / "vksqrXXXXXX").string();
    // mkdtemp replaces the six X in templ itself, so the name is usable only after this call.
    if (!::mkdtemp(templ.data()))
        fail("Nie można utworzyć folderu roboczego konwersji do arkusza.\nRaport: " + html);
    const fs::path work = templ;
    fs::create_directories(work / "out", ec);
    // The part before the colon is the extension of the office's result and must agree with the
    // one used for made below.
    const std::string filter = kind == SpreadsheetKind::Excel ? "xls:MS Excel 97" : "ods:calc8";
    const int limit = timeLimitSeconds();
    // The real office: this converter is itself what tests replace.
    const core::ProcessResult r = core::ProcessRunner::system().run(
        program,
        {"--headless", "--norestore", "-env:UserInstallation=file://" + (work / "profile").string(),
         "--infilter=HTML (StarCalc)", "--convert-to", filter, "--outdir", (work / "out").string(), html},
        "", limit * 1000);
    // For /tmp/r1.html and Excel this is out/r1.xls.
    const fs::path made = work / "out" / (fs::path(html).stem().string() + (kind == SpreadsheetKind::Excel ? ".xls" : ".ods"));
    std::string error;
    // Tested in this order because an exit code means something only for a process that started
    // and ended by itself.
    if (!r.started)
        error = "Nie można uruchomić programu LibreOffice (" + program + ").";
    else if (r.timedOut)
        error = "Konwersja do arkusza przekroczyła limit czasu (" + core::IntToStr(limit) + " s).";
    else if (r.exitCode != 0)
        error = "Konwersja do arkusza nie powiodła się (kod " + core::IntToStr(r.exitCode) + ").";
    else if (!fs::is_regular_file(made, ec))
        error = "Konwersja do arkusza nie utworzyła pliku.";
    else
    {
        fs::remove(target, ec);
        fs::copy_file(made, target, fs::copy_options::overwrite_existing, ec);
        // copy_file sets ec anew, so only the copy decides; the result of remove is dropped.
        if (ec)
            error = "Nie można zapisać pliku " + target + ": " + ec.message();
    }
    fs::remove_all(work, ec);
    if (!error.empty())
        fail(error + "\nRaport: " + html);
    if (!fs::is_regular_file(target, ec))
        fail("Konwersja do arkusza nie utworzyła pliku " + target + ".");
}

void convertToSpreadsheet(const std::string& html, const std::string& target, SpreadsheetKind kind)
{
    SpreadsheetConverter::current().convert(html, target, kind);
}

}  // namespace sqr
