#pragma once
// The text printer: tags become the control codes of the printer model chosen from a
// definition file, Polish letters the printer's code page, and the bytes go out through the
// port kernel.
#include "printing/text/LptKernel.h"
#include "printing/text/SimpleParser.h"
#include "printing/text/VkorPrinters.h"
#include "utils/PlConv.h"

#include <map>
#include <memory>
#include <string>

class vkor_handler : public conv_handler {
public:
    // At most 16 bytes of a control sequence.
    struct code_sequence {
        unsigned char bytes[16] = {};
        int count = 0;
        code_sequence() = default;
        explicit code_sequence(const bytes_array& b);
        explicit code_sequence(const char* zeroTerminated);
        bytes_array toBytes() const;
    };

    vkor_handler();
    // A tag that exists keeps its sequence.
    void addTag(const std::string& name, const char* zeroTerminated);
    // Only for known tags; false for an unknown name.
    bool setTag(const std::string& name, const bytes_array& bytes);
    bool setTag(const std::string& name, const char* zeroTerminated);
    // A known tag's sequence; else a number 0..255 as that byte, another number as
    // nothing, any other word as its own bytes.
    bytes_array convert(const bytes_array& tag) override;

private:
    std::map<std::string, code_sequence> tags_;
};

class vkor_lpt_printer : public lpt_kernel {
public:
    explicit vkor_lpt_printer(int port);
    vkor_lpt_printer(int port, const std::string& defsFile, const std::string& printerName);
    ~vkor_lpt_printer() override;

    bool setupTags(const std::string& printerName);
    void setInputCodePage(int cp) { conv_.setFrom(cp); }
    void setOutputCodePage(int cp) { conv_.setTo(cp); }
    std::string selectedPrinterName() const { return printers_->selectedName(); }
    // Windows-1250 bytes with tags.
    void write(const bytes_array& text);
    using lpt_kernel::write;

private:
    std::unique_ptr<vkor_printers> printers_;
    vkor_handler handler_;
    simple_parser parser_;
    PlConv conv_{5, 5};
};
