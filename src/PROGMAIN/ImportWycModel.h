#pragma once
// Lines of a bank statement turned into rows of the cash-desk queue "VM_KOL.DBF": which
// lines are taken, the counterparty text split into name and address, and the statement
// number made from the file's path.
#include <string>
#include <utility>

#include "core/Currency.h"

namespace data {
class DataSet;
}
namespace vxl {
class Przelew;
class Wyciag;
}  // namespace vxl

class ImportWycModel {
public:
    // What one import appended.
    struct Result {
        int count = 0;
        core::Currency total;
    };

    // A credit line ("C") with an amount above zero whose own account holds the office
    // account (trimmed); an empty office account takes every such line. Debits, reversals
    // ("RC", "RD") and zero lines are payments of nobody: the readers keep their amounts
    // positive, so only the mark tells them apart.
    static bool takeLine(const vxl::Przelew& line, const std::string& konto);
    // Name and address of a counterparty text: up to 80 characters it is the name alone;
    // a longer one is split at the last blank within its first 80 characters (the name
    // keeps the blank), the address being the next 80 characters at most.
    static std::pair<std::string, std::string> splitNameAddress(const std::string& text);
    // The last 12 characters of the path (the whole path when shorter).
    static std::string statementNumber(const std::string& path);
    // Appends one posted row per line taken, in the statement's order.
    static Result appendTransfers(const vxl::Wyciag& wyciag, data::DataSet& queue, const std::string& konto,
                                  int kodWyciagu, const std::string& path);
};
