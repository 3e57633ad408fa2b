#pragma once
// Lines of a bank statement turned into rows of the cash-desk queue "VM_KOL.DBF": which
// lines are taken (and why the others are not), the counterparty text split into name and
// address, and the statement number made from the file's path.
#include <string>
#include <utility>
#include <vector>

#include "core/Currency.h"
#include "core/DateTime.h"

namespace data {
class DataSet;
}
namespace vxl {
class Przelew;
class Wyciag;
}  // namespace vxl

class ImportWycModel {
public:
    // A line of the statement that became no queue row, and why.
    struct Skipped {
        int position = 0;  // in the statement, from 1
        core::TDateTime data = 0;
        core::Currency kwota;
        std::string znacObc, kontrahent, powod;
    };
    // The bank's own reference of a line queued: its own account, the reference, the day
    // and the amount.
    struct BankRef {
        std::string nwk, refb;
        core::TDateTime data = 0;
        core::Currency kwota;
    };
    // What one import appended, and the lines it left out.
    struct Result {
        int count = 0;
        int ledger = 0;  // lines left to the ledgers' booking
        core::Currency total;
        std::vector<Skipped> skipped;
        std::vector<BankRef> refs;  // of the lines appended that carry one
    };

    // Why a line is not taken; empty when it is. Taken: a credit line ("C") with an amount
    // above zero whose own account holds the office account (trimmed); an empty office
    // account takes every such line. Debits, reversals ("RC", "RD") and zero lines are
    // payments of nobody: the readers keep their amounts positive, so only the mark tells
    // them apart.
    static std::string skipReason(const vxl::Przelew& line, const std::string& konto);
    // Name and address of a counterparty text: up to 80 characters it is the name alone;
    // a longer one is split at the last blank within its first 80 characters (the name
    // keeps the blank), the address being the next 80 characters at most.
    static std::pair<std::string, std::string> splitNameAddress(const std::string& text);
    // The last 12 characters of the path (the whole path when shorter).
    static std::string statementNumber(const std::string& path);
    // The reason given to a line read before: its fee is in the queue or in the register.
    static const char* const kReadBefore;

    // Why a line the assignment rules gave to a ledger is not queued where the ledgers'
    // booking is installed: it is booked there, and one payment goes to one register.
    // Empty for a line of no ledger.
    static std::string ledgerReason(const vxl::Przelew& line);

    // The line's bank reference ("//" of an MT940 entry), empty when it has none.
    static std::string bankRef(const vxl::Przelew& line);
    // Keeps the references of the lines queued (VM_WYCIAG_REF), one transaction.
    static void rememberRefs(const std::vector<BankRef>& refs);

    // Appends one posted row per line taken, in the statement's order. A credit line read
    // before is not appended again: one whose statement row (booking date, amount, name,
    // address and title) is already in the queue or registered from a statement, or whose
    // bank reference was queued before while a statement row of its day and amount is still
    // in the queue or the register; of such lines alike, only as many as are there. With
    // `ledgerBooks` a line of a ledger is left to its booking.
    static Result appendTransfers(const vxl::Wyciag& wyciag, data::DataSet& queue, const std::string& konto,
                                  int kodWyciagu, const std::string& path, bool ledgerBooks = false);

    // The closing words on the lines left out ("Pominięto 3 operacje wyciągu: ..."), the
    // lines read before apart, empty when none was; and one line per skipped line for the
    // list.
    static std::string skippedSummary(const std::vector<Skipped>& skipped);
    static std::string skippedLine(const Skipped& s);

    // True when the register's dictionary holds the fee kind.
    static bool kindExists(int idOplaty);
    // The noun's form for a count: one ("operację"), few ("operacje": 2-4, 22-24, ...),
    // many ("operacji").
    static const char* countForm(std::size_t n, const char* one, const char* few, const char* many);
};
