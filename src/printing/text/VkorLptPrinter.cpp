/*
 * Turns tagged text into printer bytes and hands them to the port kernel. The parser asks the
 * handler what each tag stands for, the result goes through the code page converter, and only then
 * is it written. The handler knows a fixed set of tag names from the start; setupTags fills them
 * with the sequences of the chosen model, and until then most of them print nothing.
 */
#include "printing/text/VkorLptPrinter.h"

#include "core/Convert.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------- tag handler

vkor_handler::code_sequence::code_sequence(const bytes_array& b)
{
    // Longer sequences are cut: of 20 bytes the first 16 are kept.
    count = int(std::min<std::size_t>(b.size(), 16));
    std::copy_n(b.begin(), count, bytes);
}

vkor_handler::code_sequence::code_sequence(const char* zeroTerminated)
    : code_sequence(bytes_array(zeroTerminated))
{
}

bytes_array vkor_handler::code_sequence::toBytes() const
{
    bytes_array b;
    b.appendRaw(bytes, count);
    return b;
}

vkor_handler::vkor_handler()
{
    addTag("BR", "\r\n");
    // Registered empty so that setTag, which refuses unknown names, can fill them later. A tag
    // left empty vanishes from the output instead of printing its name.
    for (const char* t : {"B", "/B", "I", "/I", "U", "/U", "N", "CP10", "CP12", "CP15", "COND", "LP6", "LP8",
                          "RESET", "INIT", "NLQ1", "NLQ2", "STOP", "START"})
        addTag(t, "");
    addTag("EJECT", "\f");
}

void vkor_handler::addTag(const std::string& name, const char* zeroTerminated)
{
    tags_.emplace(name, code_sequence(zeroTerminated));
}

bool vkor_handler::setTag(const std::string& name, const bytes_array& bytes)
{
    const auto it = tags_.find(name);
    if (it == tags_.end())
        return false;
    it->second = code_sequence(bytes);
    return true;
}

bool vkor_handler::setTag(const std::string& name, const char* zeroTerminated)
{
    return setTag(name, bytes_array(zeroTerminated));
}

bytes_array vkor_handler::convert(const bytes_array& tag)
{
    const std::string key = tag.toText();
    // Known names are looked up before numbers. Otherwise "27" gives the single byte 27 and "300"
    // gives nothing.
    const auto it = tags_.find(key);
    if (it != tags_.end())
        return it->second.toBytes();
    int value = 0;
    if (core::TryStrToInt(key, value))
    {
        bytes_array b;
        if (value >= 0 && value <= 255)
            b.push_back(static_cast<unsigned char>(value));
        return b;
    }
    return tag;
}

// ---------------------------------------------------------------- printer

vkor_lpt_printer::vkor_lpt_printer(int port) : lpt_kernel(port), printers_(std::make_unique<vkor_printers>())
{
    // The parser is given the address of a member. handler_ is declared before parser_ and so is
    // destroyed after it.
    parser_.setHandler(&handler_);
}

vkor_lpt_printer::vkor_lpt_printer(int port, const std::string& defsFile, const std::string& printerName)
    : lpt_kernel(port), printers_(std::make_unique<vkor_printers>(defsFile))
{
    parser_.setHandler(&handler_);
    setupTags(printerName);
}

vkor_lpt_printer::~vkor_lpt_printer()
{
    // The waiting bytes go out while the converter and parser still exist.
    flush();
}

bool vkor_lpt_printer::setupTags(const std::string& printerName)
{
    // Fails before any tag is changed, so the codes of the previous model stay in force.
    if (!printers_->select(printerName))
        return false;
    const prn_sequence s = printers_->sequences();
    handler_.setTag("BR", "\r\n");
    handler_.setTag("B", s.get(12));
    handler_.setTag("/B", s.get(11));
    // These four are cleared for each model and so print nothing.
    for (const char* t : {"I", "/I", "U", "/U"})
        handler_.setTag(t, "");
    handler_.setTag("CP10", s.get(16));
    handler_.setTag("CP12", s.get(1));
    handler_.setTag("CP15", s.get(5));
    handler_.setTag("COND", s.get(4));
    handler_.setTag("LP6", s.get(6));
    handler_.setTag("LP8", s.get(7));
    handler_.setTag("RESET", s.get(0));
    handler_.setTag("INIT", s.get(18));
    handler_.setTag("NLQ1", s.get(2));
    handler_.setTag("NLQ2", s.get(3));
    handler_.setTag("STOP", s.get(15));
    handler_.setTag("START", s.get(14));
    handler_.setTag("EJECT", "\f");
    return true;
}

void vkor_lpt_printer::write(const bytes_array& text)
{
    bytes_array out = parser_.parse(text);
    // Conversion comes after parsing, so tag names are matched in the unconverted text, while the
    // bytes of the control sequences pass through the converter as well.
    for (unsigned char& c : out)
        c = conv_.convertChar(c);
    // Text that held only empty tags leaves nothing to send.
    if (!out.empty())
        lpt_kernel::write(out.data(), int(out.size()));
}
