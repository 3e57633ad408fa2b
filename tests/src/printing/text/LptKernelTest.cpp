// The port kernel on real files, a FIFO and a pseudo-terminal.
#include "../../../platform/print/PrintTestSupport.h"
#include "TextPrintSupport.h"
#include "printing/text/LptKernel.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace textprint;

TEST(LptKernel, PrintFileGetsFullBlocksThenTheRestAfterThePreviousJob)
{
    PrintTemp tmp;
    const std::string f = tmp.file("jobs.lpt");
    writeAll(f, "previous job\r\n");
    const std::string data(10000, 'q');
    {
        lpt_kernel k(0);
        k.setFileName(f);
        k.write(data.data(), int(data.size()));
        EXPECT_EQ(readAll(f).size(), 14u + 8192u);
        EXPECT_FALSE(k.isOpen());
        k.flush();
        EXPECT_EQ(readAll(f), "previous job\r\n" + data);
        // Nothing waiting: the file is not opened (a missing one would be created).
        k.setFileName(tmp.file("never.lpt"));
        k.flush();
    }
    EXPECT_FALSE(std::filesystem::exists(tmp.file("never.lpt")));
    EXPECT_EQ(readAll(f).size(), 10014u);
}

TEST(LptKernel, NestedOpensKeepTheDeviceOpenAndALockedFileRefusesASecondJob)
{
    PrintTemp tmp;
    const std::string f = tmp.file("nested.lpt");
    lpt_kernel a(0);
    a.setFileName(f);
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(a.open());
    a.close(false);
    EXPECT_TRUE(a.isOpen());

    lpt_kernel b(0);
    b.setFileName(f);
    EXPECT_FALSE(b.open());
    EXPECT_EQ(b.lastError(), EWOULDBLOCK);

    // A block written while the other job holds the file fails and drops the rest.
    b.write("abc", 3);
    b.flush();
    EXPECT_TRUE(b.writeFailed());
    EXPECT_EQ(b.writeError(), EWOULDBLOCK);

    a.close(false);
    EXPECT_FALSE(a.isOpen());
    b.write("def", 3);
    b.flush();
    EXPECT_EQ(readAll(f), "");
}

TEST(LptKernel, PrintFileIsTheOwnersOnlyAndALinkInItsPlaceIsRefused)
{
    PrintTemp tmp;
    const mode_t old = ::umask(0);
    const std::string f = tmp.file("receipt.lpt");
    {
        lpt_kernel k(0);
        k.setFileName(f);
        k.write("R", 1);
        k.flush();
        EXPECT_FALSE(k.writeFailed());
    }
    ::umask(old);
    struct stat st{};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string target = tmp.file("elsewhere.txt");
    writeAll(target, "kept");
    const std::string link = tmp.file("linked.lpt");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    lpt_kernel k(0);
    k.setFileName(link);
    EXPECT_FALSE(k.open());
    EXPECT_EQ(k.lastError(), ELOOP);
    k.write("X", 1);
    k.flush();
    EXPECT_TRUE(k.writeFailed());
    EXPECT_EQ(readAll(target), "kept");
}

TEST(LptKernel, PortsThatCannotOpen)
{
    PrintTemp tmp;
    lpt_kernel none(-1);
    EXPECT_FALSE(none.open());
    EXPECT_FALSE(none.isOpen());

    lpt_kernel missing(1);
    missing.setDevicePath(tmp.file("no-such-device"));
    EXPECT_FALSE(missing.open());
    EXPECT_EQ(missing.lastError(), ENOENT);

    const std::string fifo = tmp.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    lpt_kernel noReader(2);
    noReader.setDevicePath(fifo);
    EXPECT_FALSE(noReader.open());
    EXPECT_EQ(noReader.lastError(), ENXIO);

    lpt_kernel noFile(0);
    noFile.setFileName("");
    EXPECT_FALSE(noFile.open());
    EXPECT_EQ(lpt_kernel::defaultDevicePath(1), "/dev/lp0");
    EXPECT_EQ(lpt_kernel::defaultDevicePath(4), "/dev/lp3");
}

TEST(LptKernel, FifoReaderGetsEveryByteAcrossShortWrites)
{
    PrintTemp tmp;
    const std::string fifo = tmp.file("lpt1");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int rd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(rd, 0);
    // More than a pipe holds: the writer must wait for the slow reader and go on.
    std::string data(300000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    // The writer opens first: a reader alone would see the end of the data at once.
    lpt_kernel k(1);
    k.setDevicePath(fifo);
    ASSERT_TRUE(k.open());
    std::string got;
    std::thread reader([&] {
        ::fcntl(rd, F_SETFL, 0);
        char buf[1000];
        ssize_t n;
        while ((n = ::read(rd, buf, sizeof buf)) > 0)
        {
            got.append(buf, std::size_t(n));
            if (got.size() % 50000 < 1000)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    k.write(data.data(), int(data.size()));
    k.flush();
    EXPECT_FALSE(k.writeFailed());
    k.close(true);
    reader.join();
    ::close(rd);
    EXPECT_EQ(got.size(), data.size());
    EXPECT_TRUE(got == data);
}

TEST(LptKernel, ReaderThatGoesAwayFailsTheJobOnceWithoutASignal)
{
    PrintTemp tmp;
    const std::string fifo = tmp.file("gone");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int rd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    lpt_kernel k(3);
    k.setDevicePath(fifo);
    ASSERT_TRUE(k.open());
    ::close(rd);
    const std::string data(9000, 'x');
    k.write(data.data(), int(data.size()));
    k.flush();
    EXPECT_TRUE(k.writeFailed());
    EXPECT_EQ(k.writeError(), EPIPE);
}

TEST(LptKernel, PseudoTerminalInRawModeReceivesTheBytes)
{
    int master = -1, slave = -1;
    char name[256];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    const std::string data = std::string("\x1b@\r\n\x0c\xa5", 6) + std::string(5000, 'z');
    {
        lpt_kernel k(4);
        k.setDevicePath(name);
        ASSERT_TRUE(k.open());
        k.write(data.data(), int(data.size()));
    }
    std::string got;
    char buf[4096];
    while (got.size() < data.size())
    {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, std::size_t(n));
    }
    ::close(slave);
    ::close(master);
    EXPECT_TRUE(got == data);
}
