#include "transfer/TNMUrzedySkarbSelDlg.h"

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/PodmiotDB.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/ClientDataSet.h"
#include "manager/db/QueryDB.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/StreamDB.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

VELMORA_FORM(TNMUrzedySkarbSelDlg);

namespace nms {

namespace {
constexpr int kAddressDataSet = 2;
}  // namespace

TNMUrzedySkarbSelDlg::TNMUrzedySkarbSelDlg(ui::Component* owner) : ui::Form(owner) {
    dsUrzedy.SetAutoEdit(false);
    ui::FormBinder b;
    b.member(edMiasto, "edMiasto")
        .member(edNazwa, "edNazwa")
        .member(edWojew, "edWojew")
        .member(edKod, "edKod")
        .member(bbSeek, "bbSeek")
        .member(dgrUrzedy, "dgrUrzedy")
        .member(dnUrzedy, "dnUrzedy")
        .member(bbCancel, "bbCancel")
        .member(bbSelect, "bbSelect")
        .source("dsUrzedy", &dsUrzedy)
        .handler("FormShow", this, &TNMUrzedySkarbSelDlg::FormShow)
        .handler("FormKeyPress", this, &TNMUrzedySkarbSelDlg::FormKeyPress)
        .handler("bbSeekClick", this, &TNMUrzedySkarbSelDlg::bbSeekClick)
        .handler("bbSelectClick", this, &TNMUrzedySkarbSelDlg::bbSelectClick)
        .handler("bbCancelClick", this, &TNMUrzedySkarbSelDlg::bbCancelClick);
    ui::LoadForm(*this, velmora_forms::TNMUrzedySkarbSelDlg, b);
}

TNMUrzedySkarbSelDlg::~TNMUrzedySkarbSelDlg() { unbind(); }

void TNMUrzedySkarbSelDlg::unbind() {
    dsUrzedy.SetDataSet(nullptr);
    stream_.reset();
    connection_ = nullptr;
}

std::string TNMUrzedySkarbSelDlg::selectKodUs(ConnectionNM& connection, const std::string& wojewodztwo,
                                              const std::string& miasto) {
    std::string result;
    try {
        connection_ = &connection;
        stream_ = std::make_unique<mng::StreamDB>(connection.createQuery());
        stream_->attachDataSource(dsUrzedy);
        edWojew->SetCaption(wojewodztwo);
        edMiasto->SetCaption(miasto);
        if (ShowModal() == ui::mrOk && isBound() && !stream_->isEmpty())
            result = stream_->fieldByName("KOD_US").AsString();
        unbind();
    } catch (...) {
        unbind();
        mng::Manager::getInstance().handleException(true);
        result.clear();
    }
    return result;
}

std::string TNMUrzedySkarbSelDlg::selectFor(PodmiotDB& podmiotDB) {
    const std::string miasto = podmiotDB.fieldByName(kAddressDataSet, "MIASTO").AsString();
    const std::string wojew = podmiotDB.fieldByName(kAddressDataSet, "WOJEWODZTWO").AsString();
    return selectKodUs(*podmiotDB.getConnection(), wojew, miasto);
}

void TNMUrzedySkarbSelDlg::FormShow(ui::Component*) {
    if (!edMiasto->Caption().empty() || !edWojew->Caption().empty()) {
        search(true);
        edMiasto->SetCaption("");
        dgrUrzedy->SetFocus();
    } else {
        edMiasto->SetFocus();
    }
}

void TNMUrzedySkarbSelDlg::FormKeyPress(ui::Component* sender, char32_t& key) {
    if (key != U'\r') return;
    key = 0;
    auto* c = dynamic_cast<ui::Control*>(sender);
    SelectNext(c ? c : ActiveControl());
}

void TNMUrzedySkarbSelDlg::bbSeekClick(ui::Component*) {
    search(false);
    dgrUrzedy->SetFocus();
}

void TNMUrzedySkarbSelDlg::addCondition(mng::Query& query, const std::string& column, int width, bool upper,
                                        ui::Edit* edit) {
    std::string v = core::Trim(edit->Caption());
    if (v.empty()) return;
    if (width >= 1 && core::charLength(v) >= static_cast<std::size_t>(width))
        v = core::charLeft(v, width);
    else if (v.back() != '%')
        v += '%';
    std::string left = column;
    if (upper) {
        v = core::AnsiUpperCase(v);
        left = "upper(" + column + ")";
    }
    query.addWhere(new mng::LikePredicate(left, ":" + column));
    connection_->getConnection()->setParamValue(mng::fkString, &query.paramByName(column), core::Variant(v));
}

void TNMUrzedySkarbSelDlg::search(bool firstFill) {
    if (!isBound()) return;
    ui::Screen::SetCursor(ui::crHourGlass);
    data::DataSet& ds = stream_->dataSet();
    ds.DisableControls();
    try {
        mng::Query query("NM_URZEDY_SKB", "*", false);
        if (firstFill) {
            addCondition(query, "wojew", 30, true, edWojew);
        } else {
            addCondition(query, "miasto", 30, true, edMiasto);
            addCondition(query, "nazwa_us", 60, true, edNazwa);
            addCondition(query, "wojew", 30, true, edWojew);
            addCondition(query, "kod_us", 4, false, edKod);
        }
        query.setOrderBy("miasto, nazwa_us");
        stream_->close();
        stream_->openQuery(query);
        if (firstFill && !edMiasto->Caption().empty())
            stream_->locate("MIASTO", core::Variant(edMiasto->Caption()), data::loCaseInsensitive | data::loPartialKey);
    } catch (...) {
        ds.EnableControls();
        ui::Screen::SetCursor(ui::crDefault);
        throw;
    }
    ds.EnableControls();
    ui::Screen::SetCursor(ui::crDefault);
}

}  // namespace nms
