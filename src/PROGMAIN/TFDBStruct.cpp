#include "TFDBStruct.h"

#include "core/CodePage.h"
#include "core/Files.h"
#include "core/Locale.h"
#include "core/Text.h"
#include "data/Field.h"
#include "manager/config/VKException.h"
#include "baseforms/TDirectorySel.h"
#include "px/PxTable.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Menu.h"
#include "ui/MessageBox.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>

VELMORA_FORM(TFDBStruct);

TFDBStruct* FDBStruct = nullptr;

namespace {

const std::string kDashes(47, '-');

const char kTableMask[] = "*.db";

std::vector<std::string> tableFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return names;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && core::MatchesMask(e.path().filename().string(), kTableMask))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The part of a line that is exactly `width` characters.
std::string fixed(const std::string& text, int width)
{
    return core::padRight(text, width, ' ');
}

std::string typeWord(const px::FieldInfo& f)
{
    switch (f.kind) {
    case px::FieldKind::Alpha: return "String   " + std::to_string(f.size);
    case px::FieldKind::Memo:
    case px::FieldKind::FmtMemo: return "Memo     " + std::to_string(f.size);
    case px::FieldKind::Short: return "SmallInt";
    case px::FieldKind::Long: return "Integer";
    case px::FieldKind::Logical: return "Boolean";
    case px::FieldKind::Number: return "Float";
    case px::FieldKind::Currency: return "Currency";
    case px::FieldKind::Date: return "Date";
    case px::FieldKind::AutoInc: return "Auto Increment";
    default: return "";
    }
}

// The dataset type of a Paradox field: dates and times as date-times, numbers as numbers;
// kinds the table layer does not read stay empty text.
data::FieldType dataType(const px::FieldInfo& f)
{
    switch (f.kind) {
    case px::FieldKind::Alpha: return data::FieldType::ftString;
    case px::FieldKind::Short: return data::FieldType::ftSmallint;
    case px::FieldKind::Long:
    case px::FieldKind::AutoInc: return data::FieldType::ftInteger;
    case px::FieldKind::Logical: return data::FieldType::ftBoolean;
    case px::FieldKind::Number: return data::FieldType::ftFloat;
    case px::FieldKind::Currency: return data::FieldType::ftCurrency;
    case px::FieldKind::Date: return data::FieldType::ftDate;
    case px::FieldKind::Time: return data::FieldType::ftTime;
    case px::FieldKind::Timestamp: return data::FieldType::ftDateTime;
    default: return data::FieldType::ftString;
    }
}

// Characters of a value's text in the grid, so that no value is cut.
int textWidth(const px::FieldInfo& f)
{
    switch (f.kind) {
    case px::FieldKind::Alpha: return std::max(1, f.size);
    case px::FieldKind::Short: return 6;
    case px::FieldKind::Long:
    case px::FieldKind::AutoInc: return 11;
    case px::FieldKind::Date: return 10;
    case px::FieldKind::Time: return 8;
    case px::FieldKind::Timestamp: return 19;
    case px::FieldKind::Logical: return 5;
    case px::FieldKind::Number:
    case px::FieldKind::Currency: return 24;
    default: return 1;  // blobs and kinds the layer does not read stay empty
    }
}

}  // namespace

TFDBStruct::TFDBStruct(ui::Component* owner) : T_FBazOK(owner)
{
    ui::FormBinder b;
    b.member(Label1, "Label1")
        .member(edDBPath, "edDBPath")
        .member(Button1, "Button1")
        .member(flFiles, "flFiles")
        .member(btOtworz, "btOtworz")
        .member(grBaza, "grBaza")
        .member(meStruct, "meStruct")
        .member(Zapiszdopliku1, "Zapiszdopliku1")
        .source("dsBaza", &dsBaza_)
        .handler("Button1Click", this, &TFDBStruct::Button1Click)
        .handler("flFilesChange", this, &TFDBStruct::flFilesChange)
        .handler("flFilesKeyUp", this, &TFDBStruct::flFilesKeyUp)
        .handler("btOtworzClick", this, &TFDBStruct::btOtworzClick)
        .handler("Zapiszdopliku1Click", this, &TFDBStruct::Zapiszdopliku1Click)
        .handler("FormClose", this, &TFDBStruct::FormClose);
    ui::LoadForm(*this, velmora_forms::TFDBStruct, b);
    dsBaza_.SetDataSet(&taBaza_);
}

TFDBStruct::~TFDBStruct() { dsBaza_.SetDataSet(nullptr); }

