#include "printing/WordProcessor.h"

#include "core/Files.h"
#include "core/Process.h"
#include "ui/PrintPage.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace prn {

namespace {

WordProcessor* overridden = nullptr;

std::string findProgram()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/usr/local/bin";
    for (std::size_t start = 0; start <= dirs.size();)
    {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        for (const char* name : {"soffice", "libreoffice"})
        {
            const std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

WordProcessor& WordProcessor::current()
{
    static LibreOfficeProcessor libreOffice;
    return overridden ? *overridden : libreOffice;
}

WordProcessorOverride::WordProcessorOverride(WordProcessor& p) : previous_(overridden) { overridden = &p; }
WordProcessorOverride::~WordProcessorOverride() { overridden = previous_; }

bool LibreOfficeProcessor::connect()
{
    if (program_.empty())
        program_ = findProgram();
    return !program_.empty();
}

bool LibreOfficeProcessor::print(const std::string& path)
{
    const std::string pdf = ui::PrintToFile();
    if (pdf.empty())
        return core::RunAndWait(program_, {"--headless", "--norestore", "-p", path}, 120000).exitCode == 0;
    // A private profile, so that a running office of the operator does not take the job.
    namespace fs = std::filesystem;
    const fs::path work = fs::temp_directory_path() / ("vkdoc" + std::to_string(::getpid()));
    fs::create_directories(work);
    const core::ProcessResult r = core::RunAndWait(
        program_, {"--headless", "--norestore", "-env:UserInstallation=file://" + (work / "profile").string(),
                   "--convert-to", "pdf", "--outdir", work.string(), path},
        120000);
    const fs::path made = work / (fs::path(path).stem().string() + ".pdf");
    std::error_code ec;
    bool ok = r.exitCode == 0 && fs::exists(made, ec);
    if (ok)
    {
        fs::copy_file(made, pdf, fs::copy_options::overwrite_existing, ec);
        ok = !ec;
    }
    fs::remove_all(work, ec);
    return ok;
}

bool LibreOfficeProcessor::preview(const std::string& path)
{
    return core::StartProcess(program_, {"--norestore", "--view", path});
}

bool LibreOfficeProcessor::edit(const std::string& path)
{
    if (path.empty())
        return core::StartProcess(program_, {"--norestore", "--writer"});
    return core::StartProcess(program_, {"--norestore", "--writer", path});
}

}  // namespace prn
