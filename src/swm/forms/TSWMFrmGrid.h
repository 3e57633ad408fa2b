#pragma once
// The base of the detail grids of the account previews (instalments, payers, invoices and
// the systems' own): runs its owner's SQL text and shows the rows, with a navigator under
// them. Controls: TSWMFrmGrid.form. Beside it the three common grids.
#include <memory>
#include <string>

#include "data/DataSource.h"
#include "ui/DBGrid.h"
#include "ui/Frame.h"

namespace data {
class ClientDataSet;
}

namespace mng {
class StreamDB;
}

namespace ui {
class Panel;
}

namespace swm {

class TSWMFrmNavigator;

class TSWMFrmGrid : public ui::Frame {
public:
    explicit TSWMFrmGrid(ui::Component* owner = nullptr);
    ~TSWMFrmGrid() override;

    // The text of a computed cell; false for a column that is not computed.
    virtual bool getCalcText(const std::string& column, std::string& text);
    virtual void afterOpen() {}

    // All rows of the text, the dataset's controls off meanwhile; errors pass on.
    void open(const std::string& sql);
    void close();
    void setMoneyFormat(const std::string& fields, const std::string& format);
    void drawCellText(const ui::Rect& rect, const std::string& text, int dataCol, ui::GridDrawState state,
                      ui::Column& column);
    data::ClientDataSet& dataSet();
    data::DataSource& dataSource() { return dsData; }
    ui::DBGrid* grid() const { return dbgData; }
    TSWMFrmNavigator* navigator() const { return frmNavigator; }

    void dbgDataDrawColumnCell(ui::Component* sender, const ui::Rect& rect, int dataCol, ui::Column& column,
                               ui::GridDrawState state);

protected:
    ui::Panel* paGrid = nullptr;
    ui::Panel* paNavigator = nullptr;
    ui::DBGrid* dbgData = nullptr;
    TSWMFrmNavigator* frmNavigator = nullptr;
    data::DataSource dsData;

private:
    std::unique_ptr<mng::StreamDB> stream_;
};

// Instalments: the net amount is the row's gross less its tax, the VAT code as its rate.
class TSWMFrmListaRat : public TSWMFrmGrid {
public:
    explicit TSWMFrmListaRat(ui::Component* owner = nullptr);
    bool getCalcText(const std::string& column, std::string& text) override;
    void afterOpen() override;
};

class TSWMFrmListaPlat : public TSWMFrmGrid {
public:
    explicit TSWMFrmListaPlat(ui::Component* owner = nullptr);
};

class TSWMFrmListaFaktur : public TSWMFrmGrid {
public:
    explicit TSWMFrmListaFaktur(ui::Component* owner = nullptr);
    void afterOpen() override;
};

}  // namespace swm
