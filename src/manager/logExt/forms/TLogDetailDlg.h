#pragma once
// One change-log entry in read-only fields bound to the viewer's current result row.
#include <memory>

#include "ui/Form.h"

namespace data {
class DataSet;
class DataSource;
}  // namespace data
namespace ui {
class Button;
class DBEdit;
class DBMemo;
}  // namespace ui

namespace mng::log {

class TLogDetailDlg : public ui::Form {
public:
    explicit TLogDetailDlg(ui::Component* owner = nullptr);
    ~TLogDetailDlg() override;
    // Binds to the dataset, shows modally, unbinds.
    void showFor(data::DataSet& rows);

    ui::DBEdit* edOperator;
    ui::DBEdit* edOperacja;
    ui::DBMemo* meOpis;
    ui::DBEdit* edDane;
    ui::DBEdit* edSystem;
    ui::DBEdit* edData;
    ui::Button* bbZamknij;

private:
    std::unique_ptr<data::DataSource> dsDane_;
};

}  // namespace mng::log
