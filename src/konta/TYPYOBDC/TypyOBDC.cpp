/*
 * Holds the posting types with STATUS 'N' in one process-wide dataset and ranks them by type
 * letter. The rows are there after open; calling it again closes the stream and reads the table
 * afresh. Callers then work on the dataset itself, which close shuts.
 */
#include "konta/TYPYOBDC/TypyOBDC.h"

#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/FkDict.h"
#include "manager/db/StreamDB.h"

namespace fkdict {

namespace {
const char* const kTypyZrodlo = "TYPYOBDC\\TypyOBDC";
const char* const kTypyTytulOtwarcia = "BŁĄD OTWARCIA TYPOW KSIĘGOWYCH";
const char* const kTypyTytul = "BŁĄD TYPOW KSIĘGOWYCH";
}  // namespace

TypyOBDC::TypyOBDC() : stream_(std::make_unique<mng::StreamDB>()) {}

TypyOBDC::~TypyOBDC() = default;

TypyOBDC& TypyOBDC::instance() {
    TypyOBDC* p = nullptr;
    detail::chron(kTypyTytulOtwarcia, kTypyZrodlo, "TypyOBDC::instance", "TypyOBDC& TypyOBDC::instance(void)", __LINE__,
                  [&] { p = &detail::Jedynak<TypyOBDC>::instance([] { return std::unique_ptr<TypyOBDC>(new TypyOBDC()); }); });
    return *p;
}

void TypyOBDC::zwolnij() { detail::Jedynak<TypyOBDC>::zwolnij(); }

void TypyOBDC::open() {
    detail::chron(kTypyTytulOtwarcia, kTypyZrodlo, "TypyOBDC::open", "void TypyOBDC::open(void)", __LINE__, [&] {
        stream_->close();
        // The constant only provides a PRIORITY field; the loop below replaces it in each row.
        stream_->setSQL("SELECT OB_TYPY.*, 99999 AS PRIORITY FROM OB_TYPY WHERE STATUS='N'", true);
        stream_->open(-1);
        // The sort key stays in memory: the rows are never written back. The bound controls
        // see the rows once, with their keys, not again after each one.
        data::DataSet& ds = stream_->dataSet();
        ds.DisableControls();
        struct Wlacz {
            data::DataSet& ds;
            // Runs also when a row raises, so the bound controls do not stay disabled.
            ~Wlacz() { ds.EnableControls(); }
        } wlacz{ds};
        for (stream_->first(); !stream_->isEof(); stream_->next()) {
            const std::string typ = stream_->fieldByName("TYP").AsString();
            // Only the first letter counts: 'S' gives 0, 'P' gives 1, and an empty TYP becomes a
            // blank and gives 2.
            const char c = typ.empty() ? ' ' : typ[0];
            stream_->edit();
            stream_->fieldByName("PRIORITY").SetAsInteger(c == 'S' ? 0 : c == 'P' ? 1 : 2);
            stream_->post();
        }
        // The loop ends past the last row, so readers are put back on the first.
        stream_->first();
    });
}

void TypyOBDC::close() {
    detail::chron(kTypyTytul, kTypyZrodlo, "TypyOBDC::close", "void TypyOBDC::close(void)", __LINE__, [&] { stream_->close(); });
}

data::DataSet& TypyOBDC::dataSet() { return stream_->dataSet(); }

}  // namespace fkdict
