#pragma once
// The window shown while a new database is made: it names the script being run, and says
// when the finished database is being written to the disk.
#include <string>

#include "ui/Form.h"

namespace ui {
class Label;
class ProgressBar;
}  // namespace ui

namespace velmora {

class TfmTworzenieBazy : public ui::Form {
public:
    explicit TfmTworzenieBazy(ui::Component* owner = nullptr);

    // Shows the window for the database at `path`.
    void start(const std::string& path);
    // The script about to run: its file name, its number (from 1) of `count`.
    void script(const std::string& path, int number, int count);
    // Every script has run: the database is being written to the disk.
    void finishing();

    ui::Label* laBaza;
    ui::Label* laSkrypt;
    ui::ProgressBar* pbPostep;

private:
    void repaint();
};

}  // namespace velmora
