#pragma once
// A distribution window as the selector opens it: the form, its posting and the way back
// to the selector.
#include <memory>

#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "konta/TKsiegowanie.h"

namespace ksiegowy {

template <class Forma>
class OknoZFormy : public OknoMetody {
public:
    OknoZFormy() : okno_(std::make_unique<Forma>()) {}
    void setKsg(const konta::TKsiegowanie& ksg) override { okno_->setKsg(ksg); }
    void setRata(int rata) override { okno_->setRata(rata); }
    void setRozKsgW(RozKsgW* selektor) override
    {
        if (selektor)
            okno_->selektor = [selektor](const konta::TKsiegowanie& k, char m) { selektor->rozksieguj(k, m); };
    }
    int execute() override { return okno_->ShowModal(); }
    Forma& okno() { return *okno_; }

private:
    std::unique_ptr<Forma> okno_;
};

}  // namespace ksiegowy
