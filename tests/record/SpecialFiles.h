#pragma once

// Things other than regular files for the record file tests to meet, and a
// guard that keeps a test from hanging on a FIFO.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

// What stands at a path, the path itself and not what a link names: one of
// the S_IF* types, or 0 when nothing does.
inline mode_t typeAt(const QString &path)
{
    struct stat status{};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Makes something other than a regular file: "fifo", "socket", "device" (a
// node for the null device), "directory" or "loop" (a symbolic link to
// itself). 0, or the errno of the failure.
inline int makeSpecial(const QString &kind, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    int made = -1;
    if (kind == u"fifo") {
        made = ::mkfifo(name.constData(), 0600);
    } else if (kind == u"directory") {
        made = ::mkdir(name.constData(), 0700);
    } else if (kind == u"loop") {
        made = ::symlink(name.constData(), name.constData());
    } else if (kind == u"device") {
        made = ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3));
    } else if (kind == u"socket") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            return ENAMETOOLONG;
        std::memcpy(address.sun_path, name.constData(), name.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return errno;
        made = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        const int error = errno;
        ::close(fd);
        errno = error;
    } else {
        return EINVAL;
    }
    return made == 0 ? 0 : errno;
}

// Keeps a test from hanging on a FIFO: opening one for reading waits for a
// writer, and for writing waits for a reader. While a watchdog lives, it waits
// on a thread of its own; if the test has not gone on by then, it opens the
// FIFO at both ends, takes what was written and closes it again, so that an
// open() or a read() that waits there returns and the test can fail instead
// of blocking for ever.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString &fifo, std::chrono::seconds patience = std::chrono::seconds(30))
        : m_fifo(QFile::encodeName(fifo)), m_thread([this, patience] { watch(patience); })
    {
    }
    ~FifoWatchdog() { stop(); }
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

    // Ends the watch; true when the watchdog had to open the FIFO, that is,
    // when something waited on it.
    bool stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    void watch(std::chrono::seconds patience)
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, patience, [this] { return m_done; }))
            return;
        lock.unlock();
        m_fired = true;
        // Read and write at once: that never waits, and it counts as the
        // other end for whoever waits in open().
        const int fd = ::open(m_fifo.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        char sink[65536];
        for (int quiet = 0; quiet < 10;) {
            if (::read(fd, sink, sizeof sink) > 0) {
                quiet = 0;
            } else {
                ++quiet;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        ::close(fd);
    }

    const QByteArray m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};
