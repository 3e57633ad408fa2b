#pragma once
// Change-log items of postings: each builds one LZ_LOG entry of the ledger (system 8) for
// the account, with a readable description of the change; one function writes an item (in
// the change's transaction), one applies a change of the postings with its entry, one opens
// the log viewer on an account's posting changes.
#include <functional>
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "manager/logExt/LogItem.h"

namespace data {
class ClientDataSet;
class DataSet;
}  // namespace data
namespace mng {
class TransactionDB;
}
class TDM_INTF;

class IObLogItemFactory {
public:
    virtual mng::LogItem create() const = 0;
    virtual ~IObLogItemFactory() = default;
};

// A posting removed (storno): the data set stands on the posting.
class ObLogDelKsg : public IObLogItemFactory {
public:
    explicit ObLogDelKsg(data::DataSet* ds) : ds_(ds) {}
    mng::LogItem create() const override;

private:
    data::DataSet* ds_;
};

// A posting edited: asked while the data set still holds the values before the edit.
class ObLogEdKsg : public IObLogItemFactory {
public:
    explicit ObLogEdKsg(data::DataSet* ds) : ds_(ds) {}
    mng::LogItem create() const override;

private:
    data::DataSet* ds_;
};

// A payment re-booked between balance and current postings.
class ObLogPrzSal : public IObLogItemFactory {
public:
    void setCel(const std::string& cel) { cel_ = cel; }
    void setDataKsg(core::TDateTime d) { dataKsg_ = d; }
    void setDataWyk(core::TDateTime d) { dataWyk_ = d; }
    void setWplata(core::Currency k) { wplata_ = k; }
    void setOdsetki(core::Currency k) { odsetki_ = k; }
    void setKoszty(core::Currency k) { koszty_ = k; }
    void setPrzeksiegowanie(core::Currency k) { przeksiegowanie_ = k; }
    void setIdDanych(int id) { idDanych_ = id; }
    mng::LogItem create() const override;

private:
    std::string cel_;
    core::TDateTime dataKsg_ = 0, dataWyk_ = 0;
    core::Currency wplata_, odsetki_, koszty_, przeksiegowanie_;
    int idDanych_ = 0;
};

// A payment split over the three taxes of a joint liability.
class ObLogPrzZob : public IObLogItemFactory {
public:
    void setData(core::TDateTime d) { data_ = d; }
    void setNieruchomosc(core::Currency k) { nieruchomosc_ = k; }
    void setRolny(core::Currency k) { rolny_ = k; }
    void setLesny(core::Currency k) { lesny_ = k; }
    void setIdDanych(int id) { idDanych_ = id; }
    mng::LogItem create() const override;

private:
    core::TDateTime data_ = 0;
    core::Currency nieruchomosc_, rolny_, lesny_;
    int idDanych_ = 0;
};

// Writes the item's entry (a failed write is told to the operator, never raised).
void zapiszDoLogu(const IObLogItemFactory& item);
// The same in the transaction of the change it records.
void zapiszDoLogu(const IObLogItemFactory& item, mng::TransactionDB& transakcja);

// Applies the postings dataset's changes in the data module's transaction together with
// what goes with them (`razem`: the change-log row, the register's notes), committed as one;
// `przed` runs in it before the changes (a check that raises to write nothing). A row the
// server refuses rolls all of it back and gives false (the data module's handler has shown
// the refusal; the dataset keeps its changes).
bool zastosujRazem(TDM_INTF& dm, data::ClientDataSet& ksiegowania,
                   const std::function<void(mng::TransactionDB&)>& razem,
                   const std::function<void(mng::TransactionDB&)>& przed = {});
// The log viewer on the posting changes (operations 1 and 2) of the account; all of the
// log for 0.
void pokazZmianyKsiegowan(int idKonta);
