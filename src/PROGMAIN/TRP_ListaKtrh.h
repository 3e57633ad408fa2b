#pragma once
// "LISTA STAŁYCH PŁATNIKÓW": one line per payer and address: running number, "TAK" for a
// legal person ("nie" otherwise), the name and the composed address, both wrapped.
#include "T_ReportForm.h"

class TRP_ListaKtrh : public T_ReportForm {
public:
    TRP_ListaKtrh();
};
