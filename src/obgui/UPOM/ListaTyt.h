#pragma once
// The enforcement titles stored for one account (OB_TYTWYK) with the name of each title's
// status, for the posting window's grid, and the edit of the current title's status and
// annotation in "Edycja danych tytułu wykonawczego".
#include <memory>
#include <string>

namespace data {
class DataSet;
}
namespace hvda {
class DAReader;
}
namespace konta {
class TIdKW;
}
namespace mng {
class StreamDB;
}

class T_EdTytForm;

namespace konta {

// The name of a title status ("W" "Wysłany" ... "P" "Opłacony"); empty for another letter.
std::string nazwaStatusuTytulu(const std::string& status);

class ListaTyt {
public:
    ListaTyt();
    ~ListaTyt();
    ListaTyt(const ListaTyt&) = delete;
    ListaTyt& operator=(const ListaTyt&) = delete;

    // Closes the list first; a database error leaves it closed and passes on.
    void open(const TIdKW& konto);
    void close();
    data::DataSet& dataSet();
    // The title of the current row in the dialog; "Zapisz" writes its status and annotation
    // and reopens the list, anything else drops the changes.
    void edit();

    T_EdTytForm& dialog() { return *dialog_; }

private:
    std::unique_ptr<T_EdTytForm> dialog_;
    std::unique_ptr<hvda::DAReader> lista_;
    std::unique_ptr<mng::StreamDB> tytul_;
    std::unique_ptr<mng::StreamDB> dluznik_;
    std::unique_ptr<mng::StreamDB> pozycje_;
    std::unique_ptr<mng::StreamDB> wspolwl_;
};

}  // namespace konta
