#pragma once
// Open and save dialogs and the folder chooser; all answerable by the modal test hook
// (ModalHook::AnswerPath), which records the title and the filter.
#include "ui/Component.h"

#include <string>

namespace ui {

using DialogOptions = unsigned;
constexpr DialogOptions ofOverwritePrompt = 1u << 0;
constexpr DialogOptions ofHideReadOnly = 1u << 1;
constexpr DialogOptions ofNoChangeDir = 1u << 2;
constexpr DialogOptions ofFileMustExist = 1u << 3;
constexpr DialogOptions ofEnableSizing = 1u << 4;

class FileDialog : public Component {
public:
    enum class Kind { Open, Save };
    explicit FileDialog(Component* owner, Kind kind = Kind::Open);
    // "Wyciągi bankowe (*.sta, *.csv)|*.STA;*.CSV|Wszystkie pliki|*.*"
    std::string Filter;
    std::string FileName;
    std::string InitialDir;
    std::string DefaultExt;
    std::string Title;
    DialogOptions Options = ofHideReadOnly | ofEnableSizing;
    // True with FileName set when the user chose a file.
    bool Execute();

private:
    Kind kind_;
};

// Folder chooser; returns false when cancelled.
bool SelectDirectory(const std::string& caption, std::string& directory);

}  // namespace ui
