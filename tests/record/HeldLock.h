#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// A lock on the whole file that another program holds, of either kind: one
// taken with flock(), through an open file description of its own, so that
// it stands against this process's too; or a POSIX record lock (fcntl), as
// office programs and databases take, held by a child process, as such a
// lock belongs to a process and goes when it closes any descriptor of the
// file.
class HeldLock
{
public:
    enum Kind { Flock, Posix };

    HeldLock(const QString &path, int operation, Kind kind = Flock)
    {
        const QByteArray name = QFile::encodeName(path);
        if (kind == Flock) {
            m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            m_held = m_fd >= 0 && ::flock(m_fd, operation | LOCK_NB) == 0;
            return;
        }
        int told[2];
        int release[2];
        if (::pipe2(told, O_CLOEXEC) != 0)
            return;
        if (::pipe2(release, O_CLOEXEC) != 0) {
            ::close(told[0]);
            ::close(told[1]);
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            // Only calls that are safe after fork() in a program with threads.
            // The parent's ends go, so that its close is seen here.
            ::close(told[0]);
            ::close(release[1]);
            struct flock whole{};
            whole.l_type = operation == LOCK_EX ? F_WRLCK : F_RDLCK;
            whole.l_whence = SEEK_SET;
            const int fd = ::open(name.constData(), O_RDWR);
            const char held = fd >= 0 && ::fcntl(fd, F_SETLK, &whole) == 0 ? 1 : 0;
            (void)!::write(told[1], &held, 1);
            char end;
            (void)!::read(release[0], &end, 1);
            ::_exit(0);
        }
        ::close(told[1]);
        ::close(release[0]);
        m_release = release[1];
        char held = 0;
        m_held = m_child > 0 && ::read(told[0], &held, 1) == 1 && held == 1;
        ::close(told[0]);
    }
    ~HeldLock() { release(); }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

    bool held() const { return m_held; }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    int m_fd = -1;
    pid_t m_child = -1;
    int m_release = -1; // its close lets the child go
    bool m_held = false;
};
