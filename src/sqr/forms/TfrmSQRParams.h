#pragma once
// Lines of text in a memo under the header of parameter values.
#include <string>
#include <vector>

#include "ui/Frame.h"

namespace ui {
class Memo;
class Panel;
}  // namespace ui

namespace sqr {

class TfrmSQRParams : public ui::Frame {
public:
    explicit TfrmSQRParams(ui::Component* owner);
    void setLines(const std::vector<std::string>& lines);
    void getLines(std::vector<std::string>& lines) const;

    ui::Panel* paRTop = nullptr;
    ui::Memo* memParams = nullptr;
};

}  // namespace sqr
