/*
 * Stores an issued title in the database and marks the reminders that led to it. instance() builds
 * the single object and prepares its statements once; save() then asks the user, takes a number if
 * needed and writes the title row, the co-debtors and the items in one transaction. The number is
 * reserved in TytCounter before that transaction, given back by cancel() on failure and confirmed
 * by apply() after the commit. countActive() stands apart and only reads.
 */
#include "TytulMan.h"

#include "core/Convert.h"
#include "Tytul.h"
#include "TytCounter.h"
#include "core/Exception.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/TIdK.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/formatki/TMessageDlg.h"

namespace {

constexpr const char* kTytulManZrodlo = "Obligon\\TYTULY\\lib\\source\\TytulMan";

// Turns a caught error into a VKEDefault that keeps its message and adds the caller's text,
// usually the signature of the failing method. It never returns, so nothing after a call to it
// runs.
[[noreturn]] void tytulManBlad(const core::Exception& e, const std::string& dopisek, const char* funkcja, int linia)
{
    const std::string tekst = e.message() + dopisek;
    throw mng::VKEDefault(tekst, tekst, kTytulManZrodlo, funkcja, linia);
}

std::unique_ptr<TytulMan>& tytulManObj()
{
    // A local static is created on first use, so the holder exists even when it is asked for
    // during the start of the program.
    static std::unique_ptr<TytulMan> obj;
    return obj;
}

}  // namespace

TytulMan::TytulMan() = default;

TytulMan::~TytulMan()
{
    // The statements made by the transaction's newQuery go first and the transaction last. The
    // explicit order keeps this true however the members are declared.
    insTyt_.reset();
    insOs_.reset();
    insKsg_.reset();
    upomnienia_.reset();
    oznacz_.reset();
    aktywne_.reset();
    transakcja_.reset();
}

TytulMan& TytulMan::instance()
{
    auto& obj = tytulManObj();
    if (!obj) obj.reset(new TytulMan());
    // Tested on each call and not only after creation: if preparing throws, the object stays but
    // the flag is still false, so the next call tries again.
    if (!obj->przygotowany_) obj->przygotuj();
    return *obj;
}

// Destroys the object with its statements and transaction. References taken from instance()
// earlier are invalid afterwards; the next instance() call builds a new object.
void TytulMan::zwolnij() { tytulManObj().reset(); }

