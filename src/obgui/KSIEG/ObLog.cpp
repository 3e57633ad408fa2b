#include "obgui/KSIEG/ObLog.h"

#include "core/DateTimeFormat.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "konta/EDYCJA/MODEL/TDM_INTF.h"
#include "manager/db/TransactionDB.h"
#include "data/Field.h"
#include "manager/logExt/LogWriter.h"
#include "manager/logExt/forms/TLogInfoDlg.h"

namespace {

constexpr int kSystemLogu = 8;

// A value as the log writes it: empty for NULL, a date (with its time when it has one), an
// amount in plain text, anything else as text.
std::string tekstLogu(const data::Field& f, const core::Variant& v)
{
    if (v.isNull()) return {};
    switch (f.DataType()) {
    case data::FieldType::ftDate:
    case data::FieldType::ftDateTime:
    case data::FieldType::ftTimeStamp:
        return core::DateTimeToStr(v.toDateTime());
    case data::FieldType::ftCurrency:
    case data::FieldType::ftBCD:
    case data::FieldType::ftFMTBcd:
    case data::FieldType::ftFloat:
        return v.toCurrency().toString();
    default:
        return v.toString();
    }
}

std::string teraz(const data::DataSet& ds, const char* pole)
{
    const data::Field& f = ds.FieldByName(pole);
    return tekstLogu(f, f.Value());
}

std::string stare(const data::DataSet& ds, const char* pole)
{
    const data::Field& f = ds.FieldByName(pole);
    return tekstLogu(f, f.OldValue());
}

std::string kwota(core::Currency k) { return k.toString(); }

}  // namespace

mng::LogItem ObLogDelKsg::create() const
{
    mng::LogItem li{mng::SysID(kSystemLogu)};
    li.setDataID(ds_->FieldByName("ID_KONTA_W").AsInteger());
    li.setOperation(1);
    li.setDescription("Id ksg:  " + teraz(*ds_, "ID_KSG") + ", " + "Data księgowania: " + teraz(*ds_, "DATA_KSG") + ", " +
                      "Typ: " + teraz(*ds_, "TYP") + ", " + "Kwota: " + teraz(*ds_, "KWOTA") + ", ");
    return li;
}

mng::LogItem ObLogEdKsg::create() const
{
    const data::DataSet& d = *ds_;
    mng::LogItem li{mng::SysID(kSystemLogu)};
    li.setDataID(d.FieldByName("ID_KONTA_W").AsInteger());
    li.setOperation(2);
    li.setDescription("Id ksg:  " + teraz(d, "ID_KSG") + ", " + "Poprzednie wartości: data ksg.:" + stare(d, "DATA_KSG") +
                      ", " + "typ: " + stare(d, "TYP") + ", " + "kwota: " + stare(d, "KWOTA") + ", " + "PO: " +
                      stare(d, "RODZAJ_PO") + ", " + "forma: " + stare(d, "FORMA") + ", " + "data wyk.: " +
                      stare(d, "DATA_WYK") + ", " + "konto ksg.: " + stare(d, "ID_ZOBOW") + "-" + stare(d, "ID_KONTA_K") +
                      ", " + "ŁZP: " + stare(d, "RAZEM") + ", " + "kontrksg: " + stare(d, "KONTRKSG") + ", " +
                      "dotyczy:" + stare(d, "BIEZACE") + ", " + "status: " + stare(d, "STATUS") + ", ");
    return li;
}

mng::LogItem ObLogPrzSal::create() const
{
    mng::LogItem li{mng::SysID(kSystemLogu)};
    li.setDataID(idDanych_);
    li.setOperation(3);
    li.setDescription("Rozksięgowanie na " + cel_ + " " + " wykonane w dniu " + core::DateTimeToStr(dataKsg_) + " " +
                      "z datą wykonania: " + core::DateTimeToStr(dataWyk_) + ". " + "Wpłata: " + kwota(wplata_) + ", " +
                      "odsetki: " + kwota(odsetki_) + ", " + "koszty: " + kwota(koszty_) + ", " +
                      "przeksięgowanie: " + kwota(przeksiegowanie_) + ".");
    return li;
}

mng::LogItem ObLogPrzZob::create() const
{
    mng::LogItem li{mng::SysID(kSystemLogu)};
    li.setDataID(idDanych_);
    li.setOperation(3);
    li.setDescription(std::string("Rozksięgowanie na zobowiązania") + " wykonane w dniu " + core::DateTimeToStr(data_) +
                      ". " + "Wpłata na nieruchomość: " + kwota(nieruchomosc_) + ", " + "na rolny: " + kwota(rolny_) +
                      ", " + "na leśny: " + kwota(lesny_) + ", ");
    return li;
}

void zapiszDoLogu(const IObLogItemFactory& item)
{
    const mng::LogItem li = item.create();
    mng::LogWriter().write(li);
}

void zapiszDoLogu(const IObLogItemFactory& item, mng::TransactionDB& transakcja)
{
    const mng::LogItem li = item.create();
    mng::LogWriter(transakcja).write(li);
}

bool zastosujRazem(TDM_INTF& dm, data::ClientDataSet& ksiegowania,
                   const std::function<void(mng::TransactionDB&)>& razem,
                   const std::function<void(mng::TransactionDB&)>& przed)
{
    mng::TransactionDB& t = *dm.getTransaction();
    // Started here, the apply writes under a savepoint of it and commits nothing itself.
    if (!t.isActive())
        t.startTransaction();
    try {
        if (przed)
            przed(t);
        if (ksiegowania.ApplyUpdates(0) > 0) {
            t.rollback();
            return false;
        }
        if (razem)
            razem(t);
        t.commit();
        return true;
    } catch (...) {
        try {
            if (t.isActive())
                t.rollback();
        } catch (...) {
        }
        throw;
    }
}

void pokazZmianyKsiegowan(int idKonta)
{
    if (idKonta == 0)
        mng::log::showLogViewer();
    else
        // Over the ledger's entries, where the items above are written: the running program's
        // own system never holds them.
        mng::log::showLogViewerFor(idKonta, "Lista zmian księgowań", "1,2", mng::SysID(kSystemLogu));
}
