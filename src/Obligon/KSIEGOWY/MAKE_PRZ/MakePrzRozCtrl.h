#pragma once
// The transfer slip for an amount spread over chosen dues the way a payment is settled:
// costs first, then each due with its interest, the last due split between interest and
// principal. Printed and recorded as the slip for a list of dues, with the distributed
// sums, the liability's short name and the editor's own choices.
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzCtrl.h"

namespace ksiegowy {

class MakePrzRozCtrl : public MakePrzCtrl {
public:
    MakePrzRozCtrl();
    ~MakePrzRozCtrl() override;

    void m_WplCDAfterPost(data::DataSet& tabela) override;
    void setKoszty(core::Currency v) override {
        MakePrzCtrl::setKoszty(v);
        razemWpl_ = kwWpl_ + koszty_;
    }
    // Distributes the amount less costs over the chosen rows (NALR, ODSR, KWWPL).
    void rozksieguj(data::DataSet& tabela);

    void setDoRozks(core::Currency v) { doRozks_ = v; }
    core::Currency getDoRozks() const { return doRozks_; }
    core::Currency getSumaKwWpl() const { return kwWpl_; }
    core::Currency getSumaRazem() const { return sumaRazem_; }
    core::Currency getSumaNalR() const { return nalR_; }
    core::Currency getSumaOdsR() const { return odsR_; }
    core::Currency getRazemWpl() const { return razemWpl_; }

protected:
    core::Currency doZaplaty() const override { return kwWpl_; }
    std::string nazwaZobow(int idZobow) override;
    bool zachowajWybory() const override { return false; }
    MakePrzIns& pisarz() override;
    void sumyPisarza(MakePrzIns& w) override;
    const char* zrodlo() const override;

private:
    core::Currency kwWpl_;
    core::Currency sumaRazem_;
    core::Currency nalR_;
    core::Currency odsR_;
    core::Currency razemWpl_;
    core::Currency doRozks_;
    std::unique_ptr<MakePrzIns> pisarzRoz_;
};

}  // namespace ksiegowy
