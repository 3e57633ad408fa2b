#include "Obligon/EDIT/Editor.h"

#include <exception>

#include "core/Files.h"
#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/formatki/TMessageDlg.h"
#include "utils/kyutils/TMyIni.h"
#include "utils/ptr/Pattern.h"

namespace edit {

std::string wzorzecEdytora(const std::string& sekcja, const std::string& domyslny)
{
    const std::string wzorzec = core::Trim(kyutils::TMyIni().readString(sekcja, "Pattern", ""));
    if (!wzorzec.empty() || domyslny.empty())
        return wzorzec;
    return core::nativePath(core::ExcludeTrailingPathDelimiter(core::programFolder()) + "/WZORCE/" + domyslny);
}

void EditorKonfig::setMacros(const ptr::MacroTable& macros)
{
    if (&macros != &macros_)
        macros_ = macros;
}

IEditor::IEditor() : konfig_(std::make_unique<EditorKonfig>()) {}
IEditor::~IEditor() = default;

void IEditor::setKonfig(const EditorKonfig& konfig) { *konfig_ = konfig; }

EditByPattern::EditByPattern() = default;
EditByPattern::~EditByPattern() = default;

bool EditByPattern::prepare()
{
    try {
        if (!pattern_) {
            pattern_ = std::make_unique<ptr::Pattern>();
            (void)pattern_->addMacros(getKonfig()->getMacros());
        }
        pattern_->fileName = getKonfig()->getPattern();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool EditByPattern::edit() { return pattern_ ? pattern_->processTwoPass() : false; }
bool EditByPattern::print() { return pattern_ ? pattern_->process() : false; }
bool EditByPattern::preview() { return pattern_ ? pattern_->processEx() : false; }

Editor::Editor() : pe_(std::make_unique<EditByPattern>()) {}
Editor::~Editor() = default;

bool Editor::wykonaj(bool (EditByPattern::*operacja)())
{
    ++dokument_;
    podglad_ = operacja == &EditByPattern::preview;
    try {
        (void)prepare();
        if (!wzorzecIstnieje()) {
            podglad_ = false;
            return false;
        }
        const bool wynik = ((*pe_).*operacja)();
        podglad_ = false;
        return wynik;
    } catch (const std::exception&) {
        podglad_ = false;
        mng::Manager::getInstance().handleException(false);
        return false;
    }
}

bool Editor::wzorzecIstnieje()
{
    EditorKonfig& k = *getKonfig();
    const std::string& wzorzec = k.getPattern();
    if (!wzorzec.empty() && core::FileExists(core::nativePath(wzorzec)))
        return true;
    const std::string dokument = k.getNazwaDokumentu().empty() ? std::string("dokumentu") : "„" + k.getNazwaDokumentu() + "”";
    std::string tekst = wzorzec.empty() ? "Nie wskazano wzorca " + dokument + "."
                                        : "Nie znaleziono wzorca " + dokument + ":\n" + core::nativePath(wzorzec);
    tekst += "\nWzorzec wskazuje klucz „Pattern” w sekcji [" + k.getSection() + "] pliku ustawień programu " +
             kyutils::TMyIni().fileName() + ".";
    mng::showWarning(tekst, "Brak wzorca");
    return false;
}

bool Editor::edit() { return wykonaj(&EditByPattern::edit); }
bool Editor::print() { return wykonaj(&EditByPattern::print); }
bool Editor::preview() { return wykonaj(&EditByPattern::preview); }

bool Editor::czyDruk() { return kyutils::TMyIni().readBool(getKonfig()->getSection(), "Czy druk", false); }

bool Editor::prepare()
{
    EditorKonfig& k = *getKonfig();
    k.setPattern(wzorzecEdytora(k.getSection(), k.getWzorzecDomyslny()));
    return pe_->prepare();
}

void Editor::setKonfig(const EditorKonfig& konfig) { pe_->setKonfig(konfig); }

EditorKonfig* Editor::getKonfig() { return pe_->getKonfig(); }

}  // namespace edit
