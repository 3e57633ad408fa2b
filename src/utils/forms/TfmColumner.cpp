/*
 * Edits a report's columns through rows held in memory, leaving the Kolumny set untouched until
 * the user saves. FormShow writes one row per column, the grid and bbZmienClick change rows only,
 * and bbWriteClick carries every row back by column name before closing. Leaving the form any
 * other way drops the edits, since FormClose closes the data set and the next FormShow fills it
 * again.
 */
#include "utils/forms/TfmColumner.h"

#include "data/Field.h"
#include "ui/DBGrid.h"
#include "ui/FontDialog.h"
#include "ui/FormLoader.h"
#include "utils/forms/Kolumny.h"

VELMORA_FORM(TfmColumner);

namespace kyutils {

TfmColumner::TfmColumner(ui::Component* owner, Kolumny* columns) : ui::Form(owner), columns_(columns)
{
    // The fields have to be defined before FormShow calls CreateDataSet, and the FieldByName calls
    // below rely on exactly these names.
    cdsKols.AddField("NAME", data::FieldType::ftString, 100);
    cdsKols.AddField("LEFT", data::FieldType::ftInteger);
    cdsKols.AddField("WIDTH", data::FieldType::ftInteger);
    cdsKols.AddField("FONT", data::FieldType::ftString, 50);
    cdsKols.AddField("SIZE", data::FieldType::ftInteger);
    cdsKols.AddField("ID", data::FieldType::ftInteger);
    ui::FormBinder b;
    b.member(grKols, "grKols")
        .source("dsKols", &dsKols)
        .handler("FormShow", this, &TfmColumner::FormShow)
        .handler("FormClose", this, &TfmColumner::FormClose)
        .handler("bbZmienClick", this, &TfmColumner::bbZmienClick)
        .handler("bbWriteClick", this, &TfmColumner::bbWriteClick);
    ui::LoadForm(*this, velmora_forms::TfmColumner, b);
}

void TfmColumner::FormShow(ui::Component*)
{
    // Closing first lets a second showing start from a new, empty table.
    cdsKols.Close();
    cdsKols.CreateDataSet();
    if (!columns_)
        return;
    for (const auto& [name, k] : columns_->columns())
    {
        cdsKols.Append();
        cdsKols.FieldByName("NAME").SetAsString(name);
        cdsKols.FieldByName("LEFT").SetValue(k.Atrib().Left);
        cdsKols.FieldByName("WIDTH").SetValue(k.Atrib().Width);
        cdsKols.FieldByName("FONT").SetAsString(k.Atrib().Font.Name);
        cdsKols.FieldByName("SIZE").SetValue(k.Atrib().Font.Size);
        cdsKols.Post();
    }
    cdsKols.First();
}

void TfmColumner::FormClose(ui::Component*, ui::CloseAction&) { cdsKols.Close(); }

void TfmColumner::bbZmienClick(ui::Component*)
{
    // The font is looked up by the current row's NAME, so an empty table has nothing to offer.
    if (!columns_ || !cdsKols.Active() || cdsKols.IsEmpty())
        return;
    ui::FontDialog dlg(this);
    dlg.Font = columns_->getKolumna(cdsKols.FieldByName("NAME").AsString()).Atrib().Font;
    dlg.Execute();  // cancelled: the preset font, so the row stays as it was
    cdsKols.Edit();
    cdsKols.FieldByName("FONT").SetAsString(dlg.Font.Name);
    cdsKols.FieldByName("SIZE").SetValue(dlg.Font.Size);
    cdsKols.Post();
}

void TfmColumner::bbWriteClick(ui::Component*)
{
    if (columns_ && cdsKols.Active())
    {
        // Posts a row still being edited in the grid, so that its last typed value is among those
        // read below.
        cdsKols.CheckBrowseMode();
        for (cdsKols.First(); !cdsKols.Eof(); cdsKols.Next())
        {
            KolAtrib a;
            a.Left = cdsKols.FieldByName("LEFT").AsInteger();
            a.Width = cdsKols.FieldByName("WIDTH").AsInteger();
            a.Font.Name = cdsKols.FieldByName("FONT").AsString();
            a.Font.Size = cdsKols.FieldByName("SIZE").AsInteger();
            // NAME is the only link from a row back to its column.
            columns_->column(cdsKols.FieldByName("NAME").AsString()).apply(a);
        }
    }
    Close();
}

}  // namespace kyutils
