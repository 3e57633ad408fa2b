#pragma once
// Value dictionaries: ordered (key, text) lists with a default key, bound to a combo box,
// a list box or a check list. With "skip first" the dictionary's first item (an entry
// meaning that nothing is chosen) is not shown: control position p is dictionary index
// p + 1.
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "manager/config/SysID.h"
#include "ui/ComboBox.h"

namespace mng {

// A key as the decimal integer the check lists join ("%i").
template <class Key>
int dictionaryKeyValue(const Key& key)
{
    if constexpr (std::is_same_v<Key, SysID>)
        return key.getID();
    else
        return static_cast<int>(key);
}

template <class Key>
class Dictionary {
public:
    explicit Dictionary(Key defaultKey) : defaultKey_(std::move(defaultKey)) {}
    virtual ~Dictionary() = default;
    Dictionary(const Dictionary&) = default;
    Dictionary& operator=(const Dictionary&) = default;

    // Appends the pair unless the key is there already (the first text stays).
    virtual void add(const Key& key, const std::string& text)
    {
        if (indexOf(key) < 0)
            items_.emplace_back(key, text);
    }

    int indexOf(const Key& key) const
    {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].first == key)
                return int(i);
        return -1;
    }
    int count() const { return int(items_.size()); }
    bool isValidIndex(int i) const { return i >= 0 && i < count(); }
    Key keyAt(int i) const { return isValidIndex(i) ? items_[std::size_t(i)].first : defaultKey_; }
    std::string textAt(int i) const { return isValidIndex(i) ? items_[std::size_t(i)].second : std::string(); }
    Key defaultKey() const { return defaultKey_; }

    // The texts in order, without item 0 when skipFirst is set; replaces the list.
    void fill(std::vector<std::string>& list, bool skipFirst) const
    {
        list.clear();
        for (std::size_t i = skipFirst ? 1 : 0; i < items_.size(); ++i)
            list.push_back(items_[i].second);
    }

    // Position mapping between the dictionary and a control.
    static int toControl(int index, bool skipFirst) { return skipFirst && index >= 0 ? index - 1 : index; }
    static int toDictionary(int position, bool skipFirst)
    {
        return skipFirst && position >= 0 ? position + 1 : position;
    }

private:
    Key defaultKey_;
    std::vector<std::pair<Key, std::string>> items_;
};

namespace detail {
// Shared part of the binders: the control (not owned), a copy of the dictionary and the
// skip-first switch; the control's items are replaced at construction.
template <class Key, class Control>
class DictionaryBinder {
public:
    DictionaryBinder(Control* control, const Dictionary<Key>& dictionary, bool skipFirst)
        : control_(control), dictionary_(dictionary), skipFirst_(skipFirst)
    {
        std::vector<std::string> texts;
        dictionary_.fill(texts, skipFirst_);
        control_->SetItems(texts);
    }

    // Control position of the key; -1 when absent or skipped.
    int indexInControl(const Key& key) const
    {
        const int i = dictionary_.indexOf(key);
        return i < 0 ? -1 : Dictionary<Key>::toControl(i, skipFirst_);
    }

    Control* control() const { return control_; }
    const Dictionary<Key>& dictionary() const { return dictionary_; }
    bool skipFirst() const { return skipFirst_; }

protected:
    Key keyAtPosition(int position) const
    {
        if (position < 0)
            return dictionary_.defaultKey();
        return dictionary_.keyAt(Dictionary<Key>::toDictionary(position, skipFirst_));
    }
    // Replaces the dictionary and refills the control.
    void rebind(const Dictionary<Key>& dictionary)
    {
        dictionary_ = dictionary;
        std::vector<std::string> texts;
        dictionary_.fill(texts, skipFirst_);
        control_->SetItems(texts);
    }

    Control* control_;
    Dictionary<Key> dictionary_;
    bool skipFirst_;
};

template <class Key, class Control>
class DictionarySelector : public DictionaryBinder<Key, Control> {
public:
    using DictionaryBinder<Key, Control>::DictionaryBinder;

    // Selects the key's item (-1 clears the selection); true when an item is selected.
    bool select(const Key& key)
    {
        const int p = this->indexInControl(key);
        this->control_->SetItemIndex(p);
        return this->control_->ItemIndex() >= 0;
    }
    // Key of the selected item; the default key when nothing is selected.
    Key getSelected() const { return this->keyAtPosition(this->control_->ItemIndex()); }
};
}  // namespace detail

template <class Key>
class DictionaryCombo : public detail::DictionarySelector<Key, ui::ComboBox> {
public:
    DictionaryCombo(ui::ComboBox* control, const Dictionary<Key>& dictionary, bool skipFirst = false)
        : detail::DictionarySelector<Key, ui::ComboBox>(control, dictionary, skipFirst)
    {
    }
};

template <class Key>
class DictionaryListBox : public detail::DictionarySelector<Key, ui::ListBox> {
public:
    DictionaryListBox(ui::ListBox* control, const Dictionary<Key>& dictionary, bool skipFirst = false)
        : detail::DictionarySelector<Key, ui::ListBox>(control, dictionary, skipFirst)
    {
    }
};

// Over a list box with a tick box on every item.
template <class Key>
class DictionaryChecks : public detail::DictionaryBinder<Key, ui::ListBox> {
public:
    DictionaryChecks(ui::ListBox* control, const Dictionary<Key>& dictionary, bool skipFirst = false)
        : detail::DictionaryBinder<Key, ui::ListBox>(control, dictionary, skipFirst)
    {
        control->SetCheckable(true);
    }

    // Checks the key's item when it is shown; true when it was.
    bool check(const Key& key)
    {
        const int p = this->indexInControl(key);
        if (p < 0 || p >= itemCount())
            return false;
        this->control_->SetChecked(p, true);
        return true;
    }
    bool isChecked(const Key& key) const
    {
        const int p = this->indexInControl(key);
        return p >= 0 && p < itemCount() && this->control_->Checked(p);
    }
    bool anyChecked() const { return checkedCount() > 0; }
    bool allChecked() const { return checkedCount() == itemCount(); }
    int checkedCount() const
    {
        int n = 0;
        for (int p = 0; p < itemCount(); ++p)
            if (this->control_->Checked(p))
                ++n;
        return n;
    }
    int itemCount() const { return this->control_->Count(); }
    // Key of the item at a control position; the default key outside the dictionary.
    Key keyAt(int position) const { return this->keyAtPosition(position); }

    // Keys of the items whose checked state equals `checked`, in control order, joined by
    // ","; empty when there is none.
    std::string keysText(bool checked) const
    {
        std::string out;
        for (int p = 0; p < itemCount(); ++p)
            if (this->control_->Checked(p) == checked)
                append(out, keyAt(p));
        return out;
    }
    // The checked keys without the given one.
    std::string keysTextExcept(const Key& except) const
    {
        std::string out;
        for (int p = 0; p < itemCount(); ++p)
            if (this->control_->Checked(p) && !(keyAt(p) == except))
                append(out, keyAt(p));
        return out;
    }
    void checkAll() { setAll(true); }
    void uncheckAll() { setAll(false); }

private:
    static void append(std::string& out, const Key& key)
    {
        if (!out.empty())
            out += ',';
        out += std::to_string(dictionaryKeyValue(key));
    }
    void setAll(bool on)
    {
        for (int p = 0; p < itemCount(); ++p)
            this->control_->SetChecked(p, on);
    }
};

}  // namespace mng
