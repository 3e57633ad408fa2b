// The printer-definition file reader and the tag parser with the printer's tag handler on
// arbitrary bytes: the input is the definition file and, split at its middle, the printed
// text.
#include "printing/text/VkorLptPrinter.h"
#include "printing/text/VkorPrinters.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/velmora_text_fuzz_" + std::to_string(::getpid()) + ".dru";
    if (FILE* f = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    vkor_printers list(path);
    for (int i = 0; i < list.count(); ++i)
    {
        list.select(list.nameAt(i));
        for (int s = 0; s < prn_sequence::count; ++s)
            (void)list.sequences().get(s);
    }

    // Port -1: the whole path from tags to the kernel, nothing written anywhere.
    vkor_lpt_printer printer(-1, path, list.count() ? list.nameAt(0) : std::string());
    printer.setOutputCodePage(size ? data[0] % 7 : 2);
    const std::size_t half = size / 2;
    bytes_array a, b;
    a.appendRaw(data, int(half));
    b.appendRaw(data + half, int(size - half));
    printer.write(a);
    printer.write(b);

    vkor_handler handler;
    simple_parser parser;
    parser.setHandler(&handler);
    bytes_array all;
    all.appendRaw(data, int(size));
    (void)parser.parse(all);
    return 0;
}