void TytulMan::przygotuj()
{
    // Everything is built in local variables first, so an error in any statement leaves the
    // members as they were.
    auto t = std::make_unique<mng::TransactionDB>();
    auto ins1 = t->newQuery(
        "INSERT INTO OB_TYTWYK ( ID_SYSTEMU, ID_KONTA_W, NUMER, ROK, ID_ZOBOW, DATA_WYST, ID_OSOBY, ID_ADRESU, "
        "KOSZTY, STATUS, OPERATOR, SYGNATURA) VALUES (:ID_SYSTEMU, :ID_KONTA_W, :NUMER, :ROK, :ID_ZOBOW, "
        ":DATA_WYST, :ID_OSOBY, :ID_ADRESU, :KOSZTY, :STATUS, :OPERATOR, :SYGNATURA)",
        nullptr);
    auto ins2 = t->newQuery(
        "INSERT INTO OB_TYT2OS ( NUMER, ROK, ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) VALUES ( "
        ":NUMER, :ROK, :ID_SYSTEMU, :ID_KONTA_W, :ID_OSOBY, :ID_ADRESU, :STATUS)",
        nullptr);
    auto ins3 = t->newQuery(
        "INSERT INTO OB_TYT2KSIEG ( ID_KSG, ROK_KSG, NUMER, ROK_TYT, DATA_ODS, ODSETKI, STATUS, ID_SYSTEMU, "
        "ID_KONTA_W, KWOTA) VALUES ( :ID_KSG, :ROK_KSG, :NUMER, :ROK_TYT, :DATA_ODS, :ODSETKI, :STATUS, "
        ":ID_SYSTEMU, :ID_KONTA_W, :KWOTA)",
        nullptr);
    // DISTINCT because one reminder can match through several OB_ZALUP rows, and it needs marking
    // only once.
    auto upom = t->newQuery(
        std::string("SELECT DISTINCT R.ROK, R.ID, R.RODZAJ, R.NUMER FROM OB_REJUP R ") +
            " INNER JOIN OB_ZALUP Z ON(R.ROK = Z.ROK AND R.ID = Z.ID_SYSTEMU AND R.RODZAJ = Z.RODZAJ AND "
            "R.NUMER = Z.NUMER) " +
            " WHERE R.ID = :ID_SYSTEMU  AND R.ID_KONTA = :ID_KONTA_W AND Z.ROK_KSG = :ROK AND Z.ID_KSG = :ID_KSG ",
        nullptr);
    // The condition STATUS='O' lets a reminder be marked once: after the change to 'T' a second
    // run finds no row, so the title that came first keeps its mark.
    auto oznacz = t->newQuery(
        "UPDATE OB_REJUP SET STATUS = 'T', TYT_NUMER = :TYTNUMER WHERE ROK = :ROK_UPOM AND ID = :ID_SYSTEMU AND "
        "RODZAJ = :RODZAJ AND NUMER = :NUMER AND STATUS='O' ",
        nullptr);
    // Created on its own, not from the transaction, because countActive() is used outside save().
    auto aktywne = std::make_unique<mng::QueryDB>(
        "SELECT COUNT(*) LICZ FROM OB_TYTWYK WHERE ID_SYSTEMU= :ID_SYSTEMU AND ID_KONTA_W =:ID_KONTA_W AND "
        "(STATUS='W' OR STATUS='D' OR STATUS='O' OR STATUS='Z') ",
        nullptr);
    // The statements die before their transaction.
    insTyt_.reset();
    insOs_.reset();
    insKsg_.reset();
    upomnienia_.reset();
    oznacz_.reset();
    aktywne_.reset();
    transakcja_ = std::move(t);
    insTyt_ = std::move(ins1);
    insOs_ = std::move(ins2);
    insKsg_ = std::move(ins3);
    upomnienia_ = std::move(upom);
    oznacz_ = std::move(oznacz);
    aktywne_ = std::move(aktywne);
    // Set last, so the flag is true only when all statements are in place.
    przygotowany_ = true;
}

void TytulMan::save(const Tytul& tytul)
{
    // The title arrives as const, so a newly reserved number goes into this copy. The caller's
    // object does not receive it.
    Tytul kopia(tytul);
    TytulID id = kopia.getId();
    try {
        // Any answer but 6 leaves before a number is reserved or the transaction started, so there
        // is nothing to undo.
        if (mng::showQuestion("Czy zatwierdzić wystawiony tytuł?", "ZATWIERDZANIE TYTUŁU", 4) != 6) return;
        if (id.getNumer() <= 0) {
            // The counter is chosen by the year of the issue date and the system. A title that
            // already has a number above 0 keeps it and skips this step.
            id.setNumer(TytCounter::instance().getNumer(core::YearOf(kopia.getDataWyst()), id.getIdSystemu()));
            kopia.setId(id);
        }
        // The three writes stand or fall together, including the reminder marks set inside
        // saveZal, whose statements belong to the same transaction.
        transakcja_->startTransaction();
        saveTyt(kopia);
        saveWl(kopia);
        saveZal(kopia);
        transakcja_->commit();
    } catch (const core::Exception& e) {
        try {
            // The error may have come before the start, for example from the counter, and then
            // there is nothing to roll back. A failure of the rollback itself is swallowed so that
            // the first error is the one reported.
            if (transakcja_->isActive()) transakcja_->rollback();
        } catch (const core::Exception&) {
        }
        std::string dopisek = "\rvoid TytulMan::save ( const Tytul& _Tytul )";
        try {
            TytCounter::instance().cancel();
        } catch (const core::Exception& c) {
            // A failed return of the number is added to the text and does not replace the error
            // that stopped the save.
            dopisek = "\rNie oddano zarezerwowanego numeru lub sygnatury: " + c.message() + dopisek;
        }
        tytulManBlad(e, dopisek, "TytulMan::save", __LINE__);
    }
    // Stored: the number and signature are used now, whatever their confirmation does.
    try {
        TytCounter::instance().apply();
    } catch (const core::Exception& e) {
        // The commit has succeeded, so cancel() must not run here: it would release a number that
        // a stored title uses. The message therefore says that the title is saved and names its
        // number, year and signature.
        const std::string tekst = "Tytuł wykonawczy numer " + core::IntToStr(id.getNumer()) + " z roku " +
                                  core::IntToStr(id.getRok()) + ", sygnatura \"" + id.getSygnatura() +
                                  "\", został zapisany, ale nie zatwierdzono jego numeru i sygnatury w "
                                  "licznikach:\r" +
                                  e.message() + "\rvoid TytulMan::save ( const Tytul& _Tytul )";
        throw mng::VKEDefault(tekst, tekst, kTytulManZrodlo, "TytulMan::save", __LINE__);
    }
}

