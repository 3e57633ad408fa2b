/*
 * Lists the titles of one account and runs a modal edit of one of them. The constructor ties the
 * dialog's data sources to four streams once; open fills the list by the two account ids. edit
 * takes the four-part key from the list's current row, reopens the streams with it and shows the
 * dialog. OK writes the title stream and rereads the list; another result drops the changes.
 */
#include "obgui/UPOM/ListaTyt.h"

#include "core/Format.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "konta/DAReader.h"
#include "konta/ObTekst.h"
#include "konta/TIdK.h"
#include "obgui/UPOM/T_EdTytForm.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/StreamDB.h"
#include "ui/Types.h"

namespace konta {

namespace {

struct StatusTytulu {
    char litera;
    const char* nazwa;
};

// The search in nazwaStatusuTytulu runs over this table, so a letter missing here shows as an
// empty status name in the list.
constexpr StatusTytulu kStatusyTytulu[] = {{'W', "Wysłany"},  {'D', "Wydrukowany"}, {'O', "Odebrany"},
                                           {'Z', "Zwrócony"}, {'A', "Anulowany"},   {'P', "Opłacony"}};

// All four queries take their numbers in the same order: system, account, title number, year. edit
// passes them by position, so a changed order of conditions here would silently select another
// title.
constexpr const char* kListaTytTytul =
    "SELECT K.* FROM OB_TYTWYK K WHERE K.ID_SYSTEMU = %d AND K.ID_KONTA_W=%d AND K.NUMER=%d AND K.ROK =%d";
constexpr const char* kListaTytDluznik =
    "SELECT BM.*, BA.* FROM OB_TYTWYK K INNER JOIN NM_MAIN BM ON(BM.ID_OSOBY = K.ID_OSOBY) INNER JOIN  NM_ADRES BA "
    "ON ( BA.ID_OSOBY =K.ID_OSOBY AND  BA.ID_ADRESU =K.ID_ADRESU) WHERE K.ID_SYSTEMU = %d AND K.ID_KONTA_W=%d AND "
    "K.NUMER=%d AND K.ROK =%d";
// The title's year is compared with ROK_TYT here, because this table also holds ROK_KSG, the year
// of the ledger entry used in the join.
constexpr const char* kListaTytPozycje =
    "SELECT IZ.NAZWA AS Nazwa, K.DATA_ODS AS Termin, K.KWOTA AS Kwota, K.ODSETKI As Odsetki FROM OB_TYT2KSIEG K "
    "INNER JOIN OB_KSIEG KS ON (KS.ID_KSG = K.ID_KSG AND KS.ROK=K.ROK_KSG AND KS.ID_SYSTEMU = K.ID_SYSTEMU)  INNER "
    "JOIN VK_ZOBOW IZ ON (IZ.ID_ZOBOW = KS.ID_ZOBOW) WHERE K.ID_SYSTEMU = %d AND K.ID_KONTA_W=%d AND K.NUMER=%d AND "
    "K.ROK_TYT =%d";
constexpr const char* kListaTytWspolwl =
    "SELECT BM.NAZWA FROM OB_TYT2OS K INNER JOIN NM_MAIN BM ON(BM.ID_OSOBY = K.ID_OSOBY) INNER JOIN  NM_ADRES BA ON ( "
    "BA.ID_OSOBY =K.ID_OSOBY AND  BA.ID_ADRESU =K.ID_ADRESU) WHERE K.ID_SYSTEMU = %d AND K.ID_KONTA_W=%d AND "
    "K.NUMER=%d AND K.ROK =%d";

}  // namespace

// Only the first character decides: "W" and "Wx" both give "Wysłany".
std::string nazwaStatusuTytulu(const std::string& status)
{
    if (!status.empty())
        for (const StatusTytulu& s : kStatusyTytulu)
            if (s.litera == status[0])
                return s.nazwa;
    return {};
}

ListaTyt::ListaTyt()
    : dialog_(std::make_unique<T_EdTytForm>()), lista_(std::make_unique<hvda::DAReader>(1))
{
    mng::Query q;
    q.setColumns("TW.*");
    q.setFrom(" OB_TYTWYK TW ");
    // The two parameter names are the ones open fills; they have to stay the same in both places.
    q.addWhere(new mng::ComparePredicate("ID_SYSTEMU", ":ID_SYSTEMU"));
    q.addWhere(new mng::ComparePredicate("ID_KONTA_W", ":ID_KONTA_W"));
    // The reader adds NAZ_STATUS as a placeholder column; its text is the row's status name.
    lista_->addField("NAZ_STATUS", [this](data::Field&, std::string& tekst, bool) {
        // Runs when the text is asked for and reads the row the list then stands on. It reaches
        // the list through this object, one reason why the class must not be copied. Without a
        // STATUS field the text is empty.
        const data::Field* status = lista_->dataSet().FindField("STATUS");
        tekst = status ? nazwaStatusuTytulu(status->AsString()) : std::string();
    });
    lista_->setQuery(q);

    tytul_ = std::make_unique<mng::StreamDB>();
    dluznik_ = std::make_unique<mng::StreamDB>();
    pozycje_ = std::make_unique<mng::StreamDB>();
    wspolwl_ = std::make_unique<mng::StreamDB>();
    // The sources keep plain pointers to datasets the streams own. edit therefore closes and
    // reopens the same streams and never replaces them.
    dialog_->m_GlWlDS.SetDataSet(&dluznik_->dataSet());
    dialog_->m_NalDS.SetDataSet(&pozycje_->dataSet());
    dialog_->m_WspDS.SetDataSet(&wspolwl_->dataSet());
    dialog_->setTytDataSet(&tytul_->dataSet());
}

// dialog_ is declared first, so the default order would destroy it last, after the streams its
// sources point to. The explicit resets turn that round.
ListaTyt::~ListaTyt()
{
    // The dialog's sources let go of the streams before these go.
    dialog_.reset();
    wspolwl_.reset();
    pozycje_.reset();
    dluznik_.reset();
    tytul_.reset();
    lista_.reset();
}

void ListaTyt::open(const TIdKW& konto)
{
    lista_->close();
    lista_->param("ID_SYSTEMU").setInteger(konto.getId1());
    lista_->param("ID_KONTA_W").setInteger(konto.getId2());
    lista_->open();
}

void ListaTyt::close() { lista_->close(); }

data::DataSet& ListaTyt::dataSet() { return lista_->dataSet(); }

void ListaTyt::edit()
{
    if (!lista_->dataSet().Active())
        return;  // never opened: no account, no title
    const int system = lista_->field("ID_SYSTEMU").asInteger();
    const int konto = lista_->field("ID_KONTA_W").asInteger();
    const int numer = lista_->field("NUMER").asInteger();
    const int rok = lista_->field("ROK").asInteger();
    // Closes the three read-only streams on every way out of edit, also when a query or the write
    // throws. It is set up before the first stream is opened, so a failure halfway is covered too.
    // The title stream is left out and is closed at the start of the next edit.
    struct Zamknij {
        ListaTyt& l;
        ~Zamknij()
        {
            l.dluznik_->close();
            l.pozycje_->close();
            l.wspolwl_->close();
        }
    } zamknij{*this};

    tytul_->close();
    tytul_->openSQL(core::Format(kListaTytTytul, system, konto, numer, rok));
    dluznik_->close();
    dluznik_->openSQL(core::Format(kListaTytDluznik, system, konto, numer, rok));
    pozycje_->close();
    pozycje_->openSQL(core::Format(kListaTytPozycje, system, konto, numer, rok));
    // A column not found in the result is passed over instead of failing the edit.
    for (const char* nazwa : {"KWOTA", "ODSETKI"})
        if (data::Field* f = pozycje_->findField(nazwa))
            setCurrencyField(*f, true);
    wspolwl_->close();
    wspolwl_->openSQL(core::Format(kListaTytWspolwl, system, konto, numer, rok));

    if (dialog_->ShowModal() == ui::mrOk) {
        // The write comes before the list is reopened, so that the reread rows carry the new
        // status.
        tytul_->applyUpdates();
        // The list's account again (an empty list has no row to read it from).
        if (!lista_->dataSet().IsEmpty())
            open(TIdKW(lista_->field("ID_SYSTEMU").asInteger(), lista_->field("ID_KONTA_W").asInteger()));
    } else {
        // First the row still being edited is given up, then the changes already posted but not
        // yet written.
        tytul_->cancel();
        tytul_->cancelUpdates();
    }
}

}  // namespace konta
