/*
 * Browses folders in a modal form and returns the one the user stops at. The constructor, the root
 * list, double clicks and chooseFolder all move through SetDirectory, which keeps folder_, both
 * lists and the edit on the same folder. The answer travels in the edit's caption, which
 * chooseFolder reads after the form closes, so cancelling is signalled by blanking it.
 */
#include "utils/forms/TfmOpenDir.h"

#include "core/Text.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

VELMORA_FORM(TfmOpenDir);

namespace fs = std::filesystem;

namespace kyutils {

TfmOpenDir::TfmOpenDir(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(edFolder, "edFolder")
        .member(cbDrive, "cbDrive")
        .member(lbFolders, "lbFolders")
        .member(lbFiles, "lbFiles")
        .handler("FormActivate", this, &TfmOpenDir::FormActivate)
        .handler("cbDriveChange", this, &TfmOpenDir::cbDriveChange)
        .handler("lbFoldersDblClick", this, &TfmOpenDir::lbFoldersDblClick)
        .handler("bbCancelClick", this, &TfmOpenDir::bbCancelClick);
    ui::LoadForm(*this, velmora_forms::TfmOpenDir, b);
    // The home folder is left out when it is unset, empty or "/", which would only repeat the
    // first root.
    std::vector<std::string> roots{"/"};
    if (const char* home = std::getenv("HOME"); home && *home && std::string(home) != "/")
        roots.push_back(home);
    cbDrive->SetItems(roots);
    cbDrive->SetItemIndex(0);
    std::error_code ec;
    SetDirectory(fs::current_path(ec).string());
}

bool TfmOpenDir::SetDirectory(const std::string& folder)
{
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::path(folder), ec);
    // The test comes before anything is changed, so a refused folder leaves the form as it was.
    if (ec || !fs::is_directory(p, ec))
        return false;
    fs::current_path(p, ec);
    folder_ = p.string();
    std::vector<std::string> dirs, files;
    for (fs::directory_iterator it(p, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec))
    {
        // The separate error code keeps one unreadable entry from ending the loop; such an entry
        // counts as a file.
        std::error_code e2;
        (it->is_directory(e2) ? dirs : files).push_back(it->path().filename().string());
    }
    std::sort(dirs.begin(), dirs.end());
    std::sort(files.begin(), files.end());
    // Added after sorting so that it stays on top. The root needs its own test because the parent
    // path of "/" is "/" again, not empty.
    if (p.has_parent_path() && p != p.root_path())
        dirs.insert(dirs.begin(), "..");
    lbFolders->SetItems(dirs);
    lbFiles->SetItems(files);
    edFolder->SetCaption(folder_);
    return true;
}

void TfmOpenDir::FormActivate(ui::Component*) { edFolder->SetCaption(folder_); }

void TfmOpenDir::cbDriveChange(ui::Component*)
{
    if (cbDrive->ItemIndex() >= 0)
        SetDirectory(cbDrive->Item(cbDrive->ItemIndex()));
}

void TfmOpenDir::lbFoldersDblClick(ui::Component*)
{
    const int i = lbFolders->ItemIndex();
    if (i < 0)
        return;
    const std::string name = lbFolders->Item(i);
    // From "/home/a", ".." leads to "/home" and "docs" to "/home/a/docs".
    SetDirectory(name == ".." ? fs::path(folder_).parent_path().string() : (fs::path(folder_) / name).string());
}

void TfmOpenDir::bbCancelClick(ui::Component*)
{
    edFolder->SetCaption("");
    SetModalResult(ui::mrCancel);
}

std::string chooseFolder(const std::string& initial, bool addSeparator)
{
    auto f = std::make_unique<TfmOpenDir>();
    // When the initial folder is refused, the form stays on the current folder shown by the
    // constructor.
    f->SetDirectory(initial);
    f->ShowModal();
    std::string result = core::Trim(f->edFolder->Caption());
    if (result.empty())
        result = initial;
    if (addSeparator && !result.empty() && result.back() != '/')
        result += '/';
    return result;
}

}  // namespace kyutils
