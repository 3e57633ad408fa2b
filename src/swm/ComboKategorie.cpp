#include "swm/ComboKategorie.h"

#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "ui/ComboBox.h"

namespace swm {

void ComboKategorie::setSysID(mng::SysID system) {
    system_ = system;
    entries_.clear();
    mng::QueryDB q;
    q.setSQL("SELECT * FROM VK_KATEGORIE WHERE ID_SYSTEMU = :ID_SYSTEMU ORDER BY NAZWA_KTG");
    q.paramByName("ID_SYSTEMU").SetAsInteger(system.getID());
    q.open();
    if (!q.isEmpty()) entries_.emplace_back(-1, "");
    for (; !q.isEof(); q.next())
        entries_.emplace_back(q.fieldByName("ID_KATEG").AsInteger(), q.fieldByName("NAZWA_KTG").AsString());
    q.close();
    combo_->SetItemIndex(-1);
    std::vector<std::string> items;
    for (const auto& e : entries_) items.push_back(e.second);
    combo_->SetItems(items);
}

int ComboKategorie::getIdKategorii() const {
    const int i = combo_->ItemIndex();
    return i < 0 || i >= int(entries_.size()) ? -1 : entries_[std::size_t(i)].first;
}

}  // namespace swm