void TytulMan::saveTyt(const Tytul& tytul)
{
    const TytulID& id = tytul.getId();
    std::string parametry;
    try {
        mng::QueryDB& q = *insTyt_;
        q.paramByName("ID_SYSTEMU").SetAsInteger(id.getIdSystemu().getID());
        q.paramByName("ID_KONTA_W").SetAsInteger(id.getIdKontaW());
        q.paramByName("NUMER").SetAsInteger(id.getNumer());
        q.paramByName("ROK").SetAsInteger(id.getRok());
        // With argument 0 this is the liability of a title with one item, and 0 for a title with
        // none or several.
        q.paramByName("ID_ZOBOW").SetAsInteger(tytul.getIdZobow(0));
        q.paramByName("DATA_WYST").SetAsDateTime(core::DateOf(tytul.getDataWyst()));
        q.paramByName("ID_OSOBY").SetAsInteger(tytul.getPodmiot().getIdOsoby());
        q.paramByName("ID_ADRESU").SetAsInteger(tytul.getPodmiot().getIdAdresu());
        q.paramByName("KOSZTY").SetAsCurrency(tytul.getKoszty());
        q.paramByName("STATUS").SetAsString(tytul.getStatus());
        q.paramByName("OPERATOR").SetAsInteger(mng::Manager::getInstance().getUserID());
        q.paramByName("SYGNATURA").SetAsString(id.getSygnatura());
        // Put together before the execute and declared outside the try, so the catch can show
        // which title failed. If setting a parameter fails, the text is still empty.
        parametry = " Parametry: ID_SYSTEMU :" + core::IntToStr(id.getIdSystemu().getID()) + " ID_KONTA_W :" +
                    core::IntToStr(id.getIdKontaW()) + " NUMER :" + core::IntToStr(id.getNumer()) + " rOK :" +
                    core::IntToStr(id.getRok()) + " ";
        q.execute();
    } catch (const core::Exception& e) {
        tytulManBlad(e, parametry + "\rvoid TytulMan::saveTyt ( const Tytul& _Tytul )", "TytulMan::saveTyt",
                     __LINE__);
    }
}

void TytulMan::saveWl(const Tytul& tytul)
{
    const TytulID& id = tytul.getId();
    try {
        mng::QueryDB& q = *insOs_;
        for (const TytulPodmiot& p : tytul.getPodmioty()) {
            // The main owner is skipped because the title row already holds the main debtor's ids.
            // The test matches the one in Tytul::getWspolnik, so the stored co-debtors are those
            // it counts.
            if (p.getStatus() == "G" || p.getWybor() != "T") continue;
            q.paramByName("NUMER").SetAsInteger(id.getNumer());
            q.paramByName("ROK").SetAsInteger(id.getRok());
            q.paramByName("ID_SYSTEMU").SetAsInteger(id.getIdSystemu().getID());
            q.paramByName("ID_KONTA_W").SetAsInteger(id.getIdKontaW());
            q.paramByName("ID_OSOBY").SetAsInteger(p.getPodmiotID().getIdOsoby());
            q.paramByName("ID_ADRESU").SetAsInteger(p.getPodmiotID().getIdAdresu());
            q.paramByName("STATUS").SetAsString(p.getStatus());
            q.execute();
        }
    } catch (const core::Exception& e) {
        tytulManBlad(e, "\rvoid TytulMan::saveWl ( const Tytul& _Tytul )", "TytulMan::saveWl", __LINE__);
    }
}

