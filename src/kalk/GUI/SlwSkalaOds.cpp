/*
 * Builds the dictionaries of rate units and of interest roundings on first use and returns the
 * same instance afterwards, so every combo made from one of them shares its entries.
 */
#include "kalk/GUI/SlwSkalaOds.h"

namespace kalk {

const mng::Dictionary<StopyProc::Skala>& SlwSkalaOds::slownik()
{
    static const mng::Dictionary<StopyProc::Skala> s = [] {
        mng::Dictionary<StopyProc::Skala> d('U');
        for (StopyProc::Skala k : {'R', 'M', 'D'}) d.add(k, nazwaSkali(k));
        return d;
    }();
    return s;
}

const mng::Dictionary<int>& SlwZaokraglen::slownik()
{
    static const mng::Dictionary<int> s = [] {
        mng::Dictionary<int> d(0);
        d.add(2, "1 gr");
        d.add(1, "10 gr");
        d.add(0, "1 zł");
        return d;
    }();
    return s;
}

}  // namespace kalk
