#pragma once
// The structure of one Paradox table: fields with number, name, flags, type and size, and
// the indexes (primary and secondary), next to the table's rows; the listing saves as
// <table>.STR. Controls: TFDBStruct.form. Required flags and defaults, kept in the table's
// validity file, show as absent.
#include "T_FBazowa.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"

#include <string>
#include <vector>

namespace px {
class Table;
}
namespace ui {
class DBGrid;
class Edit;
class Label;
class ListBox;
class Memo;
class MenuItem;
}  // namespace ui

class TFDBStruct : public T_FBazOK {
public:
    explicit TFDBStruct(ui::Component* owner = nullptr);
    ~TFDBStruct() override;

    // The listing of a table named `tableName` in the folder `databaseName`.
    static std::vector<std::string> listing(px::Table& table, const std::string& tableName,
                                            const std::string& databaseName);

    ui::Label* Label1;
    ui::Edit* edDBPath;
    ui::Button* Button1;
    ui::ListBox* flFiles;
    ui::Button* btOtworz;
    ui::DBGrid* grBaza;
    ui::Memo* meStruct;
    ui::MenuItem* Zapiszdopliku1;

    // Points the file list at edDBPath's folder (its ".db" files, by name); nothing selected.
    void refreshFiles();
    void Button1Click(ui::Component* sender);
    void flFilesChange(ui::Component* sender);
    void flFilesKeyUp(ui::Component* sender, int& key, ui::ShiftState shift);
    void btOtworzClick(ui::Component* sender);
    void Zapiszdopliku1Click(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);

private:
    void closeTable();
    data::ClientDataSet taBaza_{"taBaza"};
    data::DataSource dsBaza_{"dsBaza"};
    std::string tableName_;
};

// The window shown modally with the owner; an error while it is shown is reported
// ("UWAGA"), and the window is freed in every case.
void DBStructInfo(ui::Component* owner);

// The window while DBStructInfo shows it.
extern TFDBStruct* FDBStruct;
