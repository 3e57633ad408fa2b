#pragma once
// Stands in for the print targets under the template engine: every filled template handed
// to a preview is kept as the plain text an RTF reader finds in it; printing without the
// preview is a test failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CodePage.h"
#include "print/RtfDocument.h"
#include "utils/ptr/Pattern.h"
#include "utils/ptr/PatternOutput.h"

struct CapturedDocuments : ptr::PatternOutput {
    std::vector<std::string> texts;

    CapturedDocuments() { ptr::setPatternOutput(this); }
    ~CapturedDocuments() override { ptr::setPatternOutput(nullptr); }

    int previewPatternLines(const core::StringList& lines, const ptr::Pattern& pattern, prn::PrinterSetup*) override
    {
        EXPECT_EQ(pattern.format(), ptr::fmtRTF);
        std::string source;
        for (const std::string& l : lines) source += l + "\n";
        texts.push_back(prn::RtfDocument::parse(core::toCp1250(source), pattern.fileName).plainText());
        return 1;
    }
    int printPatternLines(const core::StringList&, const ptr::Pattern&, prn::PrinterSetup*) override
    {
        ADD_FAILURE() << "printed without the preview";
        return 0;
    }
};
