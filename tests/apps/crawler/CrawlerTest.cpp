// The crawler's own bookkeeping of windows: a window it ignores is left alone, open, while it
// lives, and a window made later at the address of a gone ignored one is walked (and closed)
// as new.
#include "Crawler.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct CrawlerWindows : ::testing::Test {
    crawler::Crawler crawl;
    void SetUp() override { crawl.install(); }
    // Runs the dialog's loop inside the crawler's road, as a menu entry does; true when the
    // crawler closed it (a dialog it never took is closed by the safety timer instead).
    bool walkedAndClosed(QDialog& dialog)
    {
        bool timedOut = false;
        QTimer::singleShot(20000, &dialog, [&] {
            timedOut = true;
            dialog.reject();
        });
        crawl.openFrom("test", [&] { dialog.exec(); });
        return !timedOut;
    }
};

TEST_F(CrawlerWindows, AWindowMadeWhereAnIgnoredOneWasIsWalked)
{
    auto* gone = new QDialog;
    gone->setWindowTitle(QStringLiteral("Postęp"));
    gone->show();
    crawl.ignore(gone);
    QWidget* const address = gone;
    delete gone;
    // The allocator hands the freed block to the next object of the same size.
    auto* dialog = new QDialog;
    if (dialog != address) {
        delete dialog;
        GTEST_SKIP() << "the new window got another address";
    }
    dialog->setWindowTitle(QStringLiteral("Logowanie"));
    EXPECT_TRUE(walkedAndClosed(*dialog)) << "the crawler took the new window for the gone ignored one";
    delete dialog;
    EXPECT_EQ(crawl.report(), 0);
}

TEST_F(CrawlerWindows, AWindowTheStartLeftAloneIsNotClosed)
{
    // The start's progress window, answered by being ignored, as the programs' crawlers do.
    crawl.answerStartup = [this](QWidget* w) {
        crawl.ignore(w);
        return true;
    };
    QDialog progress;
    progress.setWindowTitle(QStringLiteral("Tworzenie bazy danych"));
    progress.show();
    // Some rounds of the crawler's watcher.
    QTest::qWait(300);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(crawl.report(), 0);
}

}  // namespace
