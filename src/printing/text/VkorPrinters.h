#pragma once
// Printer-definition files (".dru"): one fixed-size record per printer model, its name and 19
// control sequences. New-format files start with 07 07 07 and hold 1024-byte records from
// offset 3; any other file holds 128-byte records from offset 0. Only read, never written.
#include "utils/bytes_array.h"

#include <array>
#include <string>
#include <vector>

namespace core {
class StringList;
}

// The 19 control sequences of one printer model, by position in its record.
class prn_sequence {
public:
    static constexpr int count = 19;
    bytes_array get(int i) const;
    void set(int i, const unsigned char* bytes, int n);

private:
    std::array<bytes_array, count> seq_;
};

class vkor_printers {
public:
    struct _prn_defs {
        int position = 0;
        std::string name;  // Windows-1250 bytes, blanks and control characters trimmed
    };

    vkor_printers();
    // Reads the index of the file; a file that cannot be opened leaves the list empty.
    explicit vkor_printers(const std::string& fileName);
    ~vkor_printers();
    vkor_printers(const vkor_printers&) = delete;
    vkor_printers& operator=(const vkor_printers&) = delete;

    bool open();
    void close();
    bool detectFormat();
    bool loadIndex();
    bool readRecord(int i);
    // First entry equal to the trimmed name, letters compared upper-cased; selecting the
    // selected printer again reads nothing.
    bool select(const std::string& name);

    bool isValidIndex(int i) const { return i >= 0 && i < int(index_.size()); }
    int count() const { return int(index_.size()); }
    int selected() const { return selected_; }
    bool isNewFormat() const { return newFormat_; }
    int positionAt(int i) const { return isValidIndex(i) ? index_[std::size_t(i)].position : -1; }
    // Names as text (UTF-8).
    std::string nameAt(int i) const;
    std::string selectedName() const { return nameAt(selected_); }
    const prn_sequence& sequences() const { return sequences_; }
    void listNames(core::StringList& out) const;
    std::vector<std::string> names() const;
    // How many records were read since construction.
    int recordReads() const { return reads_; }

private:
    int recordSize() const { return newFormat_ ? 1024 : 128; }
    std::vector<_prn_defs> index_;
    int selected_ = -1;
    prn_sequence sequences_;
    std::string fileName_;
    int handle_ = -1;
    bool newFormat_ = true;
    int reads_ = 0;
    unsigned char buffer_[1024] = {};
};
