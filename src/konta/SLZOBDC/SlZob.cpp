#include "konta/SLZOBDC/SlZob.h"

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/FkDict.h"
#include "manager/config/VKException.h"
#include "manager/db/StreamDB.h"

namespace fkdict {

namespace {

const char* const kSlZobZrodlo = "SLZOBDC\\SlZob";
const char* const kLzp = "Łączne zobowiązanie pieniężne";
// The row read for ids of 0 or less by getZaokr and getOdsetkiOd; the other getters do not use it.
const int kZastepcze = 15;

template <class F>
auto chronSlZob(const char* function, const char* signature, int line, F&& body) -> decltype(body()) {
    return mng::guardAsDefault(kSlZobZrodlo, function, signature, line, std::forward<F>(body));
}

}  // namespace

SlZob::SlZob() : stream_(std::make_unique<mng::StreamDB>()) { stream_->openSQL("SELECT * FROM VK_ZOBOW", -1); }

SlZob::~SlZob() = default;

void SlZob::odswiez() {
    // The stream keeps its query from the constructor, so closing and opening it is enough to read
    // the table anew.
    stream_->close();
    stream_->open(-1);
}

SlZob& SlZob::instance() {
    return detail::Jedynak<SlZob>::instance([] { return std::unique_ptr<SlZob>(new SlZob()); });
}

void SlZob::zwolnij() { detail::Jedynak<SlZob>::zwolnij(); }

data::DataSet& SlZob::dataSet() { return stream_->dataSet(); }

bool SlZob::znajdz(int idZobow) { return stream_->locate("ID_ZOBOW", core::Variant(idZobow)); }

// Text for error messages; the record count is asked only of an open dataset and given as 0 for a
// closed one.
std::string SlZob::stanStreama() const {
    data::ClientDataSet& ds = stream_->dataSet();
    return std::string("Stan streama:") + "\r\n" + "Active: " + (ds.Active() ? "true" : "false") + "\r\n" +
           "Fitered: " + (ds.Filtered() ? "true" : "false") + "\r\n" + "Filter: " + ds.Filter() + "\r\n" +
           "RecordCount: " + std::to_string(ds.Active() ? ds.RecordCount() : 0) + "\r\n";
}

std::string SlZob::getFullName(int idZobow, const std::string& razem) {
    return chronSlZob("SlZob::getFullName",
                 "String SlZob::getFullName(const int _IdZobow, const AnsiString & _Razem)", __LINE__,
                 [&]() -> std::string {
                     // The test for -1 comes first, so -1 with "L" still gives an empty name.
                     // Neither special case touches the cursor.
                     if (idZobow == -1) return {};
                     if (razem == "L" || idZobow == 0) return kLzp;
                     if (!znajdz(idZobow)) throw ENotFoundZobow();
                     return stream_->fieldByName("PELNANAZWA").AsString();
                 });
}

std::string SlZob::getShortName(int idZobow, const std::string& razem) {
    try {
        if (idZobow == -1) return {};
        if (razem == "L" || idZobow == 0) return "ŁZP";
        if (!znajdz(idZobow)) throw ENotFoundZobow();
        return stream_->fieldByName("NAZWA").AsString();
    } catch (const core::Exception& e) {
        // The message carries both arguments and the state of the stream, which tells a missing
        // row from a closed or filtered dataset.
        const std::string tekst = "Funkcja: String SlZob::getShortName(" + std::to_string(idZobow) + "," + razem +
                                  ")" + "\n\r" + "Komunikat: " + e.message() + "\r\n" + stanStreama();
        throw mng::VKEDefault(tekst, tekst, kSlZobZrodlo, "SlZob::getShortName", __LINE__);
    }
}

int SlZob::getZaokr(int idZobow) {
    return chronSlZob("SlZob::getZaokr", "int SlZob::getZaokr(const int _IdZobow)", __LINE__, [&] {
        // Id 0 reads row 15; an id such as 99 that has no row gives 2 instead of an error.
        if (!znajdz(idZobow > 0 ? idZobow : kZastepcze)) return 2;
        return stream_->fieldByName("ZAOKR").AsInteger();
    });
}

core::Currency SlZob::getOdsetkiOd(int idZobow) {
    return chronSlZob("SlZob::getOdsetkiOd", "Currency SlZob::getOdsetkiOd(const int _IdZobow)", __LINE__, [&] {
        if (!znajdz(idZobow > 0 ? idZobow : kZastepcze)) throw ENotFoundZobow();
        return stream_->fieldByName("ODSETKI_OD").AsCurrency();
    });
}

int SlZob::getKodOds(int idZobow) {
    try {
        if (!znajdz(idZobow)) throw ENotFoundZobow();
        return stream_->fieldByName("ODSETKI").AsInteger();
    } catch (const core::Exception& e) {
        const std::string tekst = "Funkcja: String SlZob::getKodOds(" + std::to_string(idZobow) + "," + ")" +
                                  "\n\r" + "Komunikat: " + e.message() + "\r\n" + stanStreama();
        throw mng::VKEDefault(tekst, tekst, kSlZobZrodlo, "SlZob::getKodOds", __LINE__);
    }
}

bool SlZob::czyVat(int idZobow) {
    return chronSlZob("SlZob::czyVat", "bool SlZob::czyVat(const int _IdZobow)", __LINE__,
                 [&] { return znajdz(idZobow) && stream_->fieldByName("VAT").AsString() == "T"; });
}

}  // namespace fkdict
