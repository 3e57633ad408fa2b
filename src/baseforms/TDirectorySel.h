#pragma once
// Modal choice of a folder, optionally one that holds a file matching a mask. The folder
// list shows ".." and the subfolders of the current folder (double click goes in), the
// file list the folder's files matching the mask. Controls: TDirectorySel.form.
#include "ui/Form.h"

#include <string>

namespace ui {
class Button;
class ComboBox;
class Edit;
class Label;
class ListBox;
}  // namespace ui

class TDirectorySel : public ui::Form {
public:
    TDirectorySel(ui::Component* owner, bool wymagajPliku, const std::string& mask);

    // Caption (empty keeps it), restore: the process's current folder is put back afterwards,
    // message: shown for a folder without matching files (empty: the standard text).
    bool wybierz(const std::string& start, const std::string& caption, bool restore, const std::string& message);
    // The chosen folder, without a final delimiter; empty after cancelling.
    const std::string& katalog() const { return katalog_; }

    // The folder the lists show.
    const std::string& folder() const { return folder_; }
    void setFolder(const std::string& folder);

    ui::Edit* EditDirName;
    ui::ComboBox* DriverSelect;
    ui::ListBox* DirListBox;
    ui::ListBox* FileListBox1;
    ui::Label* laMask;
    ui::Button* bbSelect;
    ui::Button* bbCancel;

private:
    void FormShow(ui::Component* sender);
    void DirListBoxDblClick(ui::Component* sender);
    void DriverSelectChange(ui::Component* sender);
    void bbSelectClick(ui::Component* sender);
    void bbCancelClick(ui::Component* sender);

    bool wymagajPliku_;
    std::string mask_;
    std::string brakPlikuTekst_;
    std::string katalog_;
    std::string folder_;
};
