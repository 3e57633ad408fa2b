/*
 * Lists posting schemes and turns one of them into a document of ledger entries. Building runs
 * over the same rows twice: the first pass, made only when asking is on, collects one typed amount
 * for each amount kind, and the second computes the amounts and creates the entries. The second
 * pass relies on the first having covered every kind of 1 or more. The document is assembled
 * locally and handed over at the end.
 */
#include "tlfin/forms/AutomatyTL.h"

#include <memory>

#include "components/NumEdit.h"
#include "core/Convert.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/StreamDB.h"
#include "tlfin/KontoText.h"
#include "tlfin/forms/TFKwotyWeTL.h"
#include "ui/Label.h"

namespace tlfin {

namespace {

std::string automatyText(mng::StreamDB& s, const char* name) { return core::Trim(s.fieldByName(name).AsString()); }

// The contractor part of a side: "/" and segment 9 when it is above 0.
std::string automatyKontrahent(mng::StreamDB& s, const std::string& prefix)
{
    data::Field& f = s.fieldByName(prefix + "subkonto9");
    // Zero and negative numbers mean no contractor, so no lone "/" is added for them.
    return f.AsInteger() > 0 ? "/" + core::Trim(f.AsString()) : std::string();
}

// Amounts of the entries are whole grosze.
core::Currency automatyGrosze(core::Currency c) { return c.roundHalfUp(2); }

}  // namespace

std::map<std::string, std::string> AutomatyTL::listSchemes(mng::ConnectionMan* connection, int minCount, int maxCount)
{
    std::map<std::string, std::string> schemes;
    std::unique_ptr<mng::StreamDB> s = connection->createStream();
    // The join leaves out schemes without any B_ADEKR rows, so a count here is at least 1.
    s->setSQL(
        "SELECT S.ID_SCHEM, S.OPIS, COUNT(*) AS CNT FROM B_ASCHEM S JOIN B_ADEKR A ON A.ID_SCHEM = S.ID_SCHEM "
        "GROUP BY S.ID_SCHEM, S.OPIS");
    s->open();
    for (s->first(); !s->isEof(); s->next()) {
        const int count = s->fieldByName("CNT").AsInteger();
        // A negative bound is no bound: minimum 2 with maximum -1 keeps every scheme of two or
        // more rows.
        if ((minCount < 0 || count >= minCount) && (maxCount < 0 || count <= maxCount))
            schemes[s->fieldByName("ID_SCHEM").AsString()] = s->fieldByName("OPIS").AsString();
    }
    s->close();
    return schemes;
}

void AutomatyTL::buildDocument(TLDokument& result, mng::ConnectionMan* connection, const std::string& schemeId,
                               core::Currency amount, bool ask)
{
    TLDokument document;
    std::unique_ptr<mng::StreamDB> s = connection->createStream();
    s->setSQL(
        "SELECT A.*, T.OPIS FROM B_ADEKR A LEFT OUTER JOIN B_TYPKWOTA T ON T.ID_KW = A.ID_KW "
        "WHERE A.ID_SCHEM = :ID_SCHEM ORDER BY A.POZ");
    s->paramByName("ID_SCHEM").SetAsString(schemeId);
    s->open();

    std::map<int, dbl_kwot> typed;
    if (ask) {
        TFKwotyWeTL dialog;
        dialog.neVAT->SetVisible(false);
        dialog.lbVAT->SetVisible(false);
        for (s->first(); !s->isEof(); s->next()) {
            const int kind = s->fieldByName("ID_KW").AsInteger();
            // Rows that share a kind share one question; kinds below 1 are not asked about and
            // take their amount from the row or the caller.
            if (kind < 1 || typed.count(kind)) continue;
            const std::string text = s->fieldByName("OPIS").AsString();
            dialog.SetCaption(text);
            // One dialog serves all kinds, so both boxes are reset to keep the previous answer
            // from carrying over, including the VAT box the operator cannot see.
            dialog.neKwota->SetCurValue(core::Currency());
            dialog.neVAT->SetCurValue(core::Currency());
            dialog.ShowModal();
            // The dialog's result is not examined: whatever the amount box holds is taken, and a
            // zero drops every entry of that kind in the second pass.
            typed[kind] = {dialog.neKwota->GetCurValue(), dialog.neVAT->GetCurValue(), text};
        }
    }

    for (s->first(); !s->isEof(); s->next()) {
        TLDekret entry;
        double multiplier = s->fieldByName("MNOZNIK").AsFloat();
        // A multiplier of zero counts as 1, so it does not cancel the entry.
        if (multiplier == 0) multiplier = 1;
        const int kind = s->fieldByName("ID_KW").AsInteger();
        if (!ask || kind < 1) {
            const core::Currency fixed = s->fieldByName("KWOTA").AsCurrency();
            // The row's own amount wins over the caller's. With KWOTA 0, an amount of 100.00 and a
            // multiplier of 0.23 the entry gets 23.00.
            entry.kwota = automatyGrosze(!fixed.isZero() ? fixed * core::Currency::fromDouble(multiplier)
                                                         : amount * multiplier);
        } else if (auto it = typed.find(kind); it != typed.end()) {
            entry.kwota = automatyGrosze(it->second.amount * multiplier);
            entry.kwotaVat = automatyGrosze(it->second.vat * multiplier);
            entry.tresc = core::Trim(it->second.text);
        }
        entry.tresc += "  " + automatyText(*s, "TRESC");
        // Tested after rounding, so an amount that rounds to zero grosze yields no entry either.
        if (entry.kwota.isZero()) continue;

        // Nine levels cover the account and segments 1 to 8, leaving segment 9 to be added after
        // "/"; ten would also join it with "-". Account 201 with segments 1 = 4, 2 = 0 and 9 = 57
        // gives "201-4/57".
        entry.kontoWn = kontoText(s->dataSet(), 9, 3) + automatyKontrahent(*s, "");
        entry.kontoMa = pkontoText(s->dataSet(), 9, 3) + automatyKontrahent(*s, "p");
        // The classification is copied only when both document codes are present; otherwise these
        // fields keep their zero and empty defaults, while the task numbers below are copied
        // regardless.
        if (!automatyText(*s, "DOKWZP").empty() && !automatyText(*s, "DOKZRODLO").empty()) {
            entry.czesc = s->fieldByName("CZESC").AsInteger();
            entry.dzial = s->fieldByName("DZIAL").AsInteger();
            entry.rozdzial = s->fieldByName("ROZDZIAL").AsInteger();
            entry.paragraf = s->fieldByName("PARAGRAF").AsInteger();
            entry.pozycja = s->fieldByName("POZYCJA").AsInteger();
            entry.dokDw = automatyText(*s, "DOKDW");
            entry.dokZrodlo = automatyText(*s, "DOKZRODLO");
            entry.dokBp = automatyText(*s, "DOKBP");
            entry.dokWzp = automatyText(*s, "DOKWZP");
        }
        entry.zadanie = s->fieldByName("ZADANIE").AsInteger();
        entry.podzadanie = s->fieldByName("PODZADANIE").AsInteger();
        document.addDekret(entry);
    }
    s->close();
    // An exception before this point leaves the caller's document untouched. The assignment
    // replaces all of it, so header fields set beforehand are lost and must be filled in
    // afterwards.
    result = document;
}

}  // namespace tlfin