void TytulMan::saveZal(const Tytul& tytul)
{
    const TytulID& id = tytul.getId();
    try {
        mng::QueryDB& q = *insKsg_;
        // Goes through the list and not the summed map, so each posting gets its own row with its
        // own id, even when several were added up under one key.
        for (const TytulItem& i : tytul.getItems()) {
            q.paramByName("ID_KSG").SetAsInteger(i.getIdKsg());
            q.paramByName("ROK_KSG").SetAsInteger(i.getRok());
            q.paramByName("NUMER").SetAsInteger(id.getNumer());
            q.paramByName("ROK_TYT").SetAsInteger(id.getRok());
            q.paramByName("DATA_ODS").SetAsDateTime(core::DateOf(i.getDataOds()));
            q.paramByName("ODSETKI").SetAsCurrency(i.getOdsetki());
            q.paramByName("STATUS").SetAsString(i.getStatus());
            q.paramByName("ID_SYSTEMU").SetAsInteger(id.getIdSystemu().getID());
            q.paramByName("ID_KONTA_W").SetAsInteger(id.getIdKontaW());
            q.paramByName("KWOTA").SetAsCurrency(i.getKwota());
            q.execute();
            // The posting may have been reminded under its earlier year and id, so both pairs are
            // looked up, the earlier one first.
            setItm2Upom(id, i, true);
            setItm2Upom(id, i, false);
        }
    } catch (const core::Exception& e) {
        tytulManBlad(e, "\rvoid TytulMan::saveZal ( const Tytul& _Tytul )", "TytulMan::saveZal", __LINE__);
    }
}

void TytulMan::setItm2Upom(const TytulID& id, const TytulItem& item, bool wczesniejszy)
{
    try {
        mng::QueryDB& q = *upomnienia_;
        // The statement is shared by all items, so a result left open is closed before new
        // parameters are set.
        q.close();
        // Year and id must come from the same pair: an item with 2022/50 as the earlier and
        // 2023/80 as the present posting is looked up as 2022/50 when the flag is true and as
        // 2023/80 when false.
        q.paramByName("ROK").SetAsInteger(wczesniejszy ? item.getRokObr() : item.getRok());
        q.paramByName("ID_KSG").SetAsInteger(wczesniejszy ? item.getOldIdKsg() : item.getIdKsg());
        q.paramByName("ID_SYSTEMU").SetAsInteger(id.getIdSystemu().getID());
        q.paramByName("ID_KONTA_W").SetAsInteger(id.getIdKontaW());
        q.open();
        for (; !q.isEof(); q.next()) {
            mng::QueryDB& u = *oznacz_;
            u.close();
            // TYT_NUMER receives the title's signature as text, not its number.
            u.paramByName("TYTNUMER").SetAsString(id.getSygnatura());
            u.paramByName("ROK_UPOM").SetAsInteger(q.fieldByName("ROK").AsInteger());
            u.paramByName("RODZAJ").SetAsString(q.fieldByName("RODZAJ").AsString());
            u.paramByName("NUMER").SetAsInteger(q.fieldByName("NUMER").AsInteger());
            u.paramByName("ID_SYSTEMU").SetAsInteger(q.fieldByName("ID").AsInteger());
            u.execute();
        }
        q.close();
    } catch (const core::Exception& e) {
        // Closed here too, because the error may have struck in the middle of the loop with the
        // result still open.
        upomnienia_->close();
        tytulManBlad(e,
                     " void TytulMan::setItm2Upom (const TytulID & _Id, const TytulItem& _Item )\r" +
                         id.getSygnatura(),
                     "TytulMan::setItm2Upom", __LINE__);
    }
}

// True when the account has at least one title in status W, D, O or Z. There is no catch here, so
// a database error reaches the caller unchanged, without the text the saving methods add.
bool TytulMan::countActive(const konta::TIdKW& konto)
{
    mng::QueryDB& q = *aktywne_;
    q.close();
    q.paramByName("ID_SYSTEMU").SetAsInteger(konto.getId1());
    q.paramByName("ID_KONTA_W").SetAsInteger(konto.getId2());
    q.open();
    // COUNT(*) without grouping returns exactly one row, 0 when nothing matches, so no end-of-data
    // test is needed.
    const int licz = q.fieldByName("LICZ").AsInteger();
    q.close();
    return licz > 0;
}
