#pragma once
// The facades over one system's account interface and document reader.
#include <memory>

#include "swm/Exceptions.h"
#include "swm/Interfaces.h"

namespace swm {

class Wymiar {
public:
    Wymiar();
    // VKEUndefinedFct for a system without interfaces.
    explicit Wymiar(mng::SysID system);
    ~Wymiar();
    Wymiar(const Wymiar&) = delete;
    Wymiar& operator=(const Wymiar&) = delete;

    void reset();
    // Closes the held account; an account of another system replaces the interface.
    void open(const KontoID& konto);
    // Never raises.
    void close();
    void display();
    Adres readAdres();
    // Hands a posting to the interface of the system; no account need be open.
    void update(mng::SysID system, const Ksiegowanie& ksiegowanie);

    WymiarIntf* intf() const { return intf_.get(); }

private:
    void check(const char* operation, const char* function, int line) const;
    std::unique_ptr<WymiarIntf> intf_;
};

class DocReader {
public:
    explicit DocReader(mng::SysID system);
    ~DocReader();
    DocReader(const DocReader&) = delete;
    DocReader& operator=(const DocReader&) = delete;
    void reset();
    // An undefined document of a reader that needs one gives an empty description.
    DocDescp read(const KontoID& konto, const DocId& doc);

private:
    std::unique_ptr<DocReaderIntf> intf_;
};

}  // namespace swm
