#pragma once
// Data of the fee edit: the fee kinds and the update of one VM_REJESTR row by its LP.
#include <memory>

namespace data {
class ClientDataSet;
class DataSet;
}  // namespace data
namespace mng {
class QueryDB;
class StreamDB;
}  // namespace mng

class EdycjaVmModel {
public:
    EdycjaVmModel();
    ~EdycjaVmModel();
    EdycjaVmModel(const EdycjaVmModel&) = delete;
    EdycjaVmModel& operator=(const EdycjaVmModel&) = delete;

    data::ClientDataSet& getKinds();
    // Writes the current row of the dataset to the fee of its LP (its own transaction).
    void update(data::DataSet& fee);

    // A fee in a numbered settlement (ID_ROZL neither empty, 0 nor 1).
    static bool isSettled(data::DataSet& fee);

private:
    std::unique_ptr<mng::StreamDB> kinds_;
    std::unique_ptr<mng::QueryDB> update_;
};
