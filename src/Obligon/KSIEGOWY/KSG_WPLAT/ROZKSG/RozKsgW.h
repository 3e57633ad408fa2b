#pragma once
// The one entry through which a payment is settled onto the open dues of its account: it
// picks the method (a letter, or the payment form's WIZARD letter for ' ') and shows that
// method's window modally, returning its modal result. It writes nothing itself.
#include <functional>
#include <memory>
#include <string>

#include "core/Currency.h"

namespace konta {
class TKonto;
class TKsiegowanie;
}  // namespace konta
namespace kalk {
class KalkOdsetekKsg;
}

namespace ksiegowy {

class RozKsgW;

// A method's window as the selector drives it.
class OknoMetody {
public:
    virtual ~OknoMetody() = default;
    virtual void setKsg(const konta::TKsiegowanie& ksg) = 0;
    // The instalment to preselect (9999: all).
    virtual void setRata(int /*rata*/) {}
    virtual void setRozKsgW(RozKsgW* /*selektor*/) {}
    // The wizard: its payment-form field and the flag that the selector opened it.
    virtual void setFormaWpl(const std::string& /*nazwa*/) {}
    virtual void setZSelektora(bool /*z*/) {}
    // The older interest form: costs and interest preset.
    virtual void setKwoty(core::Currency /*koszty*/, core::Currency /*odsetki*/) {}
    virtual int execute() = 0;
};

using TworcaOkna = std::function<std::unique_ptr<OknoMetody>()>;

// The windows of the methods; one left empty opens nothing and gives 0.
struct OknaMetod {
    TworcaOkna rozNal;        // method 1
    TworcaOkna rozNal2;       // method 2
    TworcaOkna wizard;        // payment wizard
    TworcaOkna rozKsgWpl1;    // older method, joint liability not yet on a sub-account
    TworcaOkna ksgOdsR;       // older method, payment with interest over instalments
};
OknaMetod& oknaMetod();

// The outstanding reminder costs of the account (0 until a summator is installed).
std::function<core::Currency()>& kosztyUpomnien();

class RozKsgW {
public:
    RozKsgW(konta::TKonto& konto, kalk::KalkOdsetekKsg& odsetki);

    int rozksieguj(const konta::TKsiegowanie& ksg, char litera);
    int roz1(const konta::TKsiegowanie& ksg);
    int roz2(const konta::TKsiegowanie& ksg);
    int rozNal(const konta::TKsiegowanie& ksg);
    int rozNal2(const konta::TKsiegowanie& ksg);

    // The method letter of a payment form: the first character of its WIZARD.
    static char literaFormy(const std::string& forma);

private:
    int pokaz(const TworcaOkna& tworca, const konta::TKsiegowanie& ksg);

    konta::TKonto& konto_;
    kalk::KalkOdsetekKsg& odsetki_;
};

}  // namespace ksiegowy
