#pragma once
// What the print-target tests share: a temporary folder as the targets' temporary folder and
// as the user's cache (so the user's work folder is in it), the error dialog and the shell
// recorded, modal boxes answered.
#include "../../platform/print/PrintTestSupport.h"
#include "core/Process.h"
#include "manager/Manager.h"
#include "printing/PrintBuffer.h"
#include "printing/PrinterSetup.h"
#include "ui/ModalHook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

struct PrintingFixture : ::testing::Test {
    PrintingFixture() : shell(runner)
    {
        savedTemp = prn::globalPrinterSetup().getTempDir();
        prn::globalPrinterSetup().setTempDir(tmp.file("PrinterTemp"));
        if (const char* c = std::getenv("XDG_CACHE_HOME"))
            savedCache = c;
        ::setenv("XDG_CACHE_HOME", tmp.file("cache").c_str(), 1);
        prn::PrintBuffer::getInstance().lines().clear();
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info&, const std::string* title, const std::string*) {
                errors.push_back(title ? *title : std::string());
            });
    }
    ~PrintingFixture() override
    {
        mng::Manager::getInstance().setErrorDialog({});
        prn::globalPrinterSetup().setTempDir(savedTemp);
        if (savedCache)
            ::setenv("XDG_CACHE_HOME", savedCache->c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
        prn::PrintBuffer::getInstance().lines().clear();
    }
    // The caption and text of the one message box shown.
    std::string shownBox() const
    {
        if (hook.Shown().size() != 1)
            return "<" + std::to_string(hook.Shown().size()) + " boxes>";
        return hook.Shown()[0].caption + "|" + hook.Shown()[0].text;
    }

    PrintTemp tmp;
    core::RecordingProcessRunner runner;
    core::ProcessRunnerOverride shell;
    ui::ModalHook hook;
    std::vector<std::string> errors;
    std::string savedTemp;
    std::optional<std::string> savedCache;
};
