#include "swm/InterfacesMan.h"

#include <algorithm>
#include <map>

#include "core/Text.h"
#include "swm/Exceptions.h"
#include "swm/InterfaceFactoryADM.h"
#include "swm/KsgIntf.h"
#include "swm/aq/AqIntf.h"
#include "swm/cf/CfIntf.h"
#include "swm/le/LeIntf.h"
#include "swm/pu/PuIntf.h"
#include "swm/tx/TxIntf.h"
#include "swm/vh/VhIntf.h"
#include "ui/ComboBox.h"

namespace swm {

namespace {

std::map<int, IdentInputerMaker>& identInputerMakers() {
    static auto* m = new std::map<int, IdentInputerMaker>();
    return *m;
}

}  // namespace

void setIdentInputerMaker(mng::SysID system, IdentInputerMaker maker) {
    if (maker)
        identInputerMakers()[system.getID()] = maker;
    else
        identInputerMakers().erase(system.getID());
}

TSWMFrmIdentInputer* makeIdentInputer(mng::SysID system) {
    auto it = identInputerMakers().find(system.getID());
    return it == identInputerMakers().end() ? nullptr : it->second(system);
}

bool hasIdentInputerMaker(mng::SysID system) { return identInputerMakers().count(system.getID()) > 0; }

InterfacesMan& InterfacesMan::instance() {
    static InterfacesMan man;
    return man;
}

InterfacesMan::InterfacesMan() {
    // In their fixed order: leases, vehicle tax, property tax of natural and of legal persons,
    // local fees, perpetual usufruct, water, the cross-system view, the ledger's own.
    factories_.push_back(std::make_unique<InterfaceFactoryLE>());
    factories_.push_back(std::make_unique<InterfaceFactoryVH>());
    factories_.push_back(std::make_unique<InterfaceFactoryTX>(false));
    factories_.push_back(std::make_unique<InterfaceFactoryTX>(true));
    factories_.push_back(std::make_unique<InterfaceFactoryCF>());
    factories_.push_back(std::make_unique<InterfaceFactoryPU>());
    factories_.push_back(std::make_unique<InterfaceFactoryAQ>());
    factories_.push_back(std::make_unique<InterfaceFactoryADM>());
    for (int id : {8, 33, 39}) factories_.push_back(std::make_unique<InterfaceFactoryKSG>(mng::SysID(id)));
}

InterfacesMan::~InterfacesMan() = default;

InterfaceFactory* InterfacesMan::getFactory(mng::SysID system) const {
    for (const auto& f : factories_)
        if (f->getSysID().getID() == system.getID()) return f.get();
    throw VKEUndefinedFct(system, "source\\_common\\impl\\swm_interfaces_man", "InterfacesMan::getFactory", 72);
}

std::unique_ptr<WymiarIntf> InterfacesMan::createWymiarIntf(mng::SysID system) const {
    return getFactory(system)->createWymiarIntf();
}

std::unique_ptr<DocReaderIntf> InterfacesMan::createDocReaderIntf(mng::SysID system) const {
    return getFactory(system)->createDocReaderIntf();
}

std::unique_ptr<WlascReaderIntf> InterfacesMan::createWlascReaderIntf(mng::SysID system) const {
    return getFactory(system)->createWlascReaderIntf();
}

TSWMFrmIdentInputer* InterfacesMan::createIdentInputer(mng::SysID system) const {
    return getFactory(system)->createIdentInputer();
}

std::unique_ptr<InterfaceFactory> InterfacesMan::replaceFactory(std::unique_ptr<InterfaceFactory> factory) {
    for (auto& f : factories_)
        if (f->getSysID().getID() == factory->getSysID().getID()) {
            std::swap(f, factory);
            return factory;
        }
    factories_.push_back(std::move(factory));
    return nullptr;
}

std::unique_ptr<InterfaceFactory> InterfacesMan::removeFactory(mng::SysID system) {
    for (auto it = factories_.begin(); it != factories_.end(); ++it)
        if ((*it)->getSysID().getID() == system.getID()) {
            std::unique_ptr<InterfaceFactory> f = std::move(*it);
            factories_.erase(it);
            return f;
        }
    return nullptr;
}

mng::Dictionary<mng::SysID> dictionarySysID() {
    std::vector<std::pair<std::string, mng::SysID>> pary;
    for (const auto& f : InterfacesMan::instance()) pary.emplace_back(core::AnsiLowerCase(f->getSysName()), f->getSysID());
    std::sort(pary.begin(), pary.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second.getID() < b.second.getID();
    });
    mng::Dictionary<mng::SysID> d{mng::SysID(0)};
    d.add(mng::SysID(1), "");
    for (const auto& [nazwa, id] : pary) {
        std::string tekst = nazwa;
        if (!tekst.empty()) {
            std::size_t pos = 0;
            const char32_t c = core::utf8Next(tekst, pos);
            std::string pierwsza;
            core::utf8Append(pierwsza, core::upperChar(c));
            tekst = pierwsza + tekst.substr(pos);
        }
        d.add(id, tekst);
    }
    return d;
}

namespace SysInterfaces {

Combo::Combo(ui::ComboBox* box) : mng::DictionaryCombo<mng::SysID>(box, mng::Dictionary<mng::SysID>(mng::SysID(0))) {}

void Combo::refresh() {
    control()->SetItemIndex(-1);
    rebind(dictionarySysID());
}

void Combo::selectFirst() {
    if (dictionary().count() > 0) select(dictionary().keyAt(0));
}

}  // namespace SysInterfaces

}  // namespace swm
