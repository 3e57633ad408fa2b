/*
 * Fills a combo box with the categories of one system and translates between the chosen position
 * and the category's id.
 */
#include "obgui/EDYCJA/VIEW/ComboKategorie.h"

#include "ui/ComboBox.h"

namespace {
// Created on first use and never destroyed, so a source can be installed during static
// initialisation.
ComboKategorie::Zrodlo& zrodloKategorii() {
    static auto* z = new ComboKategorie::Zrodlo();
    return *z;
}
}  // namespace

void ComboKategorie::ustawZrodlo(Zrodlo zrodlo) { zrodloKategorii() = std::move(zrodlo); }

void ComboKategorie::setSysID(int idSystemu) {
    kategorie_ = zrodloKategorii() ? zrodloKategorii()(idSystemu) : Kategorie();
    combo_->ClearItems();
    // Items are added in the order of kategorie_, which lets getIdKateg use the item index
    // directly.
    for (const auto& k : kategorie_) combo_->AddItem(k.second, k.first);
    combo_->SetItemIndex(-1);
}

int ComboKategorie::getIdKateg() const {
    const int i = combo_->ItemIndex();
    return i < 0 || i >= int(kategorie_.size()) ? -1 : kategorie_[std::size_t(i)].first;
}

void ComboKategorie::setIdKateg(int idKateg) {
    int poz = -1;
    for (std::size_t i = 0; i < kategorie_.size(); ++i)
        if (kategorie_[i].first == idKateg) poz = int(i);
    combo_->SetItemIndex(poz);
}
