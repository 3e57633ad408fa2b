#pragma once
// Data-aware edit and memo: show a field, put the dataset into edit when the user types,
// write the text back on exit and before the dataset posts.
#include "ui/Edit.h"
#include "ui/Memo.h"

#include <memory>

namespace data {
class DataSource;
class Field;
}  // namespace data

namespace ui {

class FieldDataLink;

class DBEdit : public Edit {
public:
    explicit DBEdit(Component* owner, Control* parent = nullptr);
    ~DBEdit() override;
    data::DataSource* DataSource() const;
    void SetDataSource(data::DataSource* s);
    const std::string& DataField() const;
    // Rebinding to another field at run time is allowed.
    void SetDataField(const std::string& name);
    data::Field* Field() const;
    bool ReadOnlyData = false;

protected:
    void doEnter() override;
    void doExit() override;
    void doKeyDown(int& key, ShiftState shift) override;
    // Only the keys the field's kind takes (an integer field digits and signs, a decimal
    // field also the separator, a date field digits and date separators), and no more
    // decimals than a money field keeps: any other key is refused with the beep.
    void doKeyPress(char32_t& key) override;
    void textChanged() override;

private:
    void showField();
    // Writes the text to the field. A text that does not convert (a pasted one, a date
    // that does not exist, an amount with more decimals than the field keeps) gets a plain
    // message naming the field; the focus stays and the write (and a post waiting for it)
    // stops with data::EAbort.
    void writeField();
    std::unique_ptr<FieldDataLink> link_;
    bool showing_ = false;
};

class DBMemo : public Memo {
public:
    explicit DBMemo(Component* owner, Control* parent = nullptr);
    ~DBMemo() override;
    data::DataSource* DataSource() const;
    void SetDataSource(data::DataSource* s);
    const std::string& DataField() const;
    void SetDataField(const std::string& name);

protected:
    void doExit() override;
    void textChanged() override;

private:
    void showField();
    std::unique_ptr<FieldDataLink> link_;
    bool showing_ = false;
};


}  // namespace ui
