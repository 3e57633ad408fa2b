// The readers' progress window and the frame of one statement line, created offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ImportManager/IImport.h"
#include "ImportManager/ImportFact.h"
#include "ImportManager/Wyciag.h"
#include "ImportManager/forms/T_Progress.h"
#include "ImportManager/forms/T_PrzelewDet.h"
#include "core/DateTime.h"
#include "data/DataSet.h"
#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/StatusBar.h"

using namespace vxl;
namespace fs = std::filesystem;

namespace {
// The process id in the folder name keeps test processes running at the same time apart. Within
// one process each call gives the same folder, and create_directories accepts that it exists
// already.
fs::path tmpDir() {
    const char* base = std::getenv("VELMORA_TEST_TMP");
    fs::path d = fs::path(base ? base : fs::temp_directory_path().string()) / ("importforms_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}
// Screenshots go where VELMORA_FORM_SHOTS says, else beside the test's files.
std::string shot(const std::string& name) {
    const char* shots = std::getenv("VELMORA_FORM_SHOTS");
    fs::path d = shots ? fs::path(shots) : tmpDir();
    fs::create_directories(d);
    return (d / name).string();
}
}  // namespace

TEST(ImportForms, ProgressShowsTheLineOfTheRunAndIsClosedAfterwards) {
    T_Progress p;
    p.show();
    p.step("Linia: ", 12, 340);
    EXPECT_EQ(p.m_LiniaTL->Caption(), "Linia: 12/340");
    EXPECT_EQ(p.ProgressBar1->Position(), 12);
    EXPECT_EQ(p.ProgressBar1->Max(), 340);
    EXPECT_TRUE(p.RenderToPng(shot("T_Progress.png")));

    // A real run: the window of the run shows its lines, a second start is refused, and the
    // window is hidden at the end.
    const fs::path dir = tmpDir();
    const std::string ini = (dir / "p.ini").string();
    std::ofstream(ini) << "[WYCIAGI]\n";
    ImportIni::setFileName(ini);
    const std::string file = (dir / "w.csv").string();
    {
        // Binary mode keeps each \r\n as written. The 340 identical rows are both the total shown
        // by the window and the size of the list that run returns.
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 340; ++i) out << "02,x,acc,100,20100101,20100101,A,,,,b,,own,,T\r\n";
    }
    T_Progress* seen = nullptr;
    bool refused = false;
    IImport* r = ImportFact().create(file);
    // Passes everything on to a real T_Progress and calls at only after step has updated the
    // window, so the hook sees the caption of the line being reported.
    struct Probe : IProgress {
        std::unique_ptr<T_Progress> w;
        std::function<void(int)> at;
        void show() override { w->show(); }
        void step(const std::string& prefix, int c, int t) override {
            w->step(prefix, c, t);
            if (at) at(c);
        }
        void close() override { w->close(); }
        void processMessages() override { w->processMessages(); }
    };
    Probe* probe = nullptr;
    // The maker hands the Probe over to the reader; seen and probe only observe it. They are read
    // again after the run, so the progress object has to live on beyond the return of run.
    setProgressMaker([&] {
        auto pr = std::make_unique<Probe>();
        pr->w = std::make_unique<T_Progress>();
        seen = pr->w.get();
        probe = pr.get();
        pr->at = [&](int c) {
            if (c != 12) return;
            EXPECT_TRUE(seen->IsVisibleWindow());
            EXPECT_EQ(seen->m_LiniaTL->Caption(), "Linia: 12/340");
            EXPECT_TRUE(seen->RenderToPng(shot("T_Progress_run.png")));
            try {
                r->run(file);
            } catch (const std::exception&) {
                refused = true;
            }
        };
        return pr;
    });
    EXPECT_EQ(r->run(file).size(), 340u);
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(seen->IsVisibleWindow());
    // The counter ends one past the total: 340 rows leave 341 in the caption.
    EXPECT_EQ(seen->m_LiniaTL->Caption(), "Linia: 341/340");
    // The maker holds references to locals of this test and would outlive them, so it is taken out
    // first. The ini file name also stays set beyond the test unless it is reset.
    setProgressMaker(nullptr);
    ImportIni::setFileName({});
    fs::remove(file);
    fs::remove(ini);
}

// The program ending in the middle of a run (what a termination signal or the main
// window's closing does): the run stops at the next line with data::EAbort, its window
// closed, and the reader reads the whole file at its next run.
TEST(ImportForms, ARunStopsWhenTheProgramIsEnding) {
    const fs::path dir = tmpDir();
    const std::string ini = (dir / "k.ini").string();
    std::ofstream(ini) << "[WYCIAGI]\n";
    ImportIni::setFileName(ini);
    const std::string file = (dir / "k.csv").string();
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 340; ++i) out << "02,x,acc,100,20100101,20100101,A,,,,b,,own,,T\r\n";
    }
    struct Probe : IProgress {
        T_Progress w;
        int last = 0, endAt = 0;
        void show() override { w.show(); }
        void step(const std::string& prefix, int c, int t) override {
            w.step(prefix, c, t);
            last = c;
            // Ends the program from inside the step, after the line is recorded, so last stays at
            // the line during which the end was asked for.
            if (c == endAt) ui::Application::instance().Terminate();
        }
        void close() override { w.close(); }
        void processMessages() override { w.processMessages(); }
    };
    Probe* probe = nullptr;
    int endAt = 100;
    // endAt is read through a reference at every call, so the second run's Probe gets the value
    // set later.
    setProgressMaker([&] {
        auto pr = std::make_unique<Probe>();
        pr->endAt = endAt;
        probe = pr.get();
        return pr;
    });
    IImport* r = ImportFact().create(file);
    ASSERT_NE(r, nullptr);
    EXPECT_THROW(r->run(file), data::EAbort);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->last, 100);
    EXPECT_FALSE(probe->w.IsVisibleWindow());

    // The flag belongs to the application singleton; left set, it would stop the next run too.
    // With endAt at 0 no reported line of that run asks for the end again.
    ui::Application::instance().ResetTerminated();
    endAt = 0;
    EXPECT_EQ(r->run(file).size(), 340u);
    setProgressMaker(nullptr);
    ImportIni::setFileName({});
    fs::remove(file);
    fs::remove(ini);
}

