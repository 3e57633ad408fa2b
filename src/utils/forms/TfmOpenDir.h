#pragma once
// "Otwórz folder": picks a folder from the roots, the folder list (which works in the
// process's current folder and leaves it where the user left it) and shows the folder's
// files. chooseFolder runs it modally.
#include "ui/Form.h"

#include <string>

namespace ui {
class ComboBox;
class Edit;
class ListBox;
}

namespace kyutils {

class TfmOpenDir : public ui::Form {
public:
    explicit TfmOpenDir(ui::Component* owner = nullptr);

    // Shows the folder in the lists and the edit; false when it is not a folder.
    bool SetDirectory(const std::string& folder);
    const std::string& Directory() const { return folder_; }

    ui::Edit* edFolder = nullptr;
    ui::ComboBox* cbDrive = nullptr;
    ui::ListBox* lbFolders = nullptr;
    ui::ListBox* lbFiles = nullptr;

private:
    void FormActivate(ui::Component*);
    void cbDriveChange(ui::Component*);
    void lbFoldersDblClick(ui::Component*);
    void bbCancelClick(ui::Component*);

    std::string folder_;
};

// The chosen folder without blanks around it, or the initial folder when none was chosen;
// with addSeparator a "/" is appended to a result that does not end with one.
std::string chooseFolder(const std::string& initial, bool addSeparator);

}  // namespace kyutils
