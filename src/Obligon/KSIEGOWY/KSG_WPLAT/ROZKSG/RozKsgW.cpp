#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"

#include "core/Exception.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "konta/TKonto.h"
#include "konta/TKsiegowanie.h"
#include "core/Text.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"

namespace ksiegowy {

namespace {
const char* const rozKsgWZrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\ROZKSG\\RozKsgW";
int rozKsgWRata(const konta::TKsiegowanie& k) { return k.GetRata() == 0 ? 9999 : k.GetRata(); }
}  // namespace

OknaMetod& oknaMetod() {
    static OknaMetod okna;
    return okna;
}

std::function<core::Currency()>& kosztyUpomnien() {
    static std::function<core::Currency()> f;
    return f;
}

RozKsgW::RozKsgW(konta::TKonto& konto, kalk::KalkOdsetekKsg& odsetki) : konto_(konto), odsetki_(odsetki) {}

char RozKsgW::literaFormy(const std::string& forma) {
    fkdict::FormyOBDC& f = fkdict::FormyOBDC::instance();
    f.open();
    f.setCurCode(forma);
    const std::string wizard = f.fieldByName("WIZARD").AsString();
    if (wizard.empty()) throw core::Exception("Pusta metoda rozksięgowania formy wpłaty: " + forma);
    return wizard[0];
}

int RozKsgW::rozksieguj(const konta::TKsiegowanie& ksg, char litera) {
    if (litera == ' ' && core::Trim(ksg.getForma()).empty()) {
        // The method comes from the payment form: without one nothing is distributed.
        mng::showWarning("Wpłata nie ma formy wpłaty, od której zależy sposób jej rozksięgowania.\n"
                         "Formę wpłaty wybiera się w polu „Forma” wiersza księgowania.",
                         "Brak formy wpłaty");
        return 2;
    }
    try {
        if (litera == ' ') litera = literaFormy(ksg.getForma());
        switch (litera) {
            case 'K': return rozNal2(ksg);
            case 'O': return roz1(ksg);
            case 'S': return roz2(ksg);
            default: return rozNal(ksg);
        }
    } catch (...) {
        mng::rethrowAsDefault(rozKsgWZrodlo, "int __fastcall RozKsgW::rozksieguj(TKsiegowanie* _Ksg, char _Metoda)", 48);
    }
}

int RozKsgW::pokaz(const TworcaOkna& tworca, const konta::TKsiegowanie& ksg) {
    if (!tworca) return 0;
    std::unique_ptr<OknoMetody> okno = tworca();
    okno->setKsg(ksg);
    okno->setRata(rozKsgWRata(ksg));
    okno->setRozKsgW(this);
    return okno->execute();
}

int RozKsgW::rozNal(const konta::TKsiegowanie& ksg) { return pokaz(oknaMetod().rozNal, ksg); }

int RozKsgW::rozNal2(const konta::TKsiegowanie& ksg) { return pokaz(oknaMetod().rozNal2, ksg); }

int RozKsgW::roz2(const konta::TKsiegowanie& ksg) {
    try {
        if (!oknaMetod().wizard) return 0;
        std::unique_ptr<OknoMetody> okno = oknaMetod().wizard();
        fkdict::FormyOBDC& f = fkdict::FormyOBDC::instance();
        f.open();
        f.setCurCode(ksg.getForma());
        okno->setFormaWpl(f.fieldByName("NAZWA").AsString());
        okno->setRata(rozKsgWRata(ksg));
        okno->setKsg(ksg);
        okno->setRozKsgW(this);
        okno->setZSelektora(true);
        return okno->execute();
    } catch (...) {
        mng::rethrowAsDefault(rozKsgWZrodlo, "int __fastcall RozKsgW::roz2(TKsiegowanie* _Ksg)", 84);
    }
}

int RozKsgW::roz1(const konta::TKsiegowanie& ksg) {
    try {
        if (ksg.getRazem() == "L" && ksg.getIdKK().getId1() <= 0 && ksg.getIdKK().getId2() <= 0) {
            if (!oknaMetod().rozKsgWpl1) return 0;
            std::unique_ptr<OknoMetody> okno = oknaMetod().rozKsgWpl1();
            okno->setKsg(ksg);
            return okno->execute();
        }
        core::Currency kapital, odsetki;
        konto_.m_Naleznosci.SumujOds(kapital, odsetki, odsetki_, ksg.GetDataWyk(), ksg.getBiezace(), ksg.GetRata(), 'P',
                                     ksg.getIdKK().getId1());
        if (!ksg.getBiezace())
            konto_.m_Naleznosci.SumujOds(kapital, odsetki, odsetki_, ksg.GetDataWyk(), ksg.getBiezace(), ksg.GetRata(),
                                         'S', ksg.getIdKK().getId1());
        if (!oknaMetod().ksgOdsR) return 0;
        std::unique_ptr<OknoMetody> okno = oknaMetod().ksgOdsR();
        okno->setKwoty(kosztyUpomnien() ? kosztyUpomnien()() : core::Currency(), odsetki);
        okno->setKsg(ksg);
        return okno->execute();
    } catch (...) {
        mng::rethrowAsDefault(rozKsgWZrodlo, "int __fastcall RozKsgW::roz1(TKsiegowanie* _Ksg)", 112);
    }
}

}  // namespace ksiegowy
