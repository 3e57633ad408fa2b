// The module's question box; kept apart so that the records stay free of the window layer.
#include "payments/Przelew.h"

#include "ui/MessageBox.h"

namespace przelewy {

bool pytajDruk(const std::string& question)
{
    return ui::MessageBox(question, "Drukowanie", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
}

} // namespace przelewy
