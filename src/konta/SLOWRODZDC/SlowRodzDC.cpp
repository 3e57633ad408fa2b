/*
 * Serves the CX_SLOW_RODZ table through one process-wide object. Building it reads nothing: open
 * has to run before dataSet has rows, and each open reads the table again. The work on the stream
 * runs inside detail::chron, which gets the title, source and signature to report with.
 */
#include "konta/SLOWRODZDC/SlowRodzDC.h"

#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/FkDict.h"
#include "manager/db/StreamDB.h"

namespace fkdict {

namespace {
const char* const kSlowRodzZrodlo = "SLOWRODZDC\\SlowRodzDC";
const char* const kSlowRodzTytulOtwarcia = "BŁĄD OTWARCIA SŁOWNIKA RODZAJOW";
const char* const kSlowRodzTytul = "BŁĄD SŁOWNIKA RODZAJOW";
}  // namespace

SlowRodzDC::SlowRodzDC() : stream_(std::make_unique<mng::StreamDB>()) {}

SlowRodzDC::~SlowRodzDC() = default;

SlowRodzDC& SlowRodzDC::instance() {
    SlowRodzDC* p = nullptr;
    // The object leaves the lambda through a pointer, since a reference could not be bound later.
    detail::chron(kSlowRodzTytulOtwarcia, kSlowRodzZrodlo, "SlowRodzDC::instance", "SlowRodzDC& SlowRodzDC::instance(void)", __LINE__,
                  [&] { p = &detail::Jedynak<SlowRodzDC>::instance([] { return std::unique_ptr<SlowRodzDC>(new SlowRodzDC()); }); });
    return *p;
}

void SlowRodzDC::zwolnij() { detail::Jedynak<SlowRodzDC>::zwolnij(); }

void SlowRodzDC::open() {
    detail::chron(kSlowRodzTytulOtwarcia, kSlowRodzZrodlo, "SlowRodzDC::open", "void SlowRodzDC::open(void)", __LINE__, [&] {
        // Closing first makes a repeated open fetch fresh rows instead of keeping the old ones.
        stream_->close();
        stream_->setSQL("SELECT * FROM CX_SLOW_RODZ", true);
        stream_->open(-1);
    });
}

void SlowRodzDC::close() {
    detail::chron(kSlowRodzTytul, kSlowRodzZrodlo, "SlowRodzDC::close", "void SlowRodzDC::close(void)", __LINE__, [&] { stream_->close(); });
}

data::DataSet& SlowRodzDC::dataSet() { return stream_->dataSet(); }

}  // namespace fkdict
