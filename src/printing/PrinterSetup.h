#pragma once
// Settings of the text printer and the temporary folder of the print targets, kept in
// "PrinterVK.INI" beside the program (section "Main").
#include <string>

namespace core {
class StringList;
}

namespace prn {

class PrinterSetup {
public:
    // The program's "PrinterVK.INI"; the file is read at once.
    PrinterSetup();
    // Another settings file (its name decides whether save writes, as for the program's).
    explicit PrinterSetup(const std::string& settingsFile);

    void load();
    // Writes only when the file is named exactly "PrinterVK.INI" (an existing file of that
    // name in another letter case is the one read and written).
    void save();
    // Copies every setting but the temporary folder, which becomes the settings file's folder.
    void assign(const PrinterSetup& other);

    const std::string& getSettingsFile() const { return file_; }
    const std::string& getTempDir() const { return tempDir_; }
    void setTempDir(const std::string& v) { tempDir_ = v; }
    bool getWordWrap() const { return wordWrap_; }
    void setWordWrap(bool v) { wordWrap_ = v; }
    bool getPortrait() const { return portrait_; }
    void setPortrait(bool v) { portrait_ = v; }
    int getPort() const { return port_; }
    void setPort(int v) { port_ = v; }
    const std::string& getOutputFile() const { return outputFile_; }
    void setOutputFile(const std::string& v) { outputFile_ = v; }
    const std::string& getPrnDefsFile() const { return prnDefsFile_; }
    void setPrnDefsFile(const std::string& v) { prnDefsFile_ = v; }
    const std::string& getLptPrnName() const { return lptPrnName_; }
    void setLptPrnName(const std::string& v) { lptPrnName_ = v; }
    int getLinesPerInch() const { return linesPerInch_; }
    void setLinesPerInch(int v) { linesPerInch_ = v; }
    int getCharsPerInch() const { return charsPerInch_; }
    void setCharsPerInch(int v) { charsPerInch_ = v; }
    int getOutputCodePage() const { return outputCodePage_; }
    void setOutputCodePage(int v) { outputCodePage_ = v; }
    int getInputCodePage() const { return inputCodePage_; }

    // Tagged lines on the text printer with these settings. A port or print file that will
    // not open, or a block that cannot be written, is reported in a message box; false then.
    bool printLines(const core::StringList& lines) const;
    std::string charsPerInchTag() const;
    std::string linesPerInchTag() const;
    // The device of printer port n: "LptDevice<n>" of the settings file (never written by
    // the program), else /dev/lp0 for port 1 and so on.
    std::string lptDevicePath(int port) const;

    // -1, 0, 2, 3, 4 stay; anything else is 1 (LPT1).
    static int normalizePort(int port);
    // 0, 1, 3, 4 stay; anything else is 2.
    static int normalizeCharsPerInch(int cpi);
    // 0 and 2 to 6 stay; anything else is 1 ("PL_MAZ").
    static int normalizeCodePage(int page);
    // '0' -> 48, '8' -> 56, any other character -> 54.
    static int linesPerInchOf(char c);
    // 48 -> "0", 56 -> "8", anything else -> "6".
    static std::string linesPerInchChar(int lpi);

private:
    std::string folder() const;
    // The settings file as it exists in its folder (core::SettingsFile).
    std::string resolvedFile() const;
    std::string file_;
    std::string section_ = "Main";
    std::string tempDir_;
    bool wordWrap_ = true;
    bool portrait_ = true;
    int port_ = 1;
    std::string outputFile_;
    std::string prnDefsFile_ = ".\\dravik.dru";
    std::string lptPrnName_;
    int linesPerInch_ = 56;
    int charsPerInch_ = 2;
    int outputCodePage_ = 5;
    int inputCodePage_ = 5;
};

// The process-wide settings, read from the program's "PrinterVK.INI" on first use (the
// program calls it at start, before any window).
PrinterSetup& globalPrinterSetup();

}  // namespace prn
