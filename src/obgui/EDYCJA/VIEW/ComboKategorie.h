#pragma once
// The category combo of one system: the categories come from a source the interfaces to
// other systems' accounts install (none by default); the chosen category's id, -1 when none.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class ComboBox;
}

class ComboKategorie {
public:
    using Kategorie = std::vector<std::pair<int, std::string>>;
    using Zrodlo = std::function<Kategorie(int idSystemu)>;
    static void ustawZrodlo(Zrodlo zrodlo);

    explicit ComboKategorie(ui::ComboBox* combo) : combo_(combo) {}
    void setSysID(int idSystemu);
    int getIdKateg() const;
    // A category not in the list chooses none.
    void setIdKateg(int idKateg);

private:
    ui::ComboBox* combo_;
    Kategorie kategorie_;
};
