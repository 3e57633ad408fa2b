#pragma once
// The registry of the systems' interface factories, in their fixed order, and the list of
// the registered systems that the screens show.
#include <memory>
#include <vector>

#include "manager/formatki/Dictionary.h"
#include "swm/Interfaces.h"

namespace ui {
class ComboBox;
}

namespace swm {

class InterfacesMan {
public:
    static InterfacesMan& instance();

    // The factory of a system; VKEUndefinedFct when none serves it. The registry keeps it.
    InterfaceFactory* getFactory(mng::SysID system) const;
    std::unique_ptr<WymiarIntf> createWymiarIntf(mng::SysID system) const;
    std::unique_ptr<DocReaderIntf> createDocReaderIntf(mng::SysID system) const;
    std::unique_ptr<WlascReaderIntf> createWlascReaderIntf(mng::SysID system) const;
    TSWMFrmIdentInputer* createIdentInputer(mng::SysID system) const;

    // Puts a factory in the place of the one of its system, or after the others, and gives
    // back the one replaced; removeFactory takes a system's factory out. Tests stand a
    // system in with them.
    std::unique_ptr<InterfaceFactory> replaceFactory(std::unique_ptr<InterfaceFactory> factory);
    std::unique_ptr<InterfaceFactory> removeFactory(mng::SysID system);

    using const_iterator = std::vector<std::unique_ptr<InterfaceFactory>>::const_iterator;
    const_iterator begin() const { return factories_.begin(); }
    const_iterator end() const { return factories_.end(); }

    InterfacesMan(const InterfacesMan&) = delete;
    InterfacesMan& operator=(const InterfacesMan&) = delete;

private:
    InterfacesMan();
    ~InterfacesMan();
    std::vector<std::unique_ptr<InterfaceFactory>> factories_;
};

// (1, empty text) first, then every registered system by its lower-cased name, the first
// letter upper-cased.
mng::Dictionary<mng::SysID> dictionarySysID();

namespace SysInterfaces {

class Combo : public mng::DictionaryCombo<mng::SysID> {
public:
    explicit Combo(ui::ComboBox* box);
    void refresh();
    void selectFirst();
};

}  // namespace SysInterfaces

}  // namespace swm
