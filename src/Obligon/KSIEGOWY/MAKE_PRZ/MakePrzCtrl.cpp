#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzCtrl.h"

#include "core/Convert.h"
#include "kalk/GUI/KalkOdsetekGUI.h"
#include "Obligon/KALK/KalkKK.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzIns.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "konta/DBCounter.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "payments/Przelew.h"
#include "payments/PrzelewyMng.h"
#include "payments/TfmPrzelew.h"
#include "manager/formatki/TMessageDlg.h"
#include "utils/kyutils/TMyIni.h"

namespace ksiegowy {

namespace {

const char* const makePrzCtrlZrodlo = "Obligon\\KSIEGOWY\\MAKE_PRZ\\MakePrzCtrl";

class MakePrzCtrlMng : public PrzelewyDruk {
public:
    bool login() override { return mng_.login(); }
    int edytujPrzelew(przelewy::TPrzelew& p, przelewy::PrzelParams* par) override { return mng_.edytujPrzelew(p, par); }

private:
    przelewy::PrzelewyMng mng_{std::string()};
};

// A core error leaves the operation as a VKEDefault naming it.
template <class F>
auto makePrzCtrlChron(const char* zrodlo, const char* funkcja, const std::string& sygnatura, int linia, F&& f)
    -> decltype(f()) {
    try {
        return f();
    } catch (const mng::VKException& e) {
        const std::string t = e.getTitle() + "\r" + sygnatura;
        throw mng::VKEDefault(t, t, zrodlo, funkcja, linia);
    } catch (const core::Exception& e) {
        const std::string t = e.message() + "\r" + sygnatura;
        throw mng::VKEDefault(t, t, zrodlo, funkcja, linia);
    }
}

}  // namespace

std::function<std::unique_ptr<PrzelewyDruk>()>& przelewyDruk() {
    static std::function<std::unique_ptr<PrzelewyDruk>()> f;
    return f;
}

std::string prefiksPrzelewu(int nrPrz) {
    std::string p("NR");
    p.append(core::IntToStr(nrPrz));
    p.append("VK ");
    return p;
}

std::string okresPrzelewu(core::TDateTime data) {
    int r = 0, m = 0, d = 0;
    core::DecodeDate(data, r, m, d);
    const std::string rok = core::IntToStr(r);
    std::string w(2, ' ');
    for (std::size_t i = 2; i < 4 && i < rok.size(); ++i) w[i - 2] = rok[i];
    w.append(".K.0");
    w.push_back(static_cast<char>('1' + (m - 1) / 3));
    return w;
}

MakePrzCtrl::MakePrzCtrl() : przelew_(std::make_unique<przelewy::TPrzelew>()) {}
MakePrzCtrl::~MakePrzCtrl() = default;

PrzelewyDruk& MakePrzCtrl::getPrzelewyMng() {
    if (mngPozyczony_) return *mngPozyczony_;
    if (!mng_) mng_ = przelewyDruk() ? przelewyDruk()() : std::make_unique<MakePrzCtrlMng>();
    return *mng_;
}

const char* MakePrzCtrl::zrodlo() const { return makePrzCtrlZrodlo; }

MakePrzIns& MakePrzCtrl::pisarz() {
    if (!pisarz_) pisarz_ = std::make_unique<MakePrzIns>();
    return *pisarz_;
}

void MakePrzCtrl::sumyPisarza(MakePrzIns& w) {
    w.setNal(nal_);
    w.setOds(ods_);
}

std::string MakePrzCtrl::nazwaZobow(int idZobow) { return fkdict::SlZob::instance().getFullName(idZobow, " "); }

void MakePrzCtrl::m_WplCDAfterPost(data::DataSet& t) {
    makePrzCtrlChron(zrodlo(), "MakePrzCtrl::m_WplCDAfterPost", "void MakePrzCtrl::m_WplCDAfterPost(TDataSet *DataSet)",
                     __LINE__, [&] {
                         t.DisableControls();
                         const data::Bookmark znak = t.GetBookmark();
                         core::Currency n, o;
                         std::string raty = "R";
                         for (t.First(); !t.Eof(); t.Next()) {
                             if (t.FieldByName("WYBOR").AsString() != "T") continue;
                             n = n + t.FieldByName("KWOTA").AsCurrency();
                             o = o + t.FieldByName("ODSETKI").AsCurrency();
                             raty.push_back(' ');
                                raty.append(core::IntToStr(t.FieldByName("RATA").AsInteger()));
                         }
                         nal_ = n;
                         ods_ = o;
                         raty_ = raty;
                         if (znak.valid()) t.GotoBookmark(znak);
                         t.EnableControls();
                         razem_ = nal_ + ods_ + koszty_;
                     });
}

void MakePrzCtrl::showKalk() {
    makePrzCtrlChron(zrodlo(), "MakePrzCtrl::showKalk", "void MakePrzCtrl::showKalk(void)", __LINE__, [&] {
        kalk::KalkOdsetekGUI gui;
        gui.setZaokraglenie(kyutils::TMyIni().readInteger("ZAOKRĄGLENIA", "Odsetki", 1));
        gui.pokazPelny(core::Currency(), ksg_.GetDataKsg(), ksg_.GetDataKsg(), false, false);
    });
}

void MakePrzCtrl::readIni() {
    makePrzCtrlChron(zrodlo(), "MakePrzCtrl::readIni", "void MakePrzCtrl::readIni(void)", __LINE__, [&] {
        kyutils::TMyIni ini;
        przelewy::TPrzelew& p = getPrzelew();
        p.wierzyciel.setNazwa(ini.readString("URZĄD", "Nazwa", ""));
        p.wierzyciel.bank = ini.readString("URZĄD", "Bank", "");
        const std::string konto = ini.readString("URZĄD", "Konto", "");
        p.wierzyciel.setRachunek(core::charLeft(konto, 2), konto.size() > 2 ? core::charCopy(konto, 3, 1000) : "");
    });
}

void MakePrzCtrl::writeIni() {
    makePrzCtrlChron(zrodlo(), "MakePrzCtrl::writeIni", "void MakePrzCtrl::writeIni(void)", __LINE__, [&] {
        kyutils::TMyIni ini;
        const przelewy::TPrzelew& p = getPrzelew();
        ini.writeString("URZĄD", "Nazwa", p.wierzyciel.getNazwa());
        ini.writeString("URZĄD", "Bank", p.wierzyciel.bank);
        ini.writeString("URZĄD", "Konto", p.wierzyciel.getRachunekBezSep(true));
    });
}

void MakePrzCtrl::setTagi(const std::string& a, const std::string& b) {
    std::string& t = getPrzelew().tytul;
    t.clear();
    przelewy::setTag(t, przelewy::TAG_NIP, nip_);
    przelewy::setTag(t, przelewy::TAG_SF, "");
    przelewy::setTag(t, przelewy::TAG_TY, a);
    przelewy::setTag(t, przelewy::TAG_ID, "N");
    przelewy::setTag(t, przelewy::TAG_IN, b);
    przelewy::setTag(t, przelewy::TAG_OK, okresPrzelewu(core::Date()));
}

int MakePrzCtrl::drukujPrzelewy(data::DataSet& tabela, kalk::KalkKK& kalk) {
    return makePrzCtrlChron(zrodlo(), "MakePrzCtrl::drukujPrzelewy",
                            "int MakePrzCtrl::drukujPrzelewy(TDataSet *_WplCD, KalkKK *_KalkKK)", __LINE__, [&]() -> int {
        tabela.DisableControls();
        struct Wlacz {
            data::DataSet& t;
            ~Wlacz() { t.EnableControls(); }
        } wlacz{tabela};
        if (!reczny_ && doZaplaty().raw() <= 0) {
            mng::showWarning("Brak wpłat do zaksięgowania!", "OSTRZEŻENIE");
            return -1;
        }
        // The slip number is used up whether or not anything is printed.
        hvtools::DBCounter licznik;
        licznik.setRethrow(1);
        licznik.setCode(1, mng::SysID(8), "OBPRZ");
        nrPrz_ = licznik.getValue();
        licznik.apply(nrPrz_);

        PrzelewyDruk& mng = getPrzelewyMng();
        if (!zalogowany_) zalogowany_ = mng.login();
        readIni();
        przelewy::TPrzelew& p = getPrzelew();
        p.dluznik.setNazwa(nazwa_);
        p.dluznik.setRachunek(core::charLeft(rachunek_, 2), rachunek_.size() > 2 ? core::charCopy(rachunek_, 3, 1000) : "");
        p.data = core::Date();
        p.kwota = razem_.toDouble();
        const std::string zobow = ksg_.getIdKW().czyLaczne(ksg_.GetDataKsg()) ? std::string("Łączne")
                                                                               : nazwaZobow(kalk.getIdZobow());
        const std::string tytul =
            core::IntToStr(ksg_.getIdKW().getId2()) + " " + core::AnsiUpperCase(zobow) + " " + raty_;
        setTagi(tytul, tytul);

        przelewy::PrzelParams par;
        par.zachowajWybory = zachowajWybory();
        int wynik = -1;
        if (reczny_) {
            wynik = mng.edytujPrzelew(p, &par);
        } else {
            par.prefiks = prefiksPrzelewu(nrPrz_);
            par.stalaKwota = true;
            wynik = mng.edytujPrzelew(p, &par);
            if (wynik != -1) {
                MakePrzIns& w = pisarz();
                w.setNrPrz(nrPrz_);
                w.setKoszty(koszty_);
                sumyPisarza(w);
                w.insert(tabela, p, kalk, ksg_);
            }
        }
        writeIni();
        return wynik;
    });
}

}  // namespace ksiegowy
