#pragma once
// "Zbiorcze zestawienie wpływów": the fees of a period totalled by kind and payment
// channel (fees, refunds, balance), previewed or printed from the button "Zestawienie".
// Controls: TfmZestWplywow.form.
#include "T_fmBaseZest.h"

class TfmZestWplywow : public T_fmBaseZest {
public:
    explicit TfmZestWplywow(ui::Component* owner = nullptr);

    void print(bool toPrinter) override;
    // The summary query of the period and the ticked kinds; the title it goes under.
    std::string summarySQL(std::string& title);

    ui::Button* BitBtn1;

private:
    void BitBtn1Click(ui::Component* sender);
};
