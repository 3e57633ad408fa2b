#include "konta/KWITY/PLConv.h"

#include <algorithm>

#include "core/CodePage.h"
#include "core/PlConv.h"
#include "data/Params.h"
#include "utils/kyutils/TMyIni.h"

namespace kwity {

PLConv::PLConv()
{
    const int page = kyutils::TMyIni().readInteger("KOLEJKA", "PAGE_CODE_WYS", 2);
    conv_ = std::make_unique<core::PlConv>(core::PlConv::PL_WIN, page);
}

PLConv::~PLConv() = default;

int PLConv::targetPage() const { return conv_->getTo(); }

void PLConv::setParam(const std::string& text, data::Param& param)
{
    buffer_.fill(' ');
    const std::string bytes = core::toCp1250(text);
    std::copy_n(bytes.begin(), std::min(bytes.size(), kLength), buffer_.begin());
    conv_->convert(buffer_.data(), kLength);
    if (param.DataType() == data::FieldType::ftUnknown)
        param.SetDataType(data::FieldType::ftString);
    param.SetValue(core::Variant(std::string(buffer_.data(), kLength)));
}

}  // namespace kwity
