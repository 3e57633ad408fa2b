#pragma once
// The register's checks of NIP, PESEL and REGON, the data-error and update-error
// catalogues (messages, and the NM_CST_* constraints the database names), and the birth
// date read out of a PESEL.
#include <string>
#include <vector>

#include "NOMARIS/ParamsNM.h"
#include "core/DateTime.h"

namespace data {
class Field;
}

namespace nms {

namespace Errors {

struct DatErrDescp {
    int code = 0;
    std::string message;
};

struct UpdErrDescp {
    int code = 0;
    std::string message;
    std::string constraint;
};

class DatErrContainer {
public:
    static const DatErrContainer& instance();
    DatErrDescp find(int code) const;
    const std::vector<DatErrDescp>& items() const { return items_; }

private:
    DatErrContainer();
    std::vector<DatErrDescp> items_;
};

class UpdErrContainer {
public:
    static const UpdErrContainer& instance();
    UpdErrDescp find(int code) const;
    UpdErrDescp findByMessage(const std::string& databaseMessage) const;
    const std::vector<UpdErrDescp>& items() const { return items_; }

private:
    UpdErrContainer();
    std::vector<UpdErrDescp> items_;
};

std::string dataErrorText(int code);
std::string updateErrorText(int code);
// The first catalogued constraint name found in the message (any letter case); 0 when none.
int updateErrorCode(const std::string& databaseMessage);

}  // namespace Errors

// Each character that is a decimal digit becomes ".", the others stay.
std::string digitMask(const std::string& text);
// Sum over the first n characters of digit value times weight, modulo m.
int weightedSum(const std::string& text, const int* weights, int n, int m);

// 0, or -1 empty and not allowed, -2 length, -3 layout, -4 check digit.
int checkNipText(const std::string& text, bool allowEmpty, bool validate);
// 0, or -1 empty, -2 length, -3 not all digits, -4 check digit, -5 birth date.
int checkPeselText(const std::string& text, bool allowEmpty, bool validate);
// 0, or -1 empty, -2 shorter than 9, -3 a non-digit (only with validate).
int checkRegonText(const std::string& text, bool allowEmpty, bool validate);

class Validator {
public:
    explicit Validator(const ParamsNM& params) : params_(params) {}
    int checkNip(const std::string& text) const;
    int checkPesel(const std::string& text) const;
    int checkRegon(const std::string& text) const;

private:
    ParamsNM params_;
};

class DataPesel {
public:
    // layout 0: PESEL (yymmdd with the century in the month), 1: yyyymmdd, 2: mmdd.
    DataPesel(const std::string& text, int layout);
    explicit DataPesel(core::TDateTime date);
    bool isValid() const;
    bool equals(const DataPesel& o) const { return year_ == o.year_ && month_ == o.month_ && day_ == o.day_; }
    bool differs(const DataPesel& o) const { return !equals(o); }
    void writeTo(data::Field& field) const;
    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }

private:
    int year_ = -1;
    int month_ = -1;
    int day_ = -1;
};

}  // namespace nms

namespace nms {
// The extended legal-person frame's KRS rule: 0 for an empty or 10-digit number, -26 for
// another length, -27 for 10 characters that are not all digits (data-error codes).
int checkKrsText(const std::string& text);
}  // namespace nms
