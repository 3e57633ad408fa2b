/*
 * Builds title items from two sources: grid rows that already carry their interest, and ledger
 * postings whose interest is calculated here by the calculator the object owns. Both paths read
 * the rounding setting once per call, so one run treats all its items alike. Each fills a single
 * work item again and again and passes it to the title after the last setter.
 */
#include "Zal2Itms.h"

#include "Tytul.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/TGrupyKsg.h"
#include "utils/Varia.h"
#include "utils/kyutils/TMyIni.h"

namespace {

bool zal2ItmsZaokraglanie()
{
    return kyutils::TMyIni().readBool("TYT EDITOR", "Zaokrąglenie", false);
}

}  // namespace

Zal2Itms::Zal2Itms() : kalk_(std::make_unique<kalk::KalkOdsetekKsg>()) {}

Zal2Itms::~Zal2Itms() = default;

core::Currency Zal2Itms::zaokraglij(core::Currency kwota)
{
    return varia::roundTo(kwota, 1);
}

void Zal2Itms::fromDataSet(data::DataSet* rows, const core::TDateTime&, Tytul& tytul)
{
    // The scan starts from the first row wherever the grid's cursor stood, and it leaves the
    // cursor at the end.
    rows->First();
    TytulItem item;
    const bool zaokr = zal2ItmsZaokraglanie();
    data::Field& wybor = rows->FieldByName("WYBOR");
    data::Field& dataWyk = rows->FieldByName("DATA_WYK");
    data::Field& kwota = rows->FieldByName("KWOTA");
    data::Field& idZobow = rows->FieldByName("ID_ZOBOW");
    data::Field& laczne = rows->FieldByName("LACZNE");
    data::Field& idKsg = rows->FieldByName("ID_KSG");
    data::Field& rok = rows->FieldByName("ROK");
    data::Field& odsetki = rows->FieldByName("ODSETKI");
    data::Field& rata = rows->FieldByName("RATA");
    data::Field& idDok = rows->FieldByName("IDDOK");
    // These three columns are optional. When one is absent its setter is not called, and the item
    // keeps the value it was constructed with.
    data::Field* oldIdKsg = rows->FindField("OLD_ID_KSG");
    data::Field* rokObr = rows->FindField("ROK_OBR");
    data::Field* typ = rows->FindField("TYP");
    for (; !rows->Eof(); rows->Next()) {
        if (wybor.AsString() != "T") continue;
        item.setDataOds(dataWyk.AsDateTime());
        item.setKwota(zaokr ? zaokraglij(kwota.AsCurrency()) : kwota.AsCurrency());
        item.setIdZobow(idZobow.AsInteger());
        item.setLaczne(laczne.AsString());
        item.setIdKsg(idKsg.AsInteger());
        item.setRok(rok.AsInteger());
        item.setOdsetki(zaokr ? zaokraglij(odsetki.AsCurrency()) : odsetki.AsCurrency());
        item.setRata(rata.AsInteger());
        item.setIdDok(idDok.AsInteger());
        item.setStatus("N");
        if (oldIdKsg) item.setOldIdKsg(oldIdKsg->AsInteger());
        if (rokObr) item.setRokObr(rokObr->AsInteger());
        // An empty kind gives '~' rather than the kind of the row before.
        if (typ) {
            const std::string t = typ->AsString();
            item.setTyp(t.empty() ? '~' : t[0]);
        }
        tytul.addItem(item);
    }
}

void Zal2Itms::fromGrupyKsg(konta::TGrupyKsg* group, const core::TDateTime& date, Tytul& tytul)
{
    TytulItem item;
    const bool zaokr = zal2ItmsZaokraglanie();
    for (const auto& [klucz, ksg] : *group) {
        const core::Currency kwota = zaokr ? zaokraglij(ksg.GetKwota()) : ksg.GetKwota();
        // The test comes after the rounding: with rounding on, a principal of 0.04 becomes 0.00
        // and gives no item, while with it off the same posting gives an item of 0.04.
        if (kwota.isZero()) continue;
        const int idZobow = ksg.getIdKK().getId1();
        item.setIdZobow(idZobow);
        item.setIdKsg(ksg.getIdKsg());
        item.setOldIdKsg(ksg.getOldIdKsg());
        item.setRok(ksg.GetRok());
        item.setRokObr(ksg.GetRokObr());
        item.setRata(ksg.GetRata());
        item.setStatus(ksg.getStatus());
        item.setLaczne(ksg.getRazem());
        item.setIdDok(ksg.getIdDok());
        item.setTyp(ksg.getTyp());
        // Interest runs from the day after the posting's date: a date of 10 March gives 11 March,
        // and the calculation below starts from that same day.
        item.setDataOds(ksg.GetDataWyk() + 1);
        item.setKwota(kwota);
        // Interest is worked out on the principal as it stands in the item, so a rounded 100.04
        // bears interest as 100.00. The result is then rounded separately.
        const core::Currency ods = kalk_->getOdsetki(kwota, item.getDataOds(), date, idZobow, 0, false).getKwota();
        item.setOdsetki(zaokr ? zaokraglij(ods) : ods);
        tytul.addItem(item);
    }
}
