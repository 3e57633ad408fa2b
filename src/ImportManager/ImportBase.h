#pragma once
// What every reader holds and does: its statement, working line and split, the three
// assignment rules, the settings, the progress, and the common steps of a run.
#include <functional>
#include <memory>
#include <string>

#include "core/Exception.h"

#include "IImport.h"
#include "Ob2Vxl.h"
#include "Tl2Vxl.h"
#include "VirtAccCtrl.h"
#include "Wyciag.h"

namespace vxl {

// A file the readers refuse as a whole: a statement cut short or out of balance, a
// foreign-currency statement, a file that holds no statement at all. Nothing of it is taken.
class EStatementRefused : public core::Exception {
public:
    using core::Exception::Exception;
    std::string className() const override { return "EStatementRefused"; }
};

// Every pair of backslashes in a line becomes one.
std::string unescapeBackslashes(const std::string& line);

class ImportBase : public IImport {
public:
    explicit ImportBase(bool reducedEdition);
    ~ImportBase() override;

    // Refuses a run while one is under way; closes the progress and names the file's line
    // in a conversion error, whatever ends the run.
    Wyciag& run(const std::string& path) final;
    // Reads the file handing each statement over as soon as it is read and checked: the
    // reader then forgets its lines, so a run holds one statement at a time. A reader of
    // a format without statements hands the whole file over at its end.
    using StatementSink = std::function<void(const Wyciag&)>;
    void run(const std::string& path, const StatementSink& sink);

    bool isRunning() const { return running_; }
    // The statement of the last run, also when it ended with an error.
    const Wyciag& statement() const { return wyciag_; }
    const VirtAccCtrl& virtAccCtrl() const { return virt_; }

protected:
    virtual void doRun(const std::string& path) = 0;

    // The common run of the line-per-record readers: clear, open, header, progress, then
    // each line: rewrite, count, skip empty, readRecord; a record it takes gets DEKRET 'N',
    // the rules, and is appended.
    void runLines(const std::string& path);
    virtual std::string rewrite(const std::string& line) { return line; }
    // Fills the working line and split from one record; false skips it.
    virtual bool readRecord(const std::string& /*record*/) { return false; }

    // The statement header from the path: PATCH, NAZWA_WYC, ARCHIVED, DATAGODZ, BANK, ID_DOK, DATA.
    void initStatement(const std::string& path);
    // Shows the progress and counts the file's lines (raises the file-open error).
    void startProgress(const std::string& path);
    // One more line: pending messages, "Linia: n/total".
    void tick();
    // VIRTUAL of section WYCIAGI, read anew for each record: the settings file is parsed
    // again only when its modification time, size or identity changed since the last read.
    bool virtualOn();
    // DEKRET 'N' and the working split unassigned with the amount.
    void setAmount(Currency amount);
    // The rules in their order; the virtual-account rule only when switched on.
    void applyRules(bool withVirtual = true, bool withMarkers = true);
    // Merge, append a copy, reset the splits.
    void appendLine();
    // Hands the lines read so far to the sink of the run and forgets them; without a sink
    // they stay in the statement.
    void handOver();
    bool handingOver() const { return sink_ != nullptr; }

    // The record text a field splitter consumes.
    void setRecord(std::string text) { rest_ = std::move(text); }
    // Comma fields; a field opened by ,"..." runs to the next ", (a comma inside belongs to it).
    std::string nextCsvField();
    // Fields separated by one character (TAB, '|').
    std::string nextField(char separator);
    // The amount's mark: a leading "-" gives "D" (and goes), anything else "C".
    std::string signMark(std::string& text);

    Wyciag wyciag_;
    Przelew line_;
    PrzelewDet det_;
    VirtAccCtrl virt_;
    Ob2Vxl ob_;
    Tl2Vxl tl_;
    ImportIni ini_;
    bool reduced_;
    int lineNo_ = 0;
    int total_ = 0;

private:
    Wyciag& start(const std::string& path);
    std::string rest_;
    const StatementSink* sink_ = nullptr;
    std::unique_ptr<IProgress> progress_;
    bool running_ = false;
    struct VirtualSwitch {
        std::string file;  // the settings file, resolved at the start of a run
        bool known = false;
        long long stamp[4] = {};  // seconds, nanoseconds, size, inode; all 0 when missing
        bool on = false;
    } virtual_;
};

}  // namespace vxl
