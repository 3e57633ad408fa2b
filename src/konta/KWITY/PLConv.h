#pragma once
// Text parameters of the cash-desk queue in the Marvex format: each text a fixed field of
// 250 characters in the code page the queue expects ("PAGE_CODE_WYS" of section "KOLEJKA"
// in the program INI file, numbered as core::PlConv numbers them; 2 by default).
#include <array>
#include <memory>
#include <string>

namespace core {
class PlConv;
}
namespace data {
class Param;
}

namespace kwity {

class PLConv {
public:
    static constexpr std::size_t kLength = 250;

    PLConv();
    ~PLConv();
    PLConv(const PLConv&) = delete;
    PLConv& operator=(const PLConv&) = delete;

    // The text (cut at 250 characters, padded with blanks) in the queue's code page as the
    // parameter's raw bytes; a parameter without a type becomes a string.
    void setParam(const std::string& text, data::Param& param);
    int targetPage() const;

private:
    std::unique_ptr<core::PlConv> conv_;
    std::array<char, kLength> buffer_{};
};

}  // namespace kwity
