#pragma once
// Report type 3: the SQR_XML document (header texts, column definitions, rows, group-sum
// rows and the total row), written line by line in Windows-1250.
#include "sqr/T_SQRraps.h"

namespace sqr {

class T_MNG_SQR_XML : public T_SQRraps {
public:
    std::string makeReport(data::DataSet* dataSet) override;
    std::string groupRows(data::DataSet& dataSet, int level, GroupArray& sums, core::StringList& kept) override;
    // The text, or one blank when it is blank.
    virtual std::string cellValue(const std::string& text) const;

    std::string fontAttributes(int step) const;
    std::string documentStart() const;
    std::string headerElements() const;
    std::string footerElement() const;
    static std::string documentEnd();

protected:
    void applyDisplayFormats(data::DataSet& dataSet);
    void writeFieldDefs(data::DataSet& dataSet);
    void writeData(data::DataSet& dataSet);
    SQROutputFile out_;
};

} // namespace sqr
