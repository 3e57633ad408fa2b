#pragma once
// Raw bytes to a printer port or, for port 0, appended to the print file; collected in a
// buffer of 4096 bytes and written in blocks. A print file is created for its owner only
// (0600) and a symbolic link in its place is refused. Port n (1 and up) is a device path ("/dev/lp0"
// for port 1 unless set otherwise); port -1 writes nothing. The device or file is opened
// write-only, never as a controlling terminal, without waiting, and held under an exclusive
// lock, so a second job cannot open it while a job holds it.
#include <string>

class lpt_kernel {
public:
    static constexpr int bufferSize = 4096;

    explicit lpt_kernel(int port);
    virtual ~lpt_kernel();
    lpt_kernel(const lpt_kernel&) = delete;
    lpt_kernel& operator=(const lpt_kernel&) = delete;

    bool isOpen() const { return handle_ >= 0; }
    int port() const { return port_; }
    void setFileName(const std::string& name) { fileName_ = name; }
    const std::string& fileName() const { return fileName_; }
    // The device of a printer port; empty keeps the default.
    void setDevicePath(const std::string& path) { devicePath_ = path; }
    std::string devicePath() const;
    static std::string defaultDevicePath(int port);

    bool open();
    void close(bool force);
    void write(const void* bytes, int count);
    void flush();

    // errno of the last failed opening, for the caller's report.
    int lastError() const { return lastError_; }
    // A block that could not be written: the rest of the job is dropped, and the cause
    // stays here for the report (errno, 0 while nothing failed).
    bool writeFailed() const { return failError_ != 0; }
    int writeError() const { return failError_; }
    // How long a device that takes no bytes is waited for before the job fails.
    void setStallTimeout(int ms) { stallMs_ = ms; }

private:
    bool writeAll(const unsigned char* p, int n);
    int port_;
    std::string fileName_ = "_PRNFILE.LPT";
    std::string devicePath_;
    int handle_ = -1;
    int openCount_ = 0;
    unsigned char* buffer_;
    int used_ = 0;
    int lastError_ = 0;
    int failError_ = 0;
    int stallMs_ = 60000;
};
