/*
 * Shows the choices of a parameter in a grid and gives back the key of the current row. fill picks
 * one of two sources, a database stream or the in-memory cdsStaticDic, connects it to dsData and
 * records the matching key field. selectedKey then works on whichever dataset is connected,
 * without knowing the source.
 */
#include "sqr/forms/TfrmSQRGetGrid.h"

#include "core/StringList.h"
#include "core/Text.h"
#include "data/Field.h"
#include "manager/db/StreamDB.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TfrmSQRGetGrid);

namespace sqr {

namespace {

// Both words must occur, in any case, anywhere and in either order.
bool isQuery(const std::string& sql)
{
    const std::string u = core::AnsiUpperCase(sql);
    return u.find("SELECT") != std::string::npos && u.find("FROM") != std::string::npos;
}

// The k-th entry (1-based) of a list that starts and ends with the separator.
std::string entry(const std::string& list, char sep, int k)
{
    // Steps past k separators to reach entry k. In ",A,B," with k = 2 it stops at index 3 and
    // returns "B"; a k beyond the last entry gives an empty string.
    std::size_t from = 0;
    for (int i = 0; i < k; ++i)
    {
        from = list.find(sep, from);
        if (from == std::string::npos)
            return {};
        ++from;
    }
    const std::size_t to = list.find(sep, from);
    return to == std::string::npos ? std::string() : list.substr(from, to - from);
}

}  // namespace

TfrmSQRGetGrid::TfrmSQRGetGrid(ui::Component* owner)
    : ui::Frame(owner), cdsStaticDic("cdsStaticDic"), stream_(std::make_unique<mng::StreamDB>())
{
    cdsStaticDic.AddField("KLUCZ", data::FieldType::ftString, 1000);
    cdsStaticDic.AddField("WARTOSC", data::FieldType::ftString, 2000);
    ui::FormBinder b;
    b.member(dgrData, "dgrData").source("dsData", &dsData);
    ui::LoadForm(*this, velmora_forms::TfrmSQRGetGrid, b);
}

TfrmSQRGetGrid::~TfrmSQRGetGrid()
{
    // Detached first, because stream_ is destroyed before dsData and owns the dataset that may be
    // connected.
    dsData.SetDataSet(nullptr);
    stream_->close();
}

void TfrmSQRGetGrid::fill(const std::string& keyField, const std::string& listFields, const std::string& sqlText,
                          const std::string& displayNames)
{
    listFields_ = listFields;
    displayNames_ = displayNames;
    dgrData->ClearColumns();
    if (isQuery(sqlText) || !fixedLists)
    {
        // The grid must not look at the stream's dataset while it is closed and opened again.
        dsData.SetDataSet(nullptr);
        stream_->close();
        stream_->setSQL(sqlText);
        stream_->open(-1);
        data::ClientDataSet& ds = stream_->dataSet();
        ds.SetReadOnly(true);
        dsData.SetDataSet(&ds);
        keyField_ = keyField;
        // One comma anywhere makes comma the separator; otherwise it is the semicolon, also for a
        // single name.
        const char s = listFields.find(',') != std::string::npos ? ',' : ';';
        // The separators around the list make the search match whole names: ",ID," is not found in
        // ",CLIENT_ID,".
        const std::string match = s + core::AnsiUpperCase(listFields) + s;
        const std::string titles = s + displayNames + s;
        for (int i = 0; i < ds.FieldCount(); ++i)
        {
            const std::string name = ds.Fields(i).FieldName();
            ui::Column& c = dgrData->AddColumn(name);
            if (listFields.empty())
                continue;
            const std::size_t at = match.find(s + core::AnsiUpperCase(name) + s);
            if (at == std::string::npos)
            {
                // Hidden instead of left out. An unlisted key still works, as selectedKey reads
                // the dataset and not the columns.
                c.Visible = false;
                continue;
            }
            // The separators up to the match give the field's position. In ",KOD,NAZWA," the name
            // NAZWA matches at 4, separators stand at 0 and 4, so k = 2 picks the second title.
            int k = 0;
            for (std::size_t i2 = 0; i2 <= at; ++i2)
                if (match[i2] == s)
                    ++k;
            const std::string title = entry(titles, s, k);
            if (!title.empty())
                c.TitleCaption = title;
        }
        dgrData->ColumnsChanged();
        ds.First();
        return;
    }
    // Fixed list: one row per line "key;text".
    keyField_ = "KLUCZ";
    dsData.SetDataSet(&cdsStaticDic);
    // Closing and creating the dataset again drops the rows of an earlier fill.
    cdsStaticDic.Close();
    cdsStaticDic.CreateDataSet();
    ui::Column& key = dgrData->AddColumn("KLUCZ");
    key.Visible = false;
    dgrData->AddColumn("WARTOSC", displayNames, 300);
    dgrData->ColumnsChanged();
    core::StringList lines;
    lines.setText(sqlText);
    for (const std::string& line : lines)
    {
        // A line without a semicolon serves as both key and text.
        const std::size_t semi = line.find(';');
        cdsStaticDic.Append();
        cdsStaticDic.FieldByName("KLUCZ").SetAsString(semi == std::string::npos ? line : line.substr(0, semi));
        cdsStaticDic.FieldByName("WARTOSC").SetAsString(semi == std::string::npos ? line : line.substr(semi + 1));
        cdsStaticDic.Post();
    }
    cdsStaticDic.First();
}

std::string TfrmSQRGetGrid::selectedKey()
{
    data::DataSet* ds = dsData.GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    return ds->FieldByName(keyField_).AsString();
}

}  // namespace sqr
