#pragma once
// The functions the main window opens that live in other units of the program (fee
// forms, dictionaries, lists, summaries): each is registered under its handler's name
// (the action's or the menu item's, as in TMenuForm.form) when the program starts. The
// main window checks the right code before it calls one.
#include <functional>
#include <string>

namespace menu {

using Handler = std::function<void()>;

void set(const std::string& name, Handler handler);
// Null when nothing is registered under the name.
const Handler* find(const std::string& name);
void clear();

}  // namespace menu
