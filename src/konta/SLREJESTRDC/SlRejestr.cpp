/*
 * Answers questions about one system from the VK_REJESTR rows, which the constructor reads once.
 * Each getter goes through pole, which moves the cursor of the one shared stream to the system's
 * row and hands back a field of it. The getters run under a guard that knows the source and
 * function name, so a missing system is raised inside that guard.
 */
#include "konta/SLREJESTRDC/SlRejestr.h"

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/FkDict.h"
#include "manager/config/VKException.h"
#include "manager/db/StreamDB.h"

namespace fkdict {

namespace {

const char* const kSlRejestrZrodlo = "SLREJESTRDC\\SlRejestr";

template <class F>
auto chronSlRejestr(const char* function, const char* signature, int line, F&& body) -> decltype(body()) {
    return mng::guardAsDefault(kSlRejestrZrodlo, function, signature, line, std::forward<F>(body));
}

}  // namespace

SlRejestr::SlRejestr() : stream_(std::make_unique<mng::StreamDB>()) {
    stream_->openSQL("SELECT * FROM VK_REJESTR", -1);
}

SlRejestr::~SlRejestr() = default;

SlRejestr& SlRejestr::instance() {
    return detail::Jedynak<SlRejestr>::instance([] { return std::unique_ptr<SlRejestr>(new SlRejestr()); });
}

void SlRejestr::zwolnij() { detail::Jedynak<SlRejestr>::zwolnij(); }

data::DataSet& SlRejestr::dataSet() { return stream_->dataSet(); }

// The field belongs to the row the cursor stands on, so its value must be read before the next
// lookup. The cursor is also the one users of dataSet see.
data::Field& SlRejestr::pole(const mng::SysID& system, const char* nazwa) {
    if (!stream_->locate("ID_SYSTEMU", core::Variant(system.getID()))) throw ENotFoundRejestr();
    return stream_->fieldByName(nazwa);
}

int SlRejestr::getRok(const mng::SysID& system) {
    return chronSlRejestr("SlRejestr::getRok", "int SlRejestr::getRok(const int _IdSystemu)", __LINE__,
                 [&] { return pole(system, "ROK").AsInteger(); });
}

std::string SlRejestr::getNazwa(const mng::SysID& system) {
    return chronSlRejestr("SlRejestr::getNazwa", "int SlRejestr::getNazwa(const int _IdSystemu)", __LINE__,
                 [&] { return pole(system, "NAZWA").AsString(); });
}

std::string SlRejestr::getOpis(const mng::SysID& system) {
    return chronSlRejestr("SlRejestr::getOpis", "int SlRejestr::getOpis(const int _IdSystemu)", __LINE__,
                 [&] { return pole(system, "OPIS").AsString(); });
}

}  // namespace fkdict
