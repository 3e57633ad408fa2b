/*
 * Turns scanner input that arrives as key presses into decoded bar codes. scannerFilter collects
 * the text between two "$" signs, decodeScan reads the system number in its first token, and the
 * factory registered for that system builds a decoder from the rest. The capture state is shared
 * by the whole program. Factories own their decoders, so a returned pointer must be used before
 * the same factory gets its next payload.
 */
#include "swm/BarCodes.h"

#include <charconv>

#include "core/Convert.h"
#include "core/Text.h"

namespace bcode {

namespace {

struct ScannerState {
    bool capturing = false;
    std::string buffer;
};

ScannerState& scanner() {
    static ScannerState s;
    return s;
}

// A trimmed token as a signed 32-bit decimal; false for anything else (also empty).
bool tokenNumber(const std::string& payload, int n, int& value) {
    const std::string t = core::Trim(token(payload, "-", n));
    int v = 0;
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, v);
    // Input such as "12a", or a number too large for int, is rejected, and value then stays
    // untouched.
    if (t.empty() || ec != std::errc() || p != end) return false;
    value = v;
    return true;
}

}  // namespace

// Tokens count from 1, and each character of separators splits by itself. Neighbouring separators
// give an empty token: in "8--5" token 2 is empty and token 3 is "5". Past the last token the
// result is empty.
std::string token(const std::string& text, const std::string& separators, int n) {
    int i = 1;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find_first_of(separators, start);
        if (i == n) return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) return {};
        start = end + 1;
        ++i;
    }
}

void TPodatki_CB::setPayload(const std::string& payload) {
    payload_ = payload;
    // Stays 4096 even when the payload begins with 22; the number actually read goes to
    // accountSystem_ in fill.
    ownSystem_ = mng::SysID(4096);
    int system = 0;
    readable_ = tokenNumber(payload, 1, system) && tokenNumber(payload, 2, accountId_);
    // The decoder is used again for later payloads, so an account left from an earlier one must be
    // cleared.
    if (!readable_) accountId_ = 0;
}

void TPodatki_CB::fill(KsgZob& target) const {
    target.setPayload(payload_);
    target.number2_ = -1;
    target.accountId_ = accountId_;
    int system = 0;
    target.accountSystem_ = tokenNumber(payload_, 1, system) ? mng::SysID(system) : mng::SysID();
}

// Account 15 gives "*$4096-15$*".
std::string TPodatki_CB::barCodeText() const {
    return "*$" + core::IntToStr(ownSystem_.getID()) + "-" + core::IntToStr(accountId_) + "$*";
}

KsgZob::KsgZob(const std::string& payload) : BarCodeDecoder(mng::SysID(8)) {
    payload_ = payload;
    int system = 0;
    // "8-12-345-AB-6" gives number2_ 12, accountId_ 345, text4_ AB and number5_ 6. Token 4 is free
    // text and does not affect readability.
    readable_ = tokenNumber(payload, 1, system) && tokenNumber(payload, 2, number2_) &&
                tokenNumber(payload, 3, accountId_) && tokenNumber(payload, 5, number5_);
    if (readable_) {
        accountSystem_ = mng::SysID(system);
        text4_ = core::Trim(token(payload, "-", 4));
    } else {
        // The chain stops at the first bad token, when earlier numbers may already be set, so all
        // three are reset.
        number2_ = accountId_ = number5_ = 0;
    }
}

void KsgZob::fill(KsgZob& target) const {
    target.setPayload(payload_);
    target.number2_ = number2_;
    target.accountId_ = accountId_;
    target.number5_ = number5_;
    target.text4_ = text4_;
    target.accountSystem_ = accountSystem_;
}

std::string KsgZob::barCodeText() const {
    return "*$" + core::IntToStr(ownSystem_.getID()) + "-" + core::IntToStr(number2_) + "-" +
           core::IntToStr(accountId_) + "-" + text4_ + "-" + core::IntToStr(number5_) + "$*";
}

BarCodeDecoder* TPodatki_CB_Factory::create(const std::string& payload) {
    if (!decoder_) decoder_ = std::make_unique<TPodatki_CB>();
    decoder_->setPayload(payload);
    // Unreadable tokens give no decoder rather than account 0.
    return decoder_->isReadable() ? decoder_.get() : nullptr;
}

BarCodeDecoder* KsgZobFactory::create(const std::string& payload) {
    // Replacing the decoder destroys the previous one, and pointers to it become invalid.
    decoder_ = std::make_unique<KsgZob>(payload);
    return decoder_->isReadable() ? decoder_.get() : nullptr;
}

BarCodeFactories& BarCodeFactories::instance() {
    static BarCodeFactories f;
    return f;
}

BarCodeFactories::BarCodeFactories() {
    add(mng::SysID(8), std::make_unique<KsgZobFactory>());
    add(mng::SysID(4096), std::make_unique<TPodatki_CB_Factory>());
    // Systems 4096 and 22 have separate factories, so a scan of one does not overwrite the decoder
    // of the other.
    add(mng::SysID(22), std::make_unique<TPodatki_CB_Factory>());
}

// An unregistered system throws BadCreation; decodeScan turns that into a null result.
BarCodeFactory* BarCodeFactories::factoryFor(mng::SysID system) const {
    auto it = factories_.find(system);
    if (it == factories_.end())
        throw BadCreation("Próba utworzenia akcji nieznanego rodzaju (nazwa: '" + system.getCode() + "')");
    return it->second.get();
}

void BarCodeFactories::add(mng::SysID system, std::unique_ptr<BarCodeFactory> factory) {
    factories_[system] = std::move(factory);
}

// A key set to 0 has been consumed. Of "*$8-1$*" the asterisks pass through unchanged, and the
// second "$" returns "8-1".
std::string scannerFilter(char32_t& key) {
    ScannerState& s = scanner();
    if (key == U'$') {
        key = 0;
        if (s.capturing) {
            s.capturing = false;
            std::string result;
            // The swap also empties the buffer for the next capture.
            result.swap(s.buffer);
            return result;
        }
        s.capturing = true;
        return {};
    }
    if (s.capturing) {
        core::utf8Append(s.buffer, key);
        key = 0;
    }
    return {};
}

bool isCapturing() { return scanner().capturing; }

BarCodeDecoder* decodeScan(const std::string& payload) {
    // No exception leaves this function, so a bad scan looks the same to the caller as an
    // unreadable one.
    try {
        int system = 0;
        if (!tokenNumber(payload, 1, system) || system <= 0) return nullptr;
        return BarCodeFactories::instance().factoryFor(mng::SysID(system))->create(payload);
    } catch (...) {
        return nullptr;
    }
}

BarCodeDecoder* decodeKey(char32_t& key) {
    const std::string payload = scannerFilter(key);
    // Empty means that the capture is not finished, that the key was ordinary, or that nothing
    // stood between the two signs.
    return payload.empty() ? nullptr : decodeScan(payload);
}

}  // namespace bcode
