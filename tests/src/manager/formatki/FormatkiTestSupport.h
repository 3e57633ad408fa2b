#pragma once
// Shared pieces of the dialog tests: a modal hook whose unanswered showings fail the test,
// a scratch folder, and rendering a shown form to PNG for a person to look at.
#include "TestHook.h"
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ui/Form.h"

// A fresh folder under $VELMORA_TEST_TMP for this test.
inline std::filesystem::path testFolder(const std::string& name)
{
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    std::filesystem::path p = std::filesystem::path(tmp ? tmp : "/tmp") / "formatki" / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

// Renders the form into <tmp>/formatki/png/<name>.png; the file must come out.
inline void renderForm(ui::Form& form, const std::string& name)
{
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "formatki" / "png";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / (name + ".png");
    EXPECT_TRUE(form.RenderToPng(file.string())) << file;
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}
