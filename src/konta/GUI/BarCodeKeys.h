#pragma once
// The keyboard-wedge filter of payment barcodes as the ledger's windows use it: '$' starts
// and ends a scan, the characters between are swallowed, a complete scan gives a decoder
// that fills the ledger's barcode record. The plain filter below reads tokens joined by
// '-' (system first, account id third); a program or test may install another filter.
#include <memory>
#include <string>

namespace bcode {

// The ledger's barcode record: the system (first token) and the account id (third token).
struct KsgZob {
    int idSystemu = 0;
    int idKontaW = -1;
};

class BarCodeDecoder {
public:
    virtual ~BarCodeDecoder() = default;
    virtual int systemId() const = 0;
    virtual void fill(KsgZob& record) const = 0;
};

class KeyFilter {
public:
    virtual ~KeyFilter() = default;
    virtual std::unique_ptr<BarCodeDecoder> decodeKey(char32_t key) = 0;
    virtual bool isCapturing() const = 0;
};

// Passes one typed character through the filter in force; a decoder when a scan is
// complete, else none (a scan that cannot be decoded gives none).
std::unique_ptr<BarCodeDecoder> decodeKey(char32_t key);
bool isCapturing();
// Installs a filter (null: the plain filter again).
void setKeyFilter(std::unique_ptr<KeyFilter> filter);

}  // namespace bcode
