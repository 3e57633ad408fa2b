#pragma once
// A person's bank account: 24-digit number (RB_NUMER) and two check digits (RB_LK) in
// front of it in the NRB layout. Normalises typed text, tells why a text is not an
// account number and formats it for display.
#include <string>

namespace data {
class DataSet;
}

namespace nms {

class RachunekBankowy {
public:
    RachunekBankowy() = default;
    explicit RachunekBankowy(const std::string& text);
    RachunekBankowy(data::DataSet& dataSet, const std::string& numberField, const std::string& checkField);

    // Outer blanks and control characters removed, then every " " and "-".
    static std::string normalize(const std::string& text);
    static bool isAllDigits(const std::string& text);
    // 0 valid, 1 a non-digit, 2 neither 24 nor 26 digits. With requireCheck (the transfer
    // tool's later build): 26 digits are required unless 24 are allowed, and the check
    // digits are verified (ISO 13616, mod 97-10, country PL): 3 when they differ.
    static int check(const std::string& text);
    static int check(const std::string& text, bool require26, bool verifyCheckDigits);
    // The two check digits of a 24-digit number (ISO 7064 mod 97-10 for PL).
    static std::string checkDigits(const std::string& number24);
    static std::string errorText(int code);

    bool set(const std::string& text);
    bool setWithCheck(const std::string& numberText, const std::string& checkText);
    bool load(data::DataSet& dataSet, const std::string& numberField, const std::string& checkField);
    void save(data::DataSet& dataSet, const std::string& numberField, const std::string& checkField) const;
    void clear() { lk_.clear(); numer_.clear(); }

    bool isDefined() const { return !numer_.empty(); }
    const std::string& getNumber() const { return numer_; }
    const std::string& getCheck() const { return lk_; }
    std::string getBankNumber() const { return numer_.substr(0, 8); }
    std::string toText(const std::string& separator, bool withCheck) const;

private:
    std::string lk_;
    std::string numer_;
};

}  // namespace nms