TEST(ImportForms, LineFrameShowsCreditAndDebit) {
    Przelew line;
    line.setNrKKontr("61109010140000071219812874");
    line.setDataWal(core::EncodeDate(2010, 1, 4));
    line.setDataKsieg(core::EncodeDate(2010, 1, 5));
    line.setOpisKsieg("PRZELEW ZEWNĘTRZNY");
    line.setTytulem("Opłata skarbowa za zaświadczenie, źródło: wniosek nr 12/2010");
    line.setNazwaAdresKontr("Żółć Zbigniew, ul. Świętokrzyska 1, 00-950 Łódź");
    PrzelewDet det(0, 'T');
    det.setKwota(core::Currency::parse("1234.5"));
    line.addDet(det);
    for (const char* mark : {"C", "D", "RC"}) {
        SCOPED_TRACE(mark);
        ui::Form host;
        host.SetCaption("Przelew");
        host.SetClientSize(560, 300);
        T_PrzelewDet frame(&host, &host);
        frame.PlaceInto(&host);
        // show writes this field for C and D only. The preset text makes an untouched field
        // visible: with RC it must still read "bez zmian".
        frame.m_ZnacObcED->SetCaption("bez zmian");
        line.setZnacObc(mark);
        frame.show(line);
        EXPECT_EQ(frame.m_ZnacObcED->Caption(),
                  std::string(mark) == "C" ? "Przychód" : std::string(mark) == "D" ? "Rozchód" : "bez zmian");
        EXPECT_EQ(frame.m_NWKED->Caption(), "61109010140000071219812874");
        EXPECT_EQ(frame.m_DataWalED->Caption(), "2010-01-04");
        // 1234.5 is shown with a grouping space, a decimal comma and two places.
        EXPECT_EQ(frame.m_KwotaNE->Caption(), "1 234,50");
        EXPECT_EQ(frame.m_TytulemED->Caption(), "Opłata skarbowa za zaświadczenie, źródło: wniosek nr 12/2010");
        if (std::string(mark) != "RC") {
            EXPECT_TRUE(host.RenderToPng(shot(std::string("T_PrzelewDet_") + mark + ".png")));
        }
    }
}
