#include "TDirectorySel.h"

#include "core/Files.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/Screen.h"

#include <algorithm>
#include <filesystem>

VELMORA_FORM(TDirectorySel);

namespace {

std::string withoutDelimiter(const std::string& path)
{
    const std::string r = core::ExcludeTrailingPathDelimiter(path);
    return r.empty() ? path : r;
}

}  // namespace

TDirectorySel::TDirectorySel(ui::Component* owner, bool wymagajPliku, const std::string& mask)
    : ui::Form(owner), wymagajPliku_(wymagajPliku), mask_(mask)
{
    ui::FormBinder b;
    b.member(EditDirName, "EditDirName")
        .member(DriverSelect, "DriverSelect")
        .member(DirListBox, "DirListBox")
        .member(FileListBox1, "FileListBox1")
        .member(laMask, "laMask")
        .member(bbSelect, "bbSelect")
        .member(bbCancel, "bbCancel")
        .handler("FormShow", this, &TDirectorySel::FormShow)
        .handler("DirListBoxDblClick", this, &TDirectorySel::DirListBoxDblClick)
        .handler("DriverSelectChange", this, &TDirectorySel::DriverSelectChange)
        .handler("bbSelectClick", this, &TDirectorySel::bbSelectClick)
        .handler("bbCancelClick", this, &TDirectorySel::bbCancelClick);
    ui::LoadForm(*this, velmora_forms::TDirectorySel, b);
    laMask->SetCaption("Pliki (" + mask + "):");
    DriverSelect->SetItems({"/"});
    DriverSelect->SetItemIndex(0);
    setFolder(core::GetCurrentDir());
}

void TDirectorySel::setFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::path(core::nativePath(folder)), ec);
    if (ec || !fs::is_directory(p, ec))
        return;
    folder_ = p.string();
    std::vector<std::string> dirs, files;
    for (fs::directory_iterator it(p, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory(ec))
            dirs.push_back(name);
        else if (core::MatchesMask(name, mask_))
            files.push_back(name);
    }
    std::sort(dirs.begin(), dirs.end());
    std::sort(files.begin(), files.end());
    if (p.has_parent_path() && p != p.root_path())
        dirs.insert(dirs.begin(), "..");
    DirListBox->SetItems(dirs);
    FileListBox1->SetItems(files);
    EditDirName->SetCaption(folder_);
}

bool TDirectorySel::wybierz(const std::string& start, const std::string& caption, bool restore,
                            const std::string& message)
{
    if (!caption.empty())
        SetCaption(caption);
    brakPlikuTekst_ = message;
    const std::string remembered = core::GetCurrentDir();
    if (!start.empty() && core::DirectoryExists(start))
        setFolder(start);
    const bool ok = ShowModal() == ui::mrOk;
    if (restore)
        core::SetCurrentDir(remembered);
    return ok;
}

void TDirectorySel::FormShow(ui::Component*)
{
    EditDirName->SetCaption(folder_);
}

void TDirectorySel::DirListBoxDblClick(ui::Component*)
{
    const int i = DirListBox->ItemIndex();
    if (i < 0)
        return;
    const std::string name = DirListBox->Item(i);
    setFolder(name == ".." ? std::filesystem::path(folder_).parent_path().string()
                           : (std::filesystem::path(folder_) / name).string());
    core::SetCurrentDir(folder_);
}

void TDirectorySel::DriverSelectChange(ui::Component*)
{
    if (DriverSelect->ItemIndex() >= 0)
        setFolder(DriverSelect->Item(DriverSelect->ItemIndex()));
}

void TDirectorySel::bbSelectClick(ui::Component*)
{
    const std::string typed = EditDirName->Caption();
    if (typed.empty() || !core::DirectoryExists(typed)) {
        ui::MessageBox("Katalog o podanej nazwie nie istnieje!", Caption(), ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // The file list shows the folder list's folder, so the rule concerns that one.
    if (wymagajPliku_ && FileListBox1->Count() == 0) {
        ui::MessageBeep(ui::MB_ICONWARNING);
        ui::MessageBox(brakPlikuTekst_.empty() ? "W wybranym katalogu nie ma pliku o zadanej masce" : brakPlikuTekst_,
                       Caption(), ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    katalog_ = withoutDelimiter(typed);
    SetModalResult(ui::mrOk);
}

void TDirectorySel::bbCancelClick(ui::Component*)
{
    katalog_.clear();
    SetModalResult(ui::mrCancel);
}
