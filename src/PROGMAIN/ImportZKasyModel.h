#pragma once
// The cash-desk queue "VM_KOL.DBF" turned into fees: its files, the selection's WHERE
// text, the queue's renewal from its empty template, the payer found by tax number, the
// fee row of a queue row, and the queue rows whose fee is stored but that have not left
// the queue yet (table VM_KOL_ZAREJ, written with the fee): such a row is later only
// deleted, never registered a second time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "manager/user/PodmiotID.h"

namespace data {
class ClientDataSet;
class DataSet;
}  // namespace data
class NowaVmModel;
namespace mng {
class QueryDB;
class TransactionDB;
}

class ImportZKasyModel {
public:
    // folder: the setting's text; a file's path is the folder followed by its name (with a
    // separator between them when the folder does not end in one).
    explicit ImportZKasyModel(std::string folder);
    ~ImportZKasyModel();
    ImportZKasyModel(const ImportZKasyModel&) = delete;
    ImportZKasyModel& operator=(const ImportZKasyModel&) = delete;

    std::string queuePath() const { return folder_ + "VM_KOL.DBF"; }
    std::string templatePath() const { return folder_ + "EMPTYKOL.DBF"; }
    std::string programPath() const { return folder_ + "TESSARO.EXE"; }
    // True when the folder of the queue exists.
    bool folderExists() const;
    // A new empty queue file, laid out as the rows the window reads and the statement
    // import writes (the register's widths). Raises when it cannot be made.
    void createQueue();

    // Rows by origin: every row, the cash desk's own, a collector's, a bank statement's.
    enum Origin { kRazem, kKasa, kInkaso, kWyciag };
    // "WHERE" and the conditions joined by AND (empty when none): DATA of a date that is
    // not 0, UPPER(OPIS) LIKE :OPIS when a description is given (its pattern from
    // descriptionPattern), and the origin.
    static std::string buildFilter(core::TDateTime date, bool byDescription, const std::string& description,
                                   Origin origin);
    static std::string descriptionPattern(const std::string& description);

    // The empty queue replaced by its template: counted again under the table's lock and
    // replaced only when still empty. Raises when the replacement fails (the queue stays).
    enum class Renewal { kRenewed, kNotEmpty, kNoTemplate };
    Renewal renewQueue();

    // One queue row as read from the queue's current record.
    struct Row {
        bool hasData = false;
        core::TDateTime data = 0;
        std::string nazwa, adres, opis, numerDok, operatorText, nip, dokument;
        bool hasKwota = false, hasOdsetki = false, hasIdOplaty = false;
        core::Currency kwota, odsetki;
        int idOplaty = 0;
        static Row read(data::DataSet& queue);
        // The row's whole content, for finding a remembered row.
        std::string key() const;
    };

    // The payer of a row: the first entity whose NIP is LIKE the row's NIP, loaded from the
    // register; undefined (and the row's own name and address) when none.
    struct Payer {
        mng::PodmiotID id;
        std::string nazwa, adres;
    };
    Payer findPayer(const Row& row, bool byNip);

    // What the operator set for the fees of a run.
    struct Options {
        bool ownDate = false;           // DATA from nowaData instead of the row's
        core::TDateTime nowaData = 0;
        core::TDateTime dataDok = 0;    // DATA_DOK in every case
        bool ownKind = false;           // ID_OPLATY from kind instead of the row's
        int kind = 0;
    };
    // The next register number (in the open batch's transaction, when there is one).
    int newLp();
    // Inserts the fee of a row and remembers the row, both in one transaction, and returns
    // the id the row is remembered by: until it is forgotten (once the row has left the
    // queue) no run registers the row again. Errors reach the caller with nothing stored. A
    // text longer than its register column is refused, never cut. In an open batch the fee
    // is written under a savepoint of the batch's transaction (a refused one is undone
    // alone) and stored only when the batch is committed.
    int registerFee(const Row& row, const Payer& payer, int lp, int session, const Options& options);
    // Called for each fee once it and its remembered row are committed, before the row
    // leaves the queue (tests stop the program there).
    std::function<void()> feeStored;

    // A run writes its fees in batches, each one transaction: a row is registered once or
    // not at all whenever the program is stopped or killed, and a batch costs one commit.
    void beginBatch();
    bool inBatch() const { return batch_ != nullptr; }
    // The number of fees in the open batch.
    int batchFees() const { return batchFees_; }
    // Commits the open batch (feeStored then runs once per fee); raises with the batch
    // rolled back when the commit fails.
    void commitBatch();
    void rollbackBatch();

    // Remembered rows: read once per run, then matched by content and used up one by one.
    void loadRemembered();
    // The id of a remembered row with the row's content that is not used up; 0 when none.
    int findRemembered(const Row& row);
    void forget(int id);
    // The rows of a batch forgotten together, in one transaction.
    void forget(const std::vector<int>& ids);
    // "" for a whole queue file; for one cut inside its records (a copy cut short, the
    // cash desk still writing), the note of how many records its header counts and how many
    // were read: the rest stays in the file for a later run.
    std::string incompleteQueueNote(int lockTimeoutMs) const;
    // Drops what was remembered up to the time: the queue was found empty after it.
    void forgetUpTo(core::TDateTime when);

private:
    static void fillFee(data::DataSet& fee, const Row& row, const Payer& payer, int lp, int session,
                        const Options& options);
    int remember(const Row& row, int lp, mng::TransactionDB& transaction);
    // The row remembered with the two statements given (prepared in their transaction).
    static int remember(const Row& row, int lp, mng::QueryDB& newId, mng::QueryDB& insert);

    std::string folder_;
    std::unique_ptr<NowaVmModel> fees_;
    std::unique_ptr<data::ClientDataSet> fee_;
    struct Remembered {
        int id;
        std::string key;
        bool used;
    };
    std::vector<Remembered> remembered_;
    std::unique_ptr<mng::TransactionDB> batch_;
    // The batch's statements, prepared once in its transaction.
    struct BatchQueries;
    std::unique_ptr<BatchQueries> batchQ_;
    int batchFees_ = 0;
};
