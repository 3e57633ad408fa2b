#pragma once
// The decision editor in the settlement writers' services: the writers fill it through
// their setters and open (edytuj) or print (drukuj) the decision. Header only, so that neither
// module links the other; the program (or a test) that links both calls the installer.
#include "Obligon/EDIT/PostORoz.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"

namespace edit {

class PostanowienieEdytor : public ksiegowy::PostanowienieORoz {
public:
    void setWplata(core::Currency v) override { PostORoz::instance().setWplata(v); }
    void setOds(core::Currency v) override { PostORoz::instance().setOds(v); }
    void setKoszty(core::Currency v) override { PostORoz::instance().setKoszty(v); }
    void setDataKsg(core::TDateTime v) override { PostORoz::instance().setDataKsg(v); }
    void setDataWyk(core::TDateTime v) override { PostORoz::instance().setDataWyk(v); }
    void setZobow(int v) override { PostORoz::instance().setZobow(v); }
    void setOkres(const std::string& v) override { PostORoz::instance().setOkres(v); }
    void setIdKW(const konta::TIdKW& v) override { PostORoz::instance().setIdKW(v); }
    void edytuj() override { PostORoz::instance().edit(); }
    void drukuj() override { PostORoz::instance().print(); }
};

inline void instalujPostanowienie()
{
    ksiegowy::uslugi().postanowienie = []() -> ksiegowy::PostanowienieORoz* {
        static PostanowienieEdytor edytor;
        return &edytor;
    };
}

}  // namespace edit
