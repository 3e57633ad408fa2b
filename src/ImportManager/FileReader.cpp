#include "FileReader.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/Exception.h"

namespace vxl {

FileReader::FileReader(int mode) : mode_(mode) {}

FileReader::FileReader(const std::string& path, int mode) { open(path, mode); }

FileReader::~FileReader() { close(); }

void FileReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    count_ = pos_ = 0;
    done_ = anyBytes_ = false;
    line_.clear();
}

bool FileReader::open(const std::string& path, int mode) {
    close();
    path_ = path;
    mode_ = mode;
    file_ = std::fopen(path.c_str(), "rb");
    return first();
}

bool FileReader::first() {
    line_.clear();
    if (!file_) return false;
    std::rewind(file_);
    count_ = pos_ = 0;
    done_ = anyBytes_ = false;
    return readLine();
}

bool FileReader::next() {
    line_.clear();
    if (!file_) return false;
    return readLine();
}

bool FileReader::fill() {
    count_ = std::fread(buffer_, 1, sizeof buffer_, file_);
    pos_ = 0;
    return count_ > 0;
}

// A line may cross any number of buffer refills; it is delivered whole. A file that ends
// with a line end yields one more, empty, line.
bool FileReader::readLine() {
    line_.clear();
    if (done_) return false;
    const char endChar = mode_ == 1 ? '\r' : '\n';
    while (true) {
        if (pos_ >= count_ && !fill()) {
            done_ = true;
            if (!anyBytes_) return false;
            break;
        }
        anyBytes_ = true;
        const char* start = buffer_ + pos_;
        const std::size_t avail = count_ - pos_;
        std::size_t n = 0;
        while (n < avail && start[n] != endChar && start[n] != '\f') ++n;
        line_.append(start, n);
        pos_ += n;
        if (n < avail) {
            ++pos_;
            break;
        }
    }
    if (mode_ == 0 && !line_.empty() && line_.back() == '\r') line_.pop_back();
    return true;
}

// Streams the file: a statement of tens of megabytes is not held twice in memory.
int FCounter::count(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw core::EInOutError("Nie można otworzyć pliku '" + path + "'", errno);
    int n = 0;
    bool open = false;      // a line has begun and not ended
    bool afterCr = false;   // the last byte was CR: an LF right after it ends nothing more
    std::vector<char> buf(1 << 16);
    std::size_t got;
    while ((got = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
        for (std::size_t i = 0; i < got; ++i) {
            const char c = buf[i];
            if (c == '\n') {
                if (!afterCr) ++n;
                open = false;
                afterCr = false;
            } else if (c == '\r') {
                ++n;
                open = false;
                afterCr = true;
            } else {
                open = true;
                afterCr = false;
            }
        }
    }
    std::fclose(f);
    return n + (open ? 1 : 0);
}

}  // namespace vxl
