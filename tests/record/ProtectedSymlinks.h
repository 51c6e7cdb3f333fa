#pragma once

// The kernel's guard against links planted in shared sticky folders, switched
// on for a test.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// While it lives, fs.protected_symlinks is 1: in a sticky folder that everyone
// may write to, the kernel follows a link only for its owner, or where the
// folder's owner owns the link; root is held to it as well. It is set back
// to what it was when it goes.
class ProtectedSymlinks
{
public:
    ProtectedSymlinks()
    {
        // One test at a time, in any process: another one's setting back
        // would switch the guard off under this one.
        const QByteArray lock = QFile::encodeName(QDir::tempPath() + QStringLiteral("/keltab-protected-symlinks.lock"));
        m_lock = ::open(lock.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        if (m_lock >= 0)
            ::flock(m_lock, LOCK_EX);
        m_before = read();
        if (m_before.isEmpty()) {
            m_whyNot = QStringLiteral("the kernel has no fs.protected_symlinks here");
            return;
        }
        if (m_before == "1")
            return;
        if (::geteuid() != 0) {
            m_whyNot = QStringLiteral("switching fs.protected_symlinks needs root");
            return;
        }
        if (!write("1") || read() != "1") {
            m_whyNot = QStringLiteral("fs.protected_symlinks cannot be switched here (read-only /proc/sys?)");
            return;
        }
        m_switched = true;
    }
    ~ProtectedSymlinks()
    {
        if (m_switched)
            write(m_before);
        if (m_lock >= 0)
            ::close(m_lock);
    }
    ProtectedSymlinks(const ProtectedSymlinks &) = delete;
    ProtectedSymlinks &operator=(const ProtectedSymlinks &) = delete;

    // Empty while the guard is on; else why it is not, for QSKIP.
    QString whyNot() const { return m_whyNot; }

private:
    static constexpr const char *Setting = "/proc/sys/fs/protected_symlinks";

    static QByteArray read()
    {
        QFile file(QString::fromLatin1(Setting));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }
    static bool write(const QByteArray &value)
    {
        const int fd = ::open(Setting, O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const QByteArray line = value + '\n';
        const bool written = ::write(fd, line.constData(), line.size()) == line.size();
        return ::close(fd) == 0 && written;
    }

    QByteArray m_before;
    QString m_whyNot;
    bool m_switched = false;
    int m_lock = -1;
};
