#pragma once
// Check-list filters: TDBLookupFilter (the check list "CheckListBox" with the buttons
// "Wszystkie", "Żadne", "Zamień", the single-choice mode and the counters), TDBListFilter
// (items from the rows of the list dataset) and TDBItemFilter (fixed Items with their keys
// in Values). The fragment is KEY IN ('k1','k2',...).
#include "DBFILTER/DBFilter.h"

#include <memory>

namespace ui {
class Button;
class ListBox;
}

class TDBLookupFilter : public TDBFilter {
public:
    explicit TDBLookupFilter(ui::Component* owner, ui::Control* parent = nullptr);
    ~TDBLookupFilter() override;

    bool IsChecked() const;
    bool IsAllChecked() const;
    int ItemsCount() const { return GetItemsCount(); }
    int ItemsSelected() const { return GetSelected(); }
    std::string SelectedValues() { return GetSelectedValues(); }
    std::string SelectedKey() { return GetSelectedKey(); }
    std::string CheckedValue(int i) { return GetKey(i); }
    std::string AsList() { return GetList(); }
    bool Single() const { return single_; }
    void SetSingle(bool b);

    std::vector<std::string> Items() const;
    virtual void SetItems(const std::vector<std::string>& items);

    virtual std::string GetSelectedKey();
    virtual std::string GetKey(int i);
    virtual void Reverse();
    virtual void CheckAll(bool b);
    virtual int GetSelected() const;
    virtual int GetItemsCount() const;
    virtual std::string GetSelectedValues();
    virtual bool GetCheckedItem(int i) const;
    virtual void SetCheckedItem(int i, bool b);

    void SetBorderStyle(TFormBorderStyle style) override;
    void SetEnabled(bool b) override;
    void DBFilterClick(ui::Component* sender) override;

    ui::ListBox* CheckListBox() const { return checkList_; }

protected:
    virtual void ListKeyPress(ui::Component* sender, char32_t& key);
    virtual void btAllClick(ui::Component* sender);
    virtual void btNoneClick(ui::Component* sender);
    virtual void btReverseClick(ui::Component* sender);
    void SingleChose();
    void DrawButtons();
    void doEnter() override;
    void doExit() override;
    ui::Control* FirstControl() const override;
    // Appends "'key'," (apostrophes doubled) or "key, " for a ticked item.
    static void appendKey(std::string& out, const std::string& key, bool quoted);

    ui::Button* btAll = nullptr;
    ui::Button* btNone = nullptr;
    ui::Button* btReverse = nullptr;

private:
    ui::ListBox* checkList_ = nullptr;
    bool single_ = false;
};

class TDBListFilter : public TDBLookupFilter {
public:
    explicit TDBListFilter(ui::Component* owner, ui::Control* parent = nullptr);
    ~TDBListFilter() override;

    const std::string& ListField() const { return listField_; }
    // An empty name is ignored; a column the dataset lacks is reported and the name emptied.
    void SetListField(const std::string& name);
    int ListFieldIndex = 0;
    void SetKeyField(const std::string& name) override;
    void SetListSource(data::DataSource* source) override;

    virtual void Refresh();
    // The lists were rebuilt (the dataset opened or closed, a field name changed).
    virtual void UpdateListFields();
    void DataChange(ui::Component* sender);

    std::string GetList() override;
    std::string GetSelectedKeys() override;
    std::string GetKey(int i) override;

    static int FieldCount(const std::string& text, char separator);
    std::string ReturnFieldName(int i) const;

private:
    // UpdateListFields; a column the dataset lacks is shown and the list field emptied.
    void listChanged();
    void FillItems();
    std::string FieldsValues() const;
    data::DataSet& listDataSet() const;
    // Walks the rows against the items; the dataset's open state is put back after.
    std::string collectKeys(bool quoted);

    struct Link;
    std::unique_ptr<Link> link_;
    std::string listField_;
};

class TDBItemFilter : public TDBLookupFilter {
public:
    explicit TDBItemFilter(ui::Component* owner, ui::Control* parent = nullptr);
    ~TDBItemFilter() override;

    void SetItems(const std::vector<std::string>& items) override;
    const std::vector<std::string>& Values() const { return values_; }
    virtual void SetValues(const std::vector<std::string>& values);

    std::string GetKey(int i) override;
    std::string GetList() override;
    std::string GetSelectedKeys() override;

private:
    void checkCounts() const;
    std::string collectKeys(bool quoted) const;
    std::vector<std::string> values_;
};
