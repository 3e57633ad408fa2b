#pragma once
// The print output's part of the program's start-up.
namespace prn {

// Before any window: the text-printer settings are read ("PrinterVK.INI") and every filled
// template goes to the print target of its file's format (printed, previewed or edited as
// the template engine asks). Repeated calls change nothing.
void initPrintOutput();

}  // namespace prn
