#include "Obligon/TYTULY/MAKERS/TytMakers.h"

#include "Obligon/EDIT/Editor.h"
#include "Obligon/TYTULY/TytEditor.h"
#include "Obligon/DATA4KSG/SumatorKosztow.h"
#include "Obligon/TYTULY/TytCounter.h"
#include "Obligon/TYTULY/Tytul.h"
#include "Obligon/TYTULY/Wl2Tyt.h"
#include "Obligon/TYTULY/Zal2Itms.h"
#include "core/DateTime.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/TIdK.h"
#include "konta/TKonto.h"
#include "manager/db/QueryDB.h"
#include "utils/kyutils/TMyIni.h"

// --- silent fill ------------------------------------------------------------------------

TytMakerSilent::TytMakerSilent()
    : ksiegowania_(std::make_unique<mng::QueryDB>(
          "SELECT * FROM OB_KSIEG WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W =:ID_KONTA_W AND ROK = :ROK AND "
          "(STATUS = 'N' OR STATUS = 'O')",
          nullptr)),
      upomnienia_(std::make_unique<mng::QueryDB>(
          "SELECT DATAPOTW, DATA_WYST , KOSZTY_NAL FROM OB_REJUP WHERE ID = :ID_SYSTEMU AND ID_KONTA =  :ID_KONTA_W "
          "ORDER BY DATAPOTW DESC",
          nullptr)),
      kodOdsetek_(std::make_unique<mng::QueryDB>(
          "SELECT MAX(ODSETKI) AS ODSETKI FROM VK_ZOBOW INNER JOIN OB_KONTA_W ON VK_ZOBOW.ID_ZOBOW = "
          "OB_KONTA_W.ID_ZOBOW WHERE OB_KONTA_W.ID_SYSTEMU = :ID_SYSTEMU AND OB_KONTA_W.ID_KONTA_W = :ID_KONTA_W",
          nullptr)),
      stopa_(std::make_unique<mng::QueryDB>(
          "SELECT PROCENT, DATA FROM VK_STOPY_PROC WHERE KOD = :KOD AND DATA = (SELECT MAX(DATA) FROM VK_STOPY_PROC "
          "WHERE KOD = :KOD)",
          nullptr)),
      konto_(std::make_unique<konta::TKonto>()),
      zal2Itms_(std::make_unique<Zal2Itms>()),
      wl2Tyt_(std::make_unique<Wl2Tyt>())
{
}

TytMakerSilent::~TytMakerSilent() = default;

void TytMakerSilent::openQueries(const Tytul& tytul)
{
    closeQueries();
    const TytulID& id = tytul.getId();
    const int system = id.getIdSystemu().getID();
    ksiegowania_->paramByName("ID_SYSTEMU").SetAsInteger(system);
    ksiegowania_->paramByName("ID_KONTA_W").SetAsInteger(id.getIdKontaW());
    ksiegowania_->paramByName("ROK").SetAsInteger(id.getRok());
    kodOdsetek_->paramByName("ID_SYSTEMU").SetAsInteger(system);
    kodOdsetek_->paramByName("ID_KONTA_W").SetAsInteger(id.getIdKontaW());
    upomnienia_->paramByName("ID_SYSTEMU").SetAsInteger(system);
    upomnienia_->paramByName("ID_KONTA_W").SetAsInteger(id.getIdKontaW());
    kodOdsetek_->open();
    // MAX of no rows is null: no code, no rate.
    stopa_->paramByName("KOD").SetAsInteger(kodOdsetek_->fieldByName("ODSETKI").AsInteger());
    Data4Ksg::SumatorKosztow::instance().obliczBiezacy(konta::TIdKW(system, id.getIdKontaW()));
    ksiegowania_->open();
    upomnienia_->open();
    stopa_->open();
}

void TytMakerSilent::loadKonto()
{
    konto_->Wyczysc();
    konto_->WczytajKonto(&ksiegowania_->dataSet(), "_");
    konto_->Bilansuj(true, true);
}

