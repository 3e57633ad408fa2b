#pragma once
// TDBFilter: base of the data-aware filters. A framed box with a caption strip ("paTop"
// with "lbCaption") and a working area ("paBotttom") for the concrete filter's controls,
// bound to a key column; it turns the user's choice into a fragment of a WHERE condition.
// Typed values never enter the fragment's text: they travel as named parameters
// (GetParams) which the caller binds to its query.
#include "core/Exception.h"
#include "core/Variant.h"
#include "ui/Panel.h"

#include <string>
#include <vector>

namespace data {
class DataSet;
class DataSource;
class Query;
}
namespace ui {
class Label;
}

class EFilterExc : public core::Exception {
public:
    using core::Exception::Exception;
    std::string className() const override { return "EFilterExc"; }
};

extern const char* const SKeyFieldEmpty;       // "Właściwość KeyField nie ma wartości"
extern const char* const SListSourceEmpty;     // "Właściwość ListSource nie ma wartości"
extern const char* const SListDataSetEmpty;    // "Właściwość DataSet z ListSource nie ma wartości"
extern const char* const SItemsValuesCount;    // "Items i Values nie mają tej samej ilości linii"

// One named parameter of a filter's fragment (":NAME" in the text) with its value.
struct TFilterParam {
    std::string Name;
    core::Variant Value;
};

class TDBFilter : public ui::Panel {
public:
    enum TFormBorderStyle : unsigned char { bsNone, bsSingle };

    explicit TDBFilter(ui::Component* owner, ui::Control* parent = nullptr);
    ~TDBFilter() override;

    // --- what the form reads
    std::string AsStringList() { return GetStringList(); }
    std::string AsCondition() { return GetCondition(); }
    std::string AsSelectedKeys() { return GetSelectedKeys(); }
    // Values of the fragment's parameters; empty for the list filters (their keys are
    // written into the fragment as quoted literals).
    virtual std::vector<TFilterParam> GetParams() { return {}; }
    // Sets the fragment's parameters on a query whose text holds the fragment.
    void BindParams(data::Query& query);

    std::string Caption() const override;
    void SetCaption(const std::string& text) override;
    TFormBorderStyle GetBorderStyle() const { return borderStyle_; }
    virtual void SetBorderStyle(TFormBorderStyle style);
    const std::string& KeyField() const { return keyField_; }
    virtual void SetKeyField(const std::string& name);
    data::DataSource* ListSource() const { return listSource_; }
    virtual void SetListSource(data::DataSource* source);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    void SetEnabled(bool b) override;
    void SetFocus() override;

    // Prefix of the parameter names (the filter's name unless set).
    std::string ParamName() const;
    void SetParamName(const std::string& name) { paramName_ = name; }

    // Set while the filter is placed in a designer: the properties describe themselves.
    bool Designing = false;

    ui::NotifyEvent OnChange;

    virtual void DBFilterClick(ui::Component* sender);
    virtual void OnResizeFilter(ui::Component* sender);
    virtual void DoChange(ui::Component* sender);
    virtual void DoKeyPress(ui::Component* sender, char32_t& key);
    virtual void DoKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    // After the form's description is applied.
    virtual void Loaded();

    virtual std::string GetList() { return {}; }
    virtual std::string GetStringList();
    virtual std::string GetCondition();
    virtual std::string GetSelectedKeys() { return {}; }

protected:
    virtual void ShowPanels();
    virtual void ShowCaption();
    // The first focusable control inside, for SetFocus.
    virtual ui::Control* FirstControl() const { return nullptr; }
    static ui::Color DisabledColor();

    ui::Panel* paTop = nullptr;
    ui::Panel* paBotttom = nullptr;
    ui::Label* lbCaption = nullptr;

private:
    TFormBorderStyle borderStyle_ = bsSingle;
    std::string keyField_;
    std::string paramName_;
    data::DataSource* listSource_ = nullptr;
    bool readOnly_ = false;
};

// Puts the filters among the kinds form descriptions may name; idempotent.
void RegisterDBFilters();
