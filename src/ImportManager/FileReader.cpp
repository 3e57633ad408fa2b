#include "FileReader.h"

#include <cstring>

#include "core/Files.h"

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

int FCounter::count(const std::string& path) {
    const std::string bytes = core::readFileBytes(path);
    int n = 0;
    std::size_t i = 0;
    const std::size_t size = bytes.size();
    while (i < size) {
        const char* p = bytes.data() + i;
        std::size_t rest = size - i;
        const void* lf = std::memchr(p, '\n', rest);
        const void* cr = std::memchr(p, '\r', rest);
        const char* e = nullptr;
        if (lf && cr) e = static_cast<const char*>(lf) < static_cast<const char*>(cr) ? static_cast<const char*>(lf) : static_cast<const char*>(cr);
        else e = static_cast<const char*>(lf ? lf : cr);
        ++n;
        if (!e) break;
        i = static_cast<std::size_t>(e - bytes.data()) + 1;
        if (*e == '\r' && i < size && bytes[i] == '\n') ++i;
    }
    return n;
}

}  // namespace vxl
