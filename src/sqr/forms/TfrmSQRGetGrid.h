#pragma once
// The table of the table prompt: the rows of the parameter's query with the listed fields
// shown under their titles, or a fixed list of lines "key;text".
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Frame.h"

namespace mng {
class StreamDB;
}
namespace ui {
class DBGrid;
}

namespace sqr {

class TfrmSQRGetGrid : public ui::Frame {
public:
    explicit TfrmSQRGetGrid(ui::Component* owner);
    ~TfrmSQRGetGrid() override;

    void fill(const std::string& keyField, const std::string& listFields, const std::string& sqlText,
              const std::string& displayNames);
    // The key field's value in the current row; empty without a row.
    std::string selectedKey();

    // Texts without SELECT and FROM are fixed lists (off in the full edition, which runs
    // every text as a query).
    bool fixedLists = true;

    ui::DBGrid* dgrData = nullptr;
    data::DataSource dsData;
    data::ClientDataSet cdsStaticDic;

private:
    std::unique_ptr<mng::StreamDB> stream_;
    std::string keyField_;
    std::string listFields_;
    std::string displayNames_;
};

}  // namespace sqr
