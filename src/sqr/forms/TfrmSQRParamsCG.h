#pragma once
// The value grid of a report's parameters: one row per parameter with its name (PARAM),
// its value (VALUE) and the name shown to the operator (LONGNAME).
#include <string>
#include <vector>

#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Frame.h"

namespace ui {
class DBGrid;
class Label;
class Panel;
}  // namespace ui

namespace sqr {

class SQRScript;

class TfrmSQRParamsCG : public ui::Frame {
public:
    explicit TfrmSQRParamsCG(ui::Component* owner);

    // The dataset made anew, empty.
    void clear();
    // One row per line NAME=value (a line without a name before "=" goes whole into PARAM);
    // with a script the long name comes from the parameter's definition (99 characters).
    void load(const std::vector<std::string>& lines, SQRScript* script);
    // One line PARAM=VALUE per row, in dataset order.
    void store(std::vector<std::string>& lines);

    ui::Panel* paRTop = nullptr;
    ui::DBGrid* dgrData = nullptr;
    data::ClientDataSet cdsData;
    data::DataSource dsData;

private:
    void dgrDataExit(ui::Component*);
};

}  // namespace sqr
