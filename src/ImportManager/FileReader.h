#pragma once
// Line reader of the statement files (a 4096-byte buffer, one line at a time) and the line
// counter that gives the progress total.
#include <cstdio>
#include <string>

namespace vxl {

class FileReader {
public:
    // Mode 0: a line ends at LF and one CR before it is dropped; mode 1: a line ends at CR.
    // A form feed ends a line in both modes.
    explicit FileReader(int mode = 0);
    FileReader(const std::string& path, int mode);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Opens and reads the first line; false when the file cannot be opened or is empty.
    bool open(const std::string& path, int mode);
    bool isOpen() const { return file_ != nullptr; }
    bool first();
    bool next();
    const std::string& line() const { return line_; }
    std::size_t lineLength() const { return line_.size(); }

private:
    bool readLine();
    bool fill();
    void close();

    std::string path_;
    int mode_ = 0;
    std::FILE* file_ = nullptr;
    char buffer_[4096];
    std::size_t count_ = 0;
    std::size_t pos_ = 0;
    bool done_ = false;
    bool anyBytes_ = false;
    std::string line_;
};

class FCounter {
public:
    // Lines split at CR, LF or CR LF; an empty line after the final line end is not
    // counted. Raises the file-open error when the file cannot be read.
    int count(const std::string& path);
};

}  // namespace vxl
