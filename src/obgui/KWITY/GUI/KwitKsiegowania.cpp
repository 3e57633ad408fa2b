/*
 * Hands the posted row to a receipt window that is made on first need and then reused, so its
 * paper-feed state carries over from one receipt to the next.
 */
#include "obgui/KWITY/GUI/KwitKsiegowania.h"

#include "obgui/KSIEG/KsiegujUslugi.h"
#include "obgui/KWITY/GUI/T_FPrintPokw.h"

namespace kwity {

KwitKsiegowania::KwitKsiegowania() = default;
KwitKsiegowania::~KwitKsiegowania() = default;

T_FPrintPokw& KwitKsiegowania::okno()
{
    if (!okno_)
        okno_ = std::make_unique<T_FPrintPokw>();
    return *okno_;
}

int KwitKsiegowania::drukujKwit(const obgui::KwitDane& dane, data::DataSet& ksiegowania)
{
    if (!CzyDrKw::instance().czyDrukowac(dane.forma))
        return 1;
    T_FPrintPokw& w = okno();
    // The form, amount and instalment range go in first, because PrintFromDataSet builds and shows
    // the receipts before it returns.
    w.setForma(dane.forma);
    w.setNaleznosc(dane.pozostalo);
    w.m_Biezaca = dane.biezace;
    w.m_BiezacyRok = dane.biezace;
    w.setRataOd(dane.rataOd);
    w.setRataDo(dane.rataDo);
    return w.PrintFromDataSet(&ksiegowania, nullptr, dane.biezace);
}

void KwitKsiegowania::drukujOstatni() { okno().PrintLastKwit(); }

}  // namespace kwity
