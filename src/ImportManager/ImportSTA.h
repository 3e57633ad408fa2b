#pragma once
// MT940 statement reader, the base of the bank variants. Works line by line: the first
// three characters of a line (its tag) pick the handler; an entry (":61") stays pending
// while its ":86" information is collected, and is completed, assigned and appended when
// the next entry or statement begins, the statement ends, or the file ends. A statement is
// taken only whole: with its opening and closing balance, the one following from the other
// by its credits and debits; a file cut short or out of balance is refused as a whole.
#include "ImportBase.h"

namespace vxl {

class ImportSTA : public ImportBase {
public:
    using ImportBase::ImportBase;

protected:
    void doRun(const std::string& path) override;

    virtual void closeLine();
    virtual void parseLine();
    virtual void onAccount();
    virtual void onOpeningBalance();
    virtual void onEntry();
    virtual void onClosingBalance();
    virtual void onInfo();
    virtual std::string subfield(const std::string& code) const;
    virtual std::string bookingText() const;
    virtual std::string title() const;
    virtual std::string bankCode() const;
    virtual std::string counterpartyAccount() const;
    virtual std::string counterpartyName() const;
    virtual std::string counterpartyAddress();
    virtual Currency amount();
    virtual std::string debitCredit();
    virtual std::string bookingCode() const;
    virtual std::string customerRef();
    virtual std::string bankRef();
    virtual void closeAndCount();
    // Hooks of the variants.
    virtual bool isTagLine() const;
    virtual void collectText();
    // State of a variant that a run starts afresh with.
    virtual void beginRun() {}
    // A run without any ":25" line is an error.
    virtual bool requiresAccount() const { return true; }

    void onReference();
    void onStatementNo();
    core::TDateTime makeDate(int year, int month, int day) const;
    Currency balance() const;
    // The currency code standing before a balance's amount ("EUR"); empty when none.
    std::string balanceCurrency() const;
    std::string pickSeparator() const;
    void setClosingBalances(int n);
    void resetLine();
    // The ":61" dates (with or without the optional entry date) and the mark's position.
    void entryDates(int valueAt);
    // The information text has no subfields: its whole text is the title.
    bool plainInfo() const;
    std::string plainTitle(int codePage) const;
    // Completes at a point that ends a statement (a "-" line, the end of the file).
    void completeStatement();
    // The statement read since the last end: checked against its balances, then handed over.
    void endStatement();
    // "Wyciąg nr 1/1 (20240301)" of the statement being read.
    std::string statementName() const;
    [[noreturn]] void refuse(const std::string& why) const;

    std::string fileName_;
    std::string ownAccount_ = "-1";
    bool accountSeen_ = false;
    std::string cur_;
    std::string tag_;
    std::string prevTag_;
    bool skipping_ = false;
    int stmtCount_ = 0;
    bool closed_ = true;
    bool entryPending_ = false;
    std::string sep_;
    std::string info_;
    long commaPos_ = 0;
    long slashesPos_ = 0;
    std::string mark_;
    int markLen_ = 0;
    int markPos_ = 15;
    // The statement being read: whether any of its tags was handled, its balances (signed:
    // a debit balance is negative), its first line in the statement, number and reference.
    bool stmtActive_ = false;
    bool anyStatement_ = false;
    bool openingSeen_ = false;
    bool closingSeen_ = false;
    Currency opening_;
    Currency closing_;
    std::size_t stmtFirst_ = 0;
    std::string stmtNo_;
    std::string stmtRef_;
};

}  // namespace vxl
