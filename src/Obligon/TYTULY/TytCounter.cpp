#include "TytCounter.h"

#include <exception>

#include "core/Convert.h"
#include "Tytul.h"
#include "core/Exception.h"
#include "konta/DBCounter.h"
#include "utils/kyutils/TMyIni.h"

namespace {
std::unique_ptr<TytCounter>& tytCounterObj()
{
    static std::unique_ptr<TytCounter> obj;
    return obj;
}
}  // namespace

TytCounter::TytCounter() : numery_(std::make_unique<hvtools::DBCounter>()), sygnatury_(std::make_unique<hvtools::DBCounter>())
{
    // The caller reports a value not reserved; the counter only passes it on.
    numery_->setRethrow(1);
    sygnatury_->setRethrow(1);
}

TytCounter::~TytCounter() = default;

TytCounter& TytCounter::instance()
{
    auto& obj = tytCounterObj();
    if (!obj) obj.reset(new TytCounter());
    return *obj;
}

void TytCounter::zwolnij() { tytCounterObj().reset(); }

int TytCounter::pobierz(hvtools::DBCounter& licznik, Rezerwacja& r, int rok, mng::SysID system, const char* kod,
                        const char* nazwa)
{
    if (r.wartosc != -1) {
        if (r.system == system.getID() && r.rok == rok) return r.wartosc;
        // Drawn under another system or year: back to its own sequence.
        const int oddana = r.wartosc;
        r = {};
        licznik.cancel(oddana);
    }
    licznik.addCode(rok, system, kod, nazwa, 0);
    if (licznik.getCode() != kod || licznik.getSystem() != system || licznik.getYear() != rok)
        throw core::EDatabaseError(std::string("Nie wybrano licznika ") + kod + " (system " +
                                   core::IntToStr(system.getID()) + ", rok " + core::IntToStr(rok) + ")");
    const int wartosc = licznik.getValue();
    r = {wartosc, system.getID(), rok};
    return wartosc;
}

int TytCounter::getNumer(int, mng::SysID system)
{
    return pobierz(*numery_, numer_, 1, system, "OBLTYT", "Licznik numerów tytułów");
}

int TytCounter::getSygn(int rok, mng::SysID system)
{
    return pobierz(*sygnatury_, sygn_, rok, system, "OBLTST", "Licznik sygnatur tytułów");
}

void TytCounter::zakoncz(bool zatwierdz)
{
    std::exception_ptr blad;
    for (auto [licznik, r] : {std::pair{numery_.get(), &numer_}, std::pair{sygnatury_.get(), &sygn_}}) {
        if (r->wartosc == -1) continue;
        const int wartosc = r->wartosc;
        *r = {};
        try {
            if (zatwierdz)
                licznik->apply(wartosc);
            else
                licznik->cancel(wartosc);
        } catch (...) {
            if (!blad) blad = std::current_exception();
        }
    }
    if (blad) std::rethrow_exception(blad);
}

void TytCounter::apply() { zakoncz(true); }

void TytCounter::cancel() { zakoncz(false); }

std::string MainSygnMaker::make(int rok, const TytulID& id)
{
    const int wartosc = TytCounter::instance().getSygn(rok, id.getIdSystemu());
    return core::IntToStr(id.getIdSystemu().getID()) + "/" + core::IntToStr(id.getIdKontaW()) + "/" +
           core::IntToStr(id.getRok()) + "/" + core::IntToStr(wartosc);
}

std::string EmptySygnMaker::make(int, const TytulID&) { return {}; }

std::string SimpleSygnMaker::make(int rok, const TytulID&)
{
    return core::IntToStr(TytCounter::instance().getSygn(rok, mng::SysID(1)));
}

SygnMakerFctry::SygnMakerFctry()
{
    makers_[0] = std::make_unique<MainSygnMaker>();
    makers_[1] = std::make_unique<EmptySygnMaker>();
    makers_[2] = std::make_unique<SimpleSygnMaker>();
}

ISygnMaker& SygnMakerFctry::get()
{
    static SygnMakerFctry fctry;
    const int klucz = kyutils::TMyIni().readInteger("TYT EDITOR", "Własna sygnatura", 0);
    const auto it = fctry.makers_.find(klucz);
    return it != fctry.makers_.end() ? *it->second : *fctry.makers_.at(0);
}
