#pragma once
// The document editors' framework: an @-macro template named in the editor's section of the
// program INI file, filled from the editor's macro table and opened for editing, printed or
// previewed by the template engine.
//
// EditorKonfig: the section, the template name and the macro table of one editor.
// IEditor: the abstract editor owning its EditorKonfig; EditByPattern: the IEditor over one
// ptr::Pattern, made at its first prepare with the macro table of that moment.
// Editor: the base of the concrete editors (singletons that add their data, setters and
// macros); it reads "Pattern" of its section from the program INI file (resolved at each
// read) before every output.
#include <memory>
#include <string>

#include "utils/ptr/StandardParser.h"

namespace ptr {
class Pattern;
}

namespace edit {

// "Pattern" of the section in the program INI file; while it is empty, the file
// `domyslny` in the folder "WZORCE" beside the program (empty when no default is given).
std::string wzorzecEdytora(const std::string& sekcja, const std::string& domyslny);

class EditorKonfig {
public:
    const std::string& getPattern() const { return pattern_; }
    void setPattern(const std::string& pattern) { pattern_ = pattern; }
    ptr::MacroTable getMacros() const { return macros_; }
    void setMacros(const ptr::MacroTable& macros);
    const std::string& getSection() const { return section_; }
    void setSection(const std::string& section) { section_ = section; }
    // The template installed beside the program (its file name in "WZORCE"), used while
    // "Pattern" is empty, and the document's name for the message on a missing template.
    const std::string& getWzorzecDomyslny() const { return wzorzecDomyslny_; }
    void setWzorzecDomyslny(const std::string& plik) { wzorzecDomyslny_ = plik; }
    const std::string& getNazwaDokumentu() const { return nazwaDokumentu_; }
    void setNazwaDokumentu(const std::string& nazwa) { nazwaDokumentu_ = nazwa; }

private:
    std::string pattern_;
    std::string wzorzecDomyslny_;
    std::string nazwaDokumentu_;
    ptr::MacroTable macros_;  // names with their "@"
    std::string section_;
};

class IEditor {
public:
    IEditor();
    virtual ~IEditor();
    IEditor(const IEditor&) = delete;
    IEditor& operator=(const IEditor&) = delete;

    virtual bool edit() = 0;
    virtual bool print() = 0;
    virtual bool preview() = 0;
    virtual void setKonfig(const EditorKonfig& konfig);
    virtual bool prepare() = 0;

    EditorKonfig* getKonfig() { return konfig_.get(); }

private:
    std::unique_ptr<EditorKonfig> konfig_;
};

class EditByPattern : public IEditor {
public:
    EditByPattern();
    ~EditByPattern() override;

    // Without a Pattern: false, nothing output. Otherwise the engine's result (every macro
    // resolved).
    bool edit() override;
    bool print() override;
    bool preview() override;
    // Makes the Pattern with the macro table on its first call; sets the template file at
    // every call. False when that raised.
    bool prepare() override;

    ptr::Pattern* getPattern() { return pattern_.get(); }

private:
    std::unique_ptr<ptr::Pattern> pattern_;
};

class Editor {
public:
    Editor();
    virtual ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // prepare, then the pattern editor's operation; an error is shown (not logged), false.
    // A template file that does not exist is named in a warning, with the key that sets
    // it, and nothing is output.
    virtual bool edit();
    virtual bool print();
    virtual bool preview();
    // "Czy druk" of the section, default false.
    virtual bool czyDruk();
    // "Pattern" of the section as the template name (empty: the installed template), then
    // the pattern editor's prepare.
    virtual bool prepare();
    virtual void setKonfig(const EditorKonfig& konfig);

    EditorKonfig* getKonfig();

    // Counts the outputs started: a value that one document shows in several places (a
    // number taken from a counter) is taken once per output.
    unsigned long numerDokumentu() const { return dokument_; }
    // True while a preview is being made: it shows the document but numbers nothing.
    bool podglad() const { return podglad_; }

private:
    bool wykonaj(bool (EditByPattern::*operacja)());
    bool wzorzecIstnieje();

    std::unique_ptr<EditByPattern> pe_;
    unsigned long dokument_ = 0;
    bool podglad_ = false;
};

}  // namespace edit
