#include "Ob2CxIBX.h"

#include <chrono>
#include <exception>
#include <thread>

#include "core/Convert.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/DAReader.h"
#include "konta/DBCounter.h"
#include "konta/SLREJESTRDC/SlRejestr.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "utils/kyutils/TMyIni.h"

namespace kwity {

namespace {

const char* const kSqlInsert =
    "INSERT INTO CX_OPERACJE (IDOPER, KOD_RODZ, PRZ_ROZ, KWOTA, ODSETKI, KOSZTY, STATUS, DATA_CZAS, KOD_KWITU, "
    "NR_KWITU, RATA, NR_EW, OPERATOR, OPERATOR_ZEWN, NAZWA, ADRES, NIP, DATA, NUMER, NOTES, FORMA_WPLAT, NR_KSG, "
    "ID_SYSTEMU, ID_KONTA_W, ID_KSG, ROK_KSG) VALUES (:IDOPER, :KOD_RODZ, :PRZ_ROZ, :KWOTA, :ODSETKI, :KOSZTY, "
    ":STATUS, :DATA_CZAS, :KOD_KWITU, :NR_KWITU, :RATA, :NR_EW, :OPERATOR, :OPERATOR_ZEWN, :NAZWA, :ADRES, :NIP, "
    ":DATA, :NUMER, :NOTES, :FORMA_WPLAT, :NR_KSG, :ID_SYSTEMU, :ID_KONTA_W, :ID_KSG, :ROK_KSG)";
const char* const kSqlRodzaj = "SELECT KOD_RODZ FROM CX_SLOW_RODZ WHERE DOS_RODZ = :ID_ZOBOW";
const char* const kSqlOznacz =
    " UPDATE OB_KSIEG SET KASA ='P' WHERE ROK = :ROK AND ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W "
    "AND NUMER_WPL =:NUMER_WPL ";

[[noreturn]] void rethrowWith(const std::string& prefix, const std::exception& e) {
    throw core::Exception(prefix + "\n" + e.what());
}

} // namespace

Ob2CxIBX::Ob2CxIBX()
    : transakcja_(std::make_unique<mng::TransactionDB>()),
      licznik_(std::make_unique<hvtools::DBCounter>()),
      pause_([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }) {
    insert_ = std::make_unique<mng::QueryDB>(*transakcja_, kSqlInsert, nullptr);
    rodzaj_ = std::make_unique<mng::QueryDB>(kSqlRodzaj, nullptr);
    oznacz_ = std::make_unique<mng::QueryDB>(*transakcja_, kSqlOznacz, nullptr);
    licznik_->setRethrow(1);
    licznik_->addCode(1, mng::SysID(256), "CXIDOP", "Generator CX_OERACJE IDOPER,0", 1);
    podniesLicznik();
}

void Ob2CxIBX::podniesLicznik() {
    mng::QueryDB max("SELECT MAX(IDOPER) MAX_ID FROM CX_OPERACJE", nullptr);
    max.open();
    const int maxId = hvda::FieldFacade("MAX_ID", &max.dataSet()).asInteger();
    max.close();
    // Only ever forward: another workstation may hold a reserved id whose row is not
    // committed yet, which the largest id of the table does not show.
    licznik_->raiseTo(maxId + 1);
}

bool Ob2CxIBX::idZajete(int id) {
    try {
        mng::QueryDB q("SELECT COUNT(*) ILE FROM CX_OPERACJE WHERE IDOPER = :IDOPER", nullptr);
        hvda::ParamFacade(q.paramByName("IDOPER")).setInteger(id);
        q.open();
        const bool jest = hvda::FieldFacade("ILE", &q.dataSet()).asInteger() > 0;
        q.close();
        return jest;
    } catch (const std::exception&) {
        return true;  // unknown: a gap is harmless, an id given out twice is not
    }
}

Ob2CxIBX::~Ob2CxIBX() {
    if (transakcja_ && transakcja_->isActive()) transakcja_->rollback();
}

bool Ob2CxIBX::init() {
    const kyutils::TMyIni ini;
    status_ = ini.readString("KOLEJKA", "Status", "A");
    kodKwitu_ = ini.readString("KOLEJKA", "Kod kwitu", "K103");
    kodKwituRoz_ = ini.readString("KOLEJKA", "Kod kwitu roz", "KW");
    bezNumeru_ = ini.readBool("KOLEJKA", "Bez numeru wpłaty", false);
    return true;
}

int Ob2CxIBX::getKodRodz(int idZobow) {
    rodzaj_->close();
    hvda::ParamFacade(rodzaj_->paramByName("ID_ZOBOW")).setInteger(idZobow);
    rodzaj_->open();
    int kod = 0;
    if (!rodzaj_->isEmpty()) kod = hvda::FieldFacade("KOD_RODZ", &rodzaj_->dataSet()).asInteger();
    rodzaj_->close();
    return kod;
}

void Ob2CxIBX::insKwity2Kol(const TKwity& kwity) {
    try {
        const int oper = mng::ManagerDB::instance().getUser().getID();
        hvda::ParamFacade(insert_->paramByName("OPERATOR")).setInteger(oper);
        hvda::ParamFacade(insert_->paramByName("OPERATOR_ZEWN")).setInteger(oper);
        hvda::ParamFacade(insert_->paramByName("NAZWA")).setString(kwity.NazwaPlatnika);
        hvda::ParamFacade(insert_->paramByName("ADRES")).setString(kwity.AdresPlatnika);
        hvda::ParamFacade(insert_->paramByName("NIP")).setString(kwity.NipPlatnika);
        hvda::ParamFacade(insert_->paramByName("RATA")).setString(core::AnsiLowerCase(kwity.OpisRaty));
        for (const auto& [key, kwit] : kwity) static_cast<IOb2Cx&>(*this).insKwit2Kol(kwit);
    } catch (const std::exception& e) {
        rethrowWith("Błąd przy przesyłaniu wpłaty do kolejki WIN\nOb2CxIBX::insKwity2Kol(const TKwity & _Kwit)", e);
    }
}

void Ob2CxIBX::insKwit2Kol(const TKwit& kwit) {
    try {
        const std::string forma = kyutils::TMyIni().readString("TEMP", "Forma wpłat", "G");
        const TKwitPos& p = kwit.Pierwsza();
        auto par = [this](const char* name) { return hvda::ParamFacade(insert_->paramByName(name)); };
        par("KOD_RODZ").setInteger(getKodRodz(p.IdZobow));
        par("PRZ_ROZ").setString(p.Rodzaj);
        par("KWOTA").setCurrency(p.KwotaP + p.KwotaZ);
        par("ODSETKI").setCurrency(p.Ods);
        par("KOSZTY").setCurrency(p.Koszty);
        par("NOTES").setString(p.Uwagi);
        par("FORMA_WPLAT").setString(forma);
        par("STATUS").setString(status_);
        par("DATA_CZAS").setDate(p.Data);
        par("NR_EW").setString(p.NrEw);
        par("NR_KWITU").setInteger(bezNumeru_ ? 0 : kwit.Nr);
        par("KOD_KWITU").setString(bezNumeru_ ? std::string() : p.Rodzaj == "R" ? kodKwituRoz_ : kodKwitu_);
        if (par("RATA").asString().empty() && p.NrRaty > "0") par("RATA").setString(p.NrRaty);
        par("ID_KONTA_W").setString(core::IntToStr(kwit.IdKontaW));
        par("ID_SYSTEMU").setInteger(kwit.IdSystemu);
        par("NUMER").setInteger(kwit.IdSystemu);
        par("DATA").setDate(kwit.DataKsg);
        par("NR_KSG").setInteger(kwit.Nr);
        par("ID_KSG").setInteger(kwit.Nr);
        const int rok = fkdict::SlRejestr::instance().getRok(mng::SysID(kwit.IdSystemu));
        par("ROK_KSG").setInteger(rok);
        hvda::ParamFacade(oznacz_->paramByName("NUMER_WPL")).setInteger(kwit.Nr);
        hvda::ParamFacade(oznacz_->paramByName("ID_KONTA_W")).setString(core::IntToStr(kwit.IdKontaW));
        hvda::ParamFacade(oznacz_->paramByName("ID_SYSTEMU")).setInteger(kwit.IdSystemu);
        hvda::ParamFacade(oznacz_->paramByName("ROK")).setInteger(rok);

        for (int attempts = 10;;) {
            bool reserved = false;
            int id = 0;
            try {
                id = licznik_->getValue();   // raises when it reserved nothing
                reserved = true;
                par("IDOPER").setInteger(id);
                if (!transakcja_->isActive()) transakcja_->startTransaction();
                insert_->execute();
                markKsieg(kwit);
                transakcja_->commit();
            } catch (const std::exception&) {
                --attempts;
                try {
                    if (transakcja_->isActive()) transakcja_->rollback();
                } catch (const std::exception&) {
                }
                if (reserved) {
                    // An id a row already holds goes back to no one: the counter moves past
                    // the table instead.
                    try {
                        if (idZajete(id))
                            podniesLicznik();
                        else
                            licznik_->cancel(id);
                    } catch (const std::exception&) {
                    }
                }
                pause_(1000);
                if (attempts == 0) throw;
                continue;
            }
            try {
                licznik_->apply(id);
            } catch (const std::exception&) {
            }
            break;
        }
    } catch (const std::exception& e) {
        rethrowWith("Ob2CxIBX::insKwit2Kol(const TKwit & _Kwit)", e);
    }
}

void Ob2CxIBX::markKsieg(const TKwit&) {
    // In the row's transaction: the row and the mark are committed together.
    oznacz_->execute();
}

} // namespace kwity
