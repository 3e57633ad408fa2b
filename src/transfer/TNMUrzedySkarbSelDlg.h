#pragma once
// Search of the tax-office dictionary NM_URZEDY_SKB; returns the chosen office's code.
#include <memory>
#include <string>

#include "data/DataSource.h"
#include "ui/Form.h"

namespace mng {
class Query;
class StreamDB;
}  // namespace mng
namespace ui {
class Button;
class DBGrid;
class DBNavigator;
class Edit;
}  // namespace ui

namespace nms {

class ConnectionNM;
class PodmiotDB;

class TNMUrzedySkarbSelDlg : public ui::Form {
public:
    explicit TNMUrzedySkarbSelDlg(ui::Component* owner);
    ~TNMUrzedySkarbSelDlg() override;

    // The chosen KOD_US, empty when cancelled or on an error (reported through the Manager).
    std::string selectKodUs(ConnectionNM& connection, const std::string& wojewodztwo, const std::string& miasto);
    std::string selectFor(PodmiotDB& podmiotDB);
    bool isBound() const { return stream_ != nullptr; }
    mng::StreamDB* stream() const { return stream_.get(); }

    ui::Edit* edMiasto = nullptr;
    ui::Edit* edNazwa = nullptr;
    ui::Edit* edWojew = nullptr;
    ui::Edit* edKod = nullptr;
    ui::Button* bbSeek = nullptr;
    ui::DBGrid* dgrUrzedy = nullptr;
    ui::DBNavigator* dnUrzedy = nullptr;
    ui::Button* bbCancel = nullptr;
    ui::Button* bbSelect = nullptr;
    data::DataSource dsUrzedy{"dsUrzedy"};

private:
    void FormShow(ui::Component*);
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void bbSeekClick(ui::Component*);
    void bbSelectClick(ui::Component*) { SetModalResult(ui::mrOk); }
    void bbCancelClick(ui::Component*) { SetModalResult(ui::mrCancel); }
    void search(bool firstFill);
    void addCondition(mng::Query& query, const std::string& column, int width, bool upper, ui::Edit* edit);
    void unbind();

    ConnectionNM* connection_ = nullptr;
    std::unique_ptr<mng::StreamDB> stream_;
};

}  // namespace nms
