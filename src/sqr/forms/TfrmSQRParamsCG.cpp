/*
 * Holds parameters as rows of an in-memory dataset that the operator edits through a grid. load
 * rebuilds the dataset from text lines, optionally taking long names from a script, and store
 * writes the rows back as lines. Edits wait in the dataset until posted, so both leaving the grid
 * and storing post a pending row.
 */
#include "sqr/forms/TfrmSQRParamsCG.h"

#include "core/Variant.h"
#include "data/Field.h"
#include "sqr/SQRScript.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TfrmSQRParamsCG);

namespace sqr {

namespace {
constexpr ui::Color kPaleYellow = ui::RGB(255, 255, 225);
}

TfrmSQRParamsCG::TfrmSQRParamsCG(ui::Component* owner) : ui::Frame(owner), cdsData("cdsData")
{
    cdsData.AddField("PARAM", data::FieldType::ftString, 30);
    cdsData.AddField("VALUE", data::FieldType::ftString, 1000);
    cdsData.AddField("LONGNAME", data::FieldType::ftString, 100);
    dsData.SetDataSet(&cdsData);
    ui::FormBinder b;
    b.member(paRTop, "paRTop")
        .member(dgrData, "dgrData")
        .source("dsData", &dsData)
        .handler("dgrDataExit", this, &TfrmSQRParamsCG::dgrDataExit);
    ui::LoadForm(*this, velmora_forms::TfrmSQRParamsCG, b);
    dgrData->Columns(0).Color = kPaleYellow;
    dgrData->Columns(1).Visible = false;
    dgrData->Columns(1).ReadOnly = true;
    dgrData->ColumnsChanged();
    // Opened empty here, so the grid has an active dataset before the first load.
    cdsData.CreateDataSet();
}

void TfrmSQRParamsCG::clear()
{
    cdsData.Close();
    cdsData.CreateDataSet();
}

void TfrmSQRParamsCG::load(const std::vector<std::string>& lines, SQRScript* script)
{
    clear();
    for (const std::string& line : lines)
    {
        cdsData.Append();
        const std::size_t eq = line.find('=');
        // The split is at the first "=", so "A=b=c" gives name A and value b=c. In "=5" the sign
        // stands at 0, so the line counts as having no name.
        if (eq != std::string::npos && eq >= 1)
        {
            const std::string name = line.substr(0, eq);
            cdsData.FieldByName("PARAM").SetAsString(name);
            cdsData.FieldByName("VALUE").SetAsString(line.substr(eq + 1));
            cdsData.FieldByName("LONGNAME").SetAsString(name);
        }
        else
            cdsData.FieldByName("PARAM").SetAsString(line);
        if (script)
        {
            const std::string param = cdsData.FieldByName("PARAM").AsString();
            const std::string longName = script->paramDefinition(param).longName();
            // Cut to 99 characters to fit the 100-character field; a parameter without a long name
            // shows its own name.
            cdsData.FieldByName("LONGNAME").SetAsString(longName.empty() ? param : longName.substr(0, 99));
        }
        cdsData.Post();
    }
    cdsData.First();
}

void TfrmSQRParamsCG::store(std::vector<std::string>& lines)
{
    lines.clear();
    // A closed dataset leaves the caller with an empty list.
    if (!cdsData.Active())
        return;
    // The row still being edited is posted before the walk, so its latest value is among the
    // lines.
    if (cdsData.State() == data::DataSetState::dsEdit || cdsData.State() == data::DataSetState::dsInsert)
        cdsData.Post();
    cdsData.First();
    while (!cdsData.Eof())
    {
        // The "=" is written for each row, also for one loaded without it: "ABC" comes back as
        // "ABC=".
        lines.push_back(cdsData.FieldByName("PARAM").AsString() + "=" + cdsData.FieldByName("VALUE").AsString());
        cdsData.Next();
    }
}

void TfrmSQRParamsCG::dgrDataExit(ui::Component*)
{
    // Post is valid only in an edit or insert state, hence the test.
    if (cdsData.State() == data::DataSetState::dsEdit || cdsData.State() == data::DataSetState::dsInsert)
        cdsData.Post();
}

}  // namespace sqr
