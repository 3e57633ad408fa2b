#pragma once
#include <string>
#include <vector>

namespace mng {

// The fixed, process-wide dictionary of system ids.
class SystemDict {
public:
    class SysItem {
    public:
        SysItem() = default;
        SysItem(int id, std::string code, std::string name, bool requiresApplication);

        int getID() const { return id_; }
        const std::string& getCode() const { return code_; }
        // The name, or the code when the row has no name.
        std::string getName() const { return name_.empty() ? code_ : name_; }
        const std::string& getOwnName() const { return name_; }
        bool requiresApplication() const { return requiresApplication_; }
        int getIndex() const { return index_; }

        // Dense two-digit index of an id (first digits of virtual account numbers) and back.
        static int indexOfID(int id);
        static int idOfIndex(int index);

    private:
        int id_ = 0;
        std::string code_;
        std::string name_;
        bool requiresApplication_ = false;
        int index_ = -1;
    };

    static SystemDict& getInstance();

    // Copy of the first row with that id, or the empty item.
    SysItem find(int id) const;
    bool requiresApplication(int id) const { return find(id).requiresApplication(); }
    const std::vector<SysItem>& items() const { return items_; }

private:
    SystemDict();
    std::vector<SysItem> items_;
};

}  // namespace mng