std::vector<std::string> TFDBStruct::listing(px::Table& table, const std::string& tableName,
                                             const std::string& databaseName)
{
    std::vector<std::string> lines;
    lines.push_back("File " + tableName + ".DB, " + databaseName);
    lines.push_back("Record size " + std::to_string(table.recordSize()) + ", " + std::to_string(table.recordCount()) +
                    " recs");
    lines.push_back(kDashes);
    const auto& fields = table.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string line = fixed(std::to_string(i + 1) + ": " + fields[i].name, 20);
        line += "  - ";   // required: kept in the validity file, not read
        line += "  -  ";  // a Paradox table has no calculated or lookup fields
        line += table.indexed(static_cast<int>(i)) ? "Idx " : "  - ";
        line += typeWord(fields[i]);
        line += " ";  // the default expression: kept in the validity file, not read
        lines.push_back(line);
    }
    lines.push_back("");
    lines.push_back("Indeksy:");
    lines.push_back(kDashes);
    lines.push_back("Name     Expression               Fields");
    lines.push_back("-------- ------------------------ ------");
    for (const px::IndexInfo& index : table.indexes()) {
        // A Paradox index has no expression.
        std::string keys;
        for (const std::string& f : index.fields)
            keys += (keys.empty() ? "" : ";") + f;
        const std::string expression;
        const std::string line = core::charLeft(core::charLeft(index.name + std::string(11, ' '), 15) + expression + "  ", 35);
        lines.push_back(line + keys);
    }
    lines.push_back("[-]");
    lines.push_back("");
    return lines;
}

void TFDBStruct::refreshFiles()
{
    flFiles->SetItems(tableFiles(edDBPath->Caption()));
    flFiles->SetItemIndex(-1);
    flFilesChange(flFiles);
}

void TFDBStruct::Button1Click(ui::Component*)
{
    TDirectorySel picker(this, true, "*.DB");
    if (picker.wybierz(edDBPath->Caption(), "Wybierz bazę danych", true,
                       "W wybranym katalogu nie ma pliku o zadanej masce"))
        edDBPath->SetCaption(picker.katalog());
    refreshFiles();
}

void TFDBStruct::flFilesChange(ui::Component*)
{
    const int i = flFiles->ItemIndex();
    btOtworz->SetEnabled(i >= 0 && i < flFiles->Count() && flFiles->Selected(i));
}

// Moving through the list with the keys changes the selection as a click does.
void TFDBStruct::flFilesKeyUp(ui::Component* sender, int&, ui::ShiftState) { flFilesChange(sender); }

void TFDBStruct::closeTable()
{
    taBaza_.Close();
    grBaza->SetVisible(false);
    meStruct->SetVisible(false);
    meStruct->Clear();
}

void TFDBStruct::btOtworzClick(ui::Component*)
{
    const int selected = flFiles->ItemIndex();
    if (selected < 0 || !flFiles->Selected(selected))
        return;
    closeTable();
    const std::string file = flFiles->Item(selected);
    const std::string database = edDBPath->Caption();
    tableName_ = file.substr(0, file.size() >= 3 ? file.size() - 3 : 0);
    std::unique_ptr<px::Table> opened;
    try {
        opened = std::make_unique<px::Table>((std::filesystem::path(database) / file).string());
    } catch (const px::EPxError& e) {
        // The operator reads which file; the library's own reason goes to the details and the log.
        throw mng::VKEDefault(e.message(), e.reason(), "PROGMAIN\\TFDBStruct", "TFDBStruct::btOtworzClick", __LINE__);
    }
    px::Table& table = *opened;

    taBaza_.FieldDefs().clear();
    for (const auto& f : table.fields()) {
        const data::FieldType type = dataType(f);
        taBaza_.FieldDefs().emplace_back(f.name, type, type == data::FieldType::ftString ? textWidth(f) : 0);
    }
    taBaza_.CreateDataSet();
    // A timestamp shows its date whatever the year (the general text of a date-time gives
    // only the time below 1899-12-31).
    const core::Locale& locale = core::Locale::current();
    for (int i = 0; i < taBaza_.FieldCount(); ++i) {
        data::Field& field = taBaza_.Fields(i);
        field.SetDisplayWidth(textWidth(table.fields()[static_cast<std::size_t>(i)]));
        if (field.DataType() == data::FieldType::ftDateTime)
            field.SetDisplayFormat(locale.shortDateFormat + " " + locale.longTimeFormat);
    }
    for (int r = 0; r < table.recordCount(); ++r)
        taBaza_.AppendRecord(table.record(r));
    taBaza_.First();

    meStruct->SetLines(listing(table, tableName_, database));
    grBaza->SetVisible(true);
    meStruct->SetVisible(true);
    Zapiszdopliku1->SetCaption("Zapisz do pliku " + tableName_ + ".STR");
}

void TFDBStruct::Zapiszdopliku1Click(ui::Component*)
{
    std::string text;
    for (const auto& line : meStruct->Lines())
        text += line + "\r\n";
    core::writeFileBytes(tableName_ + ".STR", core::toCp1250(text));
}

void TFDBStruct::FormClose(ui::Component*, ui::CloseAction&)
{
    closeTable();
    flFiles->ClearItems();
    refreshFiles();
}

void DBStructInfo(ui::Component* owner)
{
    auto form = std::make_unique<TFDBStruct>(owner);
    FDBStruct = form.get();
    try {
        form->ShowModal();
    } catch (const std::exception& e) {
        ui::MessageBox(e.what(), "UWAGA", ui::MB_OK | ui::MB_ICONWARNING);
    }
    FDBStruct = nullptr;
}
