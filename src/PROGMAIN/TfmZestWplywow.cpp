/*
 * Builds a grouped query from the period and the fee kinds chosen in the base form and feeds its
 * rows to a report. The button only opens a menu; print() does the work, taking both the SQL and
 * the title from summarySQL().
 */
#include "TfmZestWplywow.h"

#include "TREP_ZestWplywow.h"
#include "data/ClientDataSet.h"
#include "manager/db/StreamDB.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Menu.h"

VELMORA_FORM(TfmZestWplywow);

TfmZestWplywow::TfmZestWplywow(ui::Component* owner) : T_fmBaseZest(owner)
{
    ui::FormBinder b;
    b.member(BitBtn1, "BitBtn1").handler("BitBtn1Click", this, &TfmZestWplywow::BitBtn1Click);
    ui::LoadForm(*this, velmora_forms::TfmZestWplywow, b);
}

void TfmZestWplywow::BitBtn1Click(ui::Component*)
{
    // Right under the button, wherever its window stands.
    const ui::Point at = BitBtn1->ClientToScreen({0, BitBtn1->Height()});
    pmZestawienie->Popup(at.x, at.y);
}

std::string TfmZestWplywow::summarySQL(std::string& title)
{
    title = "Zestawienie wpływów Velmora";
    const std::string kinds = kindCondition();
    // Amounts of 100 with ZWROT 0 and 40 with ZWROT 1 give RAZEM 140 and WZWR 40.
    std::string sql =
        "select RE.ID_OPLATY, naz_OPLATY, DOKUMENT, SUM(RE.KWOTA) AS RAZEM,  SUM(RE.KWOTA*ZWROT) WZWR FROM vm_rejestr RE "
        "INNER JOIN VM_SLOW SL ON (RE.ID_OPLATY = SL.ID_OPLATY) WHERE RE.KWOTA <> 0";
    // The prefix goes straight before the condition, which must therefore begin with a column
    // name; ID_OPLATY exists in both tables.
    if (!kinds.empty())
        sql += " AND RE." + kinds;
    sql += " AND " + periodCondition() + " GROUP BY RE.ID_OPLATY, NAZ_OPLATY, DOKUMENT";
    if (!kinds.empty())
        title += "\n(wybrane rodzaje)";
    return sql;
}

void TfmZestWplywow::print(bool toPrinter)
{
    T_fmBaseZest::print(toPrinter);
    if (!checkKinds())
        return;
    TREP_ZestWplywow report;
    std::string title;
    mng::StreamDB rows;
    rows.openSQL(summarySQL(title));
    report.setTitle(title);
    report.setData(&rows.dataSet());
    if (toPrinter)
        report.print();
    else
        report.preview();
    // The report reads from rows, so they stay open until it is done.
    rows.close();
}
