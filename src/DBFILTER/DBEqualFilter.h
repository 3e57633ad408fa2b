#pragma once
// Filters on typed text. TDBEqualFilter compares the key column with what is typed
// (=, LIKE, IS, >, <); TDBEditFilter is it with a masked edit "EditPoj". TDBBetweenFilter
// tests a range between the fields captioned "Od" and "do"; TDBEditsFilter is it with two
// masked edits "FeditOd" and "FeditDo". The typed text never becomes SQL text: the
// fragment names parameters (":<ParamName>", ":<ParamName>_OD", ":<ParamName>_DO") whose
// values GetParams gives. A text typed as an SQL literal ('KOW%') is taken as its content.
#include "DBFILTER/DBFilter.h"

namespace ui {
class Edit;
class Label;
class MaskEdit;
}

enum TEqualKind : unsigned char { ekEqual, ekLike, ekIs, ekGreater, ekLess };

extern const char* const SIsOperand;  // "Po IS można wpisać tylko NULL albo NOT NULL"

class TDBEqualFilter : public TDBFilter {
public:
    explicit TDBEqualFilter(ui::Component* owner, ui::Control* parent = nullptr);
    ~TDBEqualFilter() override;

    TEqualKind EqualKind() const { return equalKind_; }
    virtual void SetEqualKind(TEqualKind kind) { equalKind_ = kind; }
    // The operator's text with a space on each side (" = ", " LIKE ", ...).
    virtual std::string GetEqualKind() const;
    std::string Text() const { return GetText(); }
    virtual std::string GetText() const;
    virtual void SetText(const std::string& text);
    ui::Edit* EditField() const { return edit_; }

    void OnResizeFilter(ui::Component* sender) override;
    void SetBorderStyle(TFormBorderStyle style) override;
    void SetEnabled(bool b) override;
    std::string GetList() override;
    std::string GetStringList() override;
    std::vector<TFilterParam> GetParams() override;

protected:
    // Makes the edit field; subclasses call it from their constructors.
    virtual ui::Edit* CreateEdit() { return nullptr; }
    void attachEdit(ui::Edit* edit);
    ui::Control* FirstControl() const override;
    void doEnter() override;

private:
    TEqualKind equalKind_ = ekEqual;
    ui::Edit* edit_ = nullptr;
};

class TDBEditFilter : public TDBEqualFilter {
public:
    explicit TDBEditFilter(ui::Component* owner, ui::Control* parent = nullptr);
    std::string GetEditMask() const;
    void SetEditMask(const std::string& mask);
    void SetBorderStyle(TFormBorderStyle style) override;
    std::string GetList() override;

protected:
    ui::Edit* CreateEdit() override;
};

class TDBBetweenFilter : public TDBFilter {
public:
    explicit TDBBetweenFilter(ui::Component* owner, ui::Control* parent = nullptr);
    ~TDBBetweenFilter() override;

    std::string Text() const { return GetTextOd(); }
    std::string TextDo() const { return GetTextDo(); }
    virtual std::string GetTextOd() const;
    virtual void SetTextOd(const std::string& text);
    virtual std::string GetTextDo() const;
    virtual void SetTextDo(const std::string& text);
    ui::Edit* EditOd() const { return editOd_; }
    ui::Edit* EditDo() const { return editDo_; }

    void OnResizeFilter(ui::Component* sender) override;
    void SetBorderStyle(TFormBorderStyle style) override;
    void SetEnabled(bool b) override;
    // Both sides: KEY BETWEEN :P_OD AND :P_DO; one side: KEY >= :P_OD or KEY <= :P_DO.
    std::string GetList() override;
    std::string GetStringList() override { return GetList(); }
    std::vector<TFilterParam> GetParams() override;

protected:
    // The captions; subclasses add the two fields and call attachEdits.
    virtual void CreateEdit();
    void attachEdits(ui::Edit* od, ui::Edit* doEdit);
    // A side counts as empty when nothing was typed into it (a mask's literals alone too).
    virtual bool sideEmpty(const ui::Edit* e) const;
    void GotoNextOd(ui::Component* sender, char32_t& key);
    void GotoNextDo(ui::Component* sender, char32_t& key);
    ui::Control* FirstControl() const override;
    void doEnter() override;

    ui::Label* lbOd = nullptr;
    ui::Label* lbDo = nullptr;

private:
    ui::Edit* editOd_ = nullptr;
    ui::Edit* editDo_ = nullptr;
};

class TDBEditsFilter : public TDBBetweenFilter {
public:
    explicit TDBEditsFilter(ui::Component* owner, ui::Control* parent = nullptr);
    std::string GetEditMask() const;
    void SetEditMask(const std::string& mask);

protected:
    void CreateEdit() override;
    bool sideEmpty(const ui::Edit* e) const override;
};
