#include "KsiegowyDb.h"

#include <filesystem>

#include "Obligon/DATA4KSG/DaneKonta.h"
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/ListaNalCtrl.h"
#include "data/Field.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/KsgZapis.h"
#include "konta/DBCounter.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "konta/SLODSOBDC/SlOdsOBDC.h"
#include "konta/SLZOBDC/SlZob.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "manager/Manager.h"
#include "utils/kyutils/TMyIni.h"

namespace {

struct KsiegowyDbKwity : ksiegowy::Pokwitowania {
    explicit KsiegowyDbKwity(std::shared_ptr<Zapisane> z) : z_(std::move(z)) {}
    int execute(int pokaz, int druk) override {
        z_->zdarzenia.push_back("kwity " + std::to_string(pokaz) + "," + std::to_string(druk));
        z_->winien = winien;
        z_->rataOd = rataOd;
        z_->rataDo = rataDo;
        z_->naCzas = rataBiezaca;
        z_->liczbaKwitow = liczbaKwitow();
        return z_->wynikKwitow;
    }
    std::shared_ptr<Zapisane> z_;
};

struct KsiegowyDbKontrola : ksiegowy::KontrolaUpomnien {
    explicit KsiegowyDbKontrola(std::shared_ptr<Zapisane> z) : z_(std::move(z)) {}
    int execute(const konta::TIdKW& k) override {
        z_->zdarzenia.push_back("kontrola " + std::to_string(k.getId1()) + "/" + std::to_string(k.getId2()));
        return 2;
    }
    std::shared_ptr<Zapisane> z_;
};

}  // namespace

KsiegowyDb::KsiegowyDb() {
    exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, ROK) values (8, 'OBLIGON', 'Księga', 2024)");
    exec("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NRB, UWAGI) values (8, 120, '1', 'Kowalski')");
    exec("insert into VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) values (1, 'Podatkowe', 'R', 'T', 365)");
    exec("insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (1, '2023-09-07', 15.00, 'R')");
    const std::vector<std::pair<int, const char*>> zob = {{14, "Podatek od nieruchomości"}, {20, "Opłata śmieciowa"},
                                                          {21, "Podatek od środków transportu"}};
    int kk = 40;
    for (const auto& [id, nazwa] : zob) {
        exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD, ODSETKI) values (" +
             std::to_string(id) + ", 'Z" + std::to_string(id) + "', '" + nazwa + "', 2, 0, 0)");
        exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, OPIS) values (" + std::to_string(id) + ", " +
             std::to_string(++kk) + ", 'K')");
        exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 120, " +
             std::to_string(id) + ", " + std::to_string(kk) + ")");
    }
    hvtools::DBCounter c;
    c.setRethrow(1);
    c.addCode(1, mng::SysID(8), "OBIDKS", "Identyfikatory", 1000);
    c.addCode(2024, mng::SysID(8), "OBNRWP", "Numery wpłat", 7);
    ksg.setIdKW(konta::TIdKW(8, 120));
    ksg.setIdKK(konta::TIdKK(14, 41));
    ksg.SetRok(2024);
    ksg.setBiezace(true);
    ksg.setTyp('W');
    ksg.setForma("G");
    ksg.SetOperator(3);
    ksg.SetUwagi("Kasa");
    ksg.SetDataKsg(core::EncodeDate(2024, 3, 20));
    ksg.SetDataWyk(core::EncodeDate(2024, 3, 20));
    ksiegowy::uslugi().pokwitowania = [z = zapis] { return std::make_unique<KsiegowyDbKwity>(z); };
    ksiegowy::uslugi().kontrola = [z = zapis] { return std::make_unique<KsiegowyDbKontrola>(z); };
    ksiegowy::uslugi().czyDrukowac = [](const std::string&) { return true; };
    ksiegowy::KsgZapis::setPauza(1);
    ksiegowy::kosztyUpomnien() = {};
    mng::Manager::getInstance().setErrorDialog(
        [this](const mng::VKException::Info& info, const std::string*, const std::string*) {
            bledy.push_back(info.getExceptionMessage());
        });
}

KsiegowyDb::~KsiegowyDb() {
    mng::Manager::getInstance().setErrorDialog({});
    ksiegowy::uslugi() = {};
    ksiegowy::kosztyUpomnien() = {};
    ksiegowy::oknaMetod() = {};
    ksiegowy::KsgZapis::setPauza(1000);
    Data4Ksg::DKFactory::zwolnij();
    fkdict::SlZob::zwolnij();
    fkdict::FormyOBDC::zwolnij();
    fkdict::SlOdsOBDC::zwolnij();
    std::filesystem::remove(kyutils::TMyIni::programIniName());
}

void KsiegowyDb::przypis(int id, const std::string& kwota, const std::string& dataWyk, int rata, int zobow,
                         const std::string& status, const std::string& vat) {
    const int kk = zobow == 14 ? 41 : zobow == 20 ? 42 : 43;
    exec("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, DATA_WYK, "
         "BIEZACE, STATUS, ID_SYSTEMU, STAWKA_VAT, ID_ZOBOW_W, ID_RATY) values (" +
         std::to_string(id) + ", " + std::to_string(kk) + ", 120, " + std::to_string(zobow) + ", 2024, 'P', " +
         std::to_string(rata) + ", " + kwota + ", '2024-01-10', '" + dataWyk + "', 'T', '" + status + "', 8, " + vat +
         ", 0, 0)");
}

void KsiegowyDb::psujInsert(int ile) {
    exec("CREATE GENERATOR G_PSUJ");
    exec("SET GENERATOR G_PSUJ TO " + std::to_string(ile < 0 ? 1000000 : ile));
    db_->runSql("SET TERM ^ ;\n"
                "CREATE EXCEPTION E_PSUJ 'Zapis odrzucony'^\n"
                "CREATE TRIGGER OB_KSIEG_PSUJ FOR OB_KSIEG BEFORE INSERT AS\n"
                "BEGIN IF (GEN_ID(G_PSUJ, -1) >= 0) THEN EXCEPTION E_PSUJ; END^\n"
                "SET TERM ; ^\n");
}

void KsiegowyDb::lista(ksiegowy::ListaNalCtrl& listaNal, data::ClientDataSet& ds) {
    ksiegowy::ListaNalCtrl::utworzTabele(ds);
    listaNal.fill(ksg, ds, 1);
    ds.First();
}

int KsiegowyDb::nastepny(const char* kod, int rok) {
    hvtools::DBCounter c;
    c.setRethrow(1);
    c.setCode(rok, mng::SysID(8), kod);
    const int v = c.getValue();
    c.cancel(v);
    return v;
}
