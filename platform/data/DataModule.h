#pragma once
// A non-visual container of the datasets, providers and data sources that belong
// together: it owns them, finds them by name, and destroys them in reverse order of
// creation (sources before the datasets they point at, when made in that order).
#include "core/Exception.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace data {

class DataSet;

class DataModule {
public:
    explicit DataModule(std::string name = {}) : name_(std::move(name)) {}
    virtual ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    const std::string& Name() const { return name_; }
    int Tag = 0;

    // Creates a component owned by the module; the name must be new in the module.
    template <class T, class... Args> T& Add(const std::string& name, Args&&... args)
    {
        if (findItem(name))
            throw core::EDatabaseError(name_ + ": komponent o nazwie '" + name + "' już istnieje");
        auto obj = std::make_shared<T>(std::forward<Args>(args)...);
        Item item{name, obj, &typeid(T), nullptr};
        if constexpr (std::is_base_of_v<DataSet, T>)
            item.dataSet = obj.get();
        items_.push_back(std::move(item));
        return *obj;
    }

    // The component of that name when it is a T (datasets also through their base
    // classes); null otherwise. Names compare without regard to case.
    template <class T> T* Find(std::string_view name) const
    {
        const Item* it = findItem(name);
        if (!it)
            return nullptr;
        if (*it->type == typeid(T))
            return static_cast<T*>(it->obj.get());
        if constexpr (std::is_base_of_v<DataSet, T>)
            if (it->dataSet)
                return dynamic_cast<T*>(it->dataSet);
        return nullptr;
    }
    // As Find, raising a clear error when absent.
    template <class T> T& Get(std::string_view name) const
    {
        if (T* t = Find<T>(name))
            return *t;
        throw core::EDatabaseError(name_ + ": brak komponentu '" + std::string(name) + "'");
    }
    int ComponentCount() const { return int(items_.size()); }
    const std::string& ComponentName(int i) const { return items_.at(std::size_t(i)).name; }
    // Every dataset of the module, in creation order (to close them all, for instance).
    std::vector<DataSet*> DataSets() const;

private:
    struct Item {
        std::string name;
        std::shared_ptr<void> obj;
        const std::type_info* type;
        DataSet* dataSet;
    };
    const Item* findItem(std::string_view name) const;

    std::string name_;
    std::vector<Item> items_;
};

} // namespace data
