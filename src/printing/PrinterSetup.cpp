/*
 * Holds the text printer's settings in memory and moves them to and from an INI file, pulling
 * ports, pitches and code pages outside their ranges back to defaults. Construction fixes the file
 * path, sets a first temporary folder and loads at once. Apart from TempDir, each key is read with
 * the field's current value as its default, so a missing key leaves the setting as it was.
 * Exceptions while loading or saving go to the Manager instead of the caller.
 */
#include "printing/PrinterSetup.h"

#include "core/Exception.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "core/PlConv.h"
#include "manager/Manager.h"

namespace prn {

PrinterSetup::PrinterSetup() : PrinterSetup(core::IncludeTrailingPathDelimiter(core::programFolder()) + "PrinterVK.INI")
{
}

PrinterSetup::PrinterSetup(const std::string& settingsFile) : file_(settingsFile)
{
    // Set before load, so that a folder is known even if opening the file throws. For
    // /opt/app/PrinterVK.INI it is /opt/app; a completed read without a TempDir key gives
    // /opt/app/PrinterTemp instead.
    tempDir_ = folder();
    load();
}

std::string PrinterSetup::folder() const { return core::ExcludeTrailingPathDelimiter(core::ExtractFilePath(file_)); }

std::string PrinterSetup::resolvedFile() const { return core::SettingsFile(core::ExtractFilePath(file_), core::ExtractFileName(file_)); }

int PrinterSetup::normalizePort(int port) { return port >= -1 && port <= 4 && port != 1 ? port : 1; }

int PrinterSetup::normalizeCharsPerInch(int cpi) { return cpi >= 0 && cpi <= 4 ? cpi : 2; }

int PrinterSetup::normalizeCodePage(int page) { return page == 0 || (page >= 2 && page <= 6) ? page : 1; }

int PrinterSetup::linesPerInchOf(char c) { return c == '0' ? 48 : c == '8' ? 56 : 54; }

std::string PrinterSetup::linesPerInchChar(int lpi) { return lpi == 48 ? "0" : lpi == 56 ? "8" : "6"; }

void PrinterSetup::load()
{
    try
    {
        const core::IniFile ini(resolvedFile());
        tempDir_ = ini.readString(section_, "TempDir", folder() + "/PrinterTemp");
        portrait_ = ini.readBool(section_, "Portrait", portrait_);
        port_ = normalizePort(ini.readInteger(section_, "LptPortNo", port_));
        outputFile_ = ini.readString(section_, "OutputFile", outputFile_);
        prnDefsFile_ = ini.readString(section_, "PrnDefsFile", prnDefsFile_);
        lptPrnName_ = ini.readString(section_, "LptPrnName", lptPrnName_);
        const std::string lpi = ini.readString(section_, "LinesPerInch", linesPerInchChar(linesPerInch_));
        // Guards lpi[0] below. The exception is caught in this same method: settings read above
        // keep their new values, while those below keep their old ones.
        if (lpi.empty())
            throw core::Exception("Pusta wartość klucza LinesPerInch w pliku " + file_);
        linesPerInch_ = linesPerInchOf(lpi[0]);
        charsPerInch_ = normalizeCharsPerInch(ini.readInteger(section_, "CharsPerInch", charsPerInch_));
        outputCodePage_ = core::PlConv::codePageOf(
            ini.readString(section_, "OutputCodePg", core::PlConv::codePageName(outputCodePage_)));
        wordWrap_ = ini.readBool(section_, "WordWrap", wordWrap_);
    }
    catch (...)
    {
        mng::Manager::getInstance().handleException(true);
    }
}

void PrinterSetup::save()
{
    if (core::ExtractFileName(file_) != "PrinterVK.INI")
        return;
    try
    {
        core::IniFile ini(resolvedFile());
        ini.writeString(section_, "TempDir", tempDir_);
        ini.writeBool(section_, "Portrait", portrait_);
        // The setters accept any number, so the range is enforced again on writing: a port set to
        // 9 is stored as 1, while the field still holds 9.
        ini.writeInteger(section_, "LptPortNo", normalizePort(port_));
        ini.writeString(section_, "OutputFile", outputFile_);
        ini.writeString(section_, "PrnDefsFile", prnDefsFile_);
        ini.writeString(section_, "LptPrnName", lptPrnName_);
        ini.writeString(section_, "LinesPerInch", linesPerInchChar(linesPerInch_));
        ini.writeInteger(section_, "CharsPerInch", normalizeCharsPerInch(charsPerInch_));
        ini.writeString(section_, "OutputCodePg", core::PlConv::codePageName(normalizeCodePage(outputCodePage_)));
        ini.writeBool(section_, "WordWrap", wordWrap_);
    }
    catch (...)
    {
        mng::Manager::getInstance().handleException(true);
    }
}

void PrinterSetup::assign(const PrinterSetup& o)
{
    file_ = o.file_;
    section_ = o.section_;
    wordWrap_ = o.wordWrap_;
    portrait_ = o.portrait_;
    port_ = o.port_;
    outputFile_ = o.outputFile_;
    prnDefsFile_ = o.prnDefsFile_;
    lptPrnName_ = o.lptPrnName_;
    linesPerInch_ = o.linesPerInch_;
    charsPerInch_ = o.charsPerInch_;
    outputCodePage_ = o.outputCodePage_;
    inputCodePage_ = o.inputCodePage_;
    // folder() works from file_, so this has to follow the copying of file_.
    tempDir_ = folder();
}

PrinterSetup& globalPrinterSetup()
{
    static PrinterSetup setup;
    return setup;
}

}  // namespace prn
