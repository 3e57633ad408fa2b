#pragma once
// Disables a dataset's controls until enable or the end of scope, whichever comes first.
namespace data {
class DataSet;
}

namespace mng {

class ControlsMan {
public:
    explicit ControlsMan(data::DataSet& dataSet);
    ~ControlsMan();
    ControlsMan(const ControlsMan&) = delete;
    ControlsMan& operator=(const ControlsMan&) = delete;
    void enable();

private:
    data::DataSet& dataSet_;
    bool released_ = false;
};

}  // namespace mng
