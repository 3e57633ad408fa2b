#include "printing/text/LptKernel.h"

#include "core/Files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A reader that went away gives EPIPE, never the signal that would end the program.
class SigpipeGuard {
public:
    SigpipeGuard()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeGuard()
    {
        if (!wasPending_)
        {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1)
            {
                const timespec zero{0, 0};
                sigtimedwait(&pipe_, nullptr, &zero);
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }

private:
    sigset_t pipe_{}, old_{};
    bool wasPending_ = false;
};

}  // namespace

lpt_kernel::lpt_kernel(int port) : port_(port), buffer_(new unsigned char[bufferSize]) {}

lpt_kernel::~lpt_kernel()
{
    flush();
    close(true);
    delete[] buffer_;
}

std::string lpt_kernel::defaultDevicePath(int port) { return "/dev/lp" + std::to_string(port - 1); }

std::string lpt_kernel::devicePath() const { return devicePath_.empty() ? defaultDevicePath(port_) : devicePath_; }

bool lpt_kernel::open()
{
    if (isOpen())
    {
        ++openCount_;
        return true;
    }
    if (port_ < 0)
    {
        lastError_ = ENODEV;
        return false;
    }
    int fd = -1;
    if (port_ == 0)
    {
        if (fileName_.empty())
            errno = ENOENT;
        else
            // The receipts hold personal data: owner only, and a link in the file's place is refused.
            fd = ::open(core::nativePath(fileName_).c_str(),
                        O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0600);
    }
    else
        fd = ::open(devicePath().c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int err = errno;
        ::close(fd);
        fd = -1;
        errno = err;
    }
    lastError_ = fd >= 0 ? 0 : errno;
    handle_ = fd;
    openCount_ = 1;
    return isOpen();
}

void lpt_kernel::close(bool force)
{
    if (!isOpen())
        return;
    --openCount_;
    if (force || openCount_ <= 0)
    {
        ::close(handle_);
        handle_ = -1;
        openCount_ = 0;
    }
}

void lpt_kernel::write(const void* bytes, int count)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    while (count > 0)
    {
        const int n = std::min(count, bufferSize - used_);
        std::memcpy(buffer_ + used_, p, std::size_t(n));
        used_ += n;
        p += n;
        count -= n;
        if (used_ == bufferSize)
            flush();
    }
}

void lpt_kernel::flush()
{
    if (used_ > 0 && failError_ == 0)
    {
        if (open())
        {
            if (!writeAll(buffer_, used_))
                failError_ = errno ? errno : EIO;
            close(false);
        }
        else if (port_ >= 0)
            failError_ = lastError_ ? lastError_ : EIO;
    }
    used_ = 0;
}

bool lpt_kernel::writeAll(const unsigned char* p, int n)
{
    SigpipeGuard guard;
    while (n > 0)
    {
        const ssize_t w = ::write(handle_, p, std::size_t(n));
        if (w > 0)
        {
            p += w;
            n -= int(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            pollfd pfd{handle_, POLLOUT, 0};
            const int r = ::poll(&pfd, 1, stallMs_);
            if (r == 0)
            {
                errno = ETIMEDOUT;
                return false;
            }
            if (r < 0 && errno != EINTR)
                return false;
            if (r > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(pfd.revents & POLLOUT))
            {
                errno = (pfd.revents & POLLHUP) ? EPIPE : EIO;
                return false;
            }
            continue;
        }
        if (w == 0)
            errno = EIO;
        return false;
    }
    return true;
}
