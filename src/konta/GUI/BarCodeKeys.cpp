/*
 * Turns typed characters into barcode decoders, one key at a time. The free functions forward to a
 * single process-wide filter; the plain one collects the characters between two '$' signs, splits
 * them and hands out a decoder holding two numbers. The scan's state lives in the filter, so its
 * callers share one scan.
 */
#include "konta/GUI/BarCodeKeys.h"

#include <charconv>
#include <vector>

namespace bcode {

namespace {

class PlainDecoder : public BarCodeDecoder {
public:
    PlainDecoder(int system, int account) : system_(system), account_(account) {}
    int systemId() const override { return system_; }
    void fill(KsgZob& record) const override
    {
        record.idSystemu = system_;
        record.idKontaW = account_;
    }

private:
    int system_;
    int account_;
};

// Succeeds only if the token is a number to its last character: "12a", an empty token and a value
// too big for int fail.
bool tokenNumber(const std::string& token, int& value)
{
    const char* end = token.data() + token.size();
    auto [p, ec] = std::from_chars(token.data(), end, value);
    return ec == std::errc() && p == end && !token.empty();
}

class PlainFilter : public KeyFilter {
public:
    std::unique_ptr<BarCodeDecoder> decodeKey(char32_t key) override
    {
        if (key != U'$') {
            if (capturing_)
                scan_ += key < 0x80 ? static_cast<char>(key) : '?';
            return nullptr;
        }
        // The closing '$' ends the capture before the text is parsed, so an undecodable scan
        // leaves the filter ready for the next.
        capturing_ = !capturing_;
        if (capturing_) {
            scan_.clear();
            return nullptr;
        }
        std::vector<std::string> tokens(1);
        for (char c : scan_) {
            if (c == '-')
                tokens.emplace_back();
            else
                tokens.back() += c;
        }
        int system = 0;
        int account = 0;
        // The second token must exist but is not read: "3-x-17" gives system 3 and account 17,
        // while "3-17" gives no decoder.
        if (tokens.size() < 3 || !tokenNumber(tokens[0], system) || !tokenNumber(tokens[2], account))
            return nullptr;
        return std::make_unique<PlainDecoder>(system, account);
    }
    bool isCapturing() const override { return capturing_; }

private:
    bool capturing_ = false;
    std::string scan_;
};

std::unique_ptr<KeyFilter>& filterInForce()
{
    static std::unique_ptr<KeyFilter> filter = std::make_unique<PlainFilter>();
    return filter;
}

}  // namespace

std::unique_ptr<BarCodeDecoder> decodeKey(char32_t key)
{
    try {
        return filterInForce()->decodeKey(key);
    } catch (...) {
        return nullptr;
    }
}

bool isCapturing() { return filterInForce()->isCapturing(); }

void setKeyFilter(std::unique_ptr<KeyFilter> filter)
{
    // Replacing the filter also drops a scan the old one had half read.
    filterInForce() = filter ? std::move(filter) : std::make_unique<PlainFilter>();
}

}  // namespace bcode