void TytMakerSilent::closeQueries()
{
    stopa_->close();
    upomnienia_->close();
    ksiegowania_->close();
    kodOdsetek_->close();
}

void TytMakerSilent::make(Tytul& tytul)
{
    // Number and signature count under the year of the title's own date of issue, read
    // before the id's date replaces it.
    const int rok = core::YearOf(tytul.getDataWyst());
    TytulID id = tytul.getId();
    id.setNumer(TytCounter::instance().getNumer(rok, id.getIdSystemu()));
    id.setSygnatura(SygnMakerFctry::get().make(rok, id));

    openQueries(tytul);
    loadKonto();
    tytul.setDataWyst(id.getData());

    data::DataSet& upom = upomnienia_->dataSet();
    if (!upom.IsEmpty()) {
        upom.First();
        tytul.setDataUpom(upom.FieldByName("DATA_WYST").AsDateTime());
        tytul.setDataPotw(upom.FieldByName("DATAPOTW").AsDateTime());
        tytul.setKoszty1(upom.FieldByName("KOSZTY_NAL").AsCurrency());
    } else {
        tytul.setDataUpom(0);
        tytul.setDataPotw(0);
        tytul.setKoszty1(core::Currency());
    }
    tytul.setKoszty(Data4Ksg::SumatorKosztow::instance().getKoszty());
    data::DataSet& st = stopa_->dataSet();
    tytul.setProcent(st.IsEmpty() ? 0.0f : static_cast<float>(st.FieldByName("PROCENT").AsFloat()));

    const kyutils::TMyIni ini;
    tytul.setBank(ini.readString("URZĄD", "Bank", ""));
    tytul.setNipWierz(ini.readString("URZĄD", "NIP", ""));
    tytul.setKonto(ini.readString("URZĄD", "Konto", ""));
    tytul.setOrgan(ini.readString("URZĄD", "Organ egzekucyjny", ""));
    tytul.setLzp(ini.readBool("TYT EDITOR", "ŁZP", true));
    tytul.setPattern(edit::wzorzecEdytora("TYT EDITOR", kWzorzecTytulu));

    tytul.setId(id);
    tytul.setStatus("D");
    wl2Tyt_->addWl(id, tytul);
    zal2Itms_->fromGrupyKsg(&konto_->m_Zaleglosc, id.getData(), tytul);
    tytul.roundOdsetki(true);
    closeQueries();
}

// --- factory ------------------------------------------------------------------------------

TytulMakerFactory& TytulMakerFactory::instance()
{
    static TytulMakerFactory fabryka;
    return fabryka;
}

TytulMakerFactory::~TytulMakerFactory() { clear(); }

void TytulMakerFactory::registerAll()
{
    if (zarejestrowane_)
        return;
    auto dodaj = [this](const char* nazwa, auto tworz) {
        std::unique_ptr<ITytulMaker>& m = makers_[nazwa];
        if (!m)
            m = tworz();
    };
    dodaj("TytMakerNone", [] { return std::make_unique<TytMakerNone>(); });
    dodaj("TytMakerSilent", [] { return std::make_unique<TytMakerSilent>(); });
    dodaj("TytMaker", [] { return std::make_unique<TytMaker>(); });
    dodaj("TytMakerDetail", [] { return std::make_unique<TytMakerDetail>(); });
    zarejestrowane_ = true;
}

ITytulMaker* TytulMakerFactory::get(const std::string& nazwa)
{
    // Nobody may have registered yet (the storage does not): a lookup never hands out none.
    registerAll();
    ITytulMaker* brak = makers_["TytMakerNone"].get();
    const auto it = makers_.find(nazwa);
    return it != makers_.end() && it->second ? it->second.get() : brak;
}

void TytulMakerFactory::clear()
{
    makers_.clear();
    zarejestrowane_ = false;
}
