#pragma once

// The kernel's guards on shared sticky folders, switched for a test:
// fs.protected_symlinks (a link there is followed only for its owner, or
// where the folder's owner owns it) and fs.protected_regular (a file there
// that another user planted is not opened for writing as a file is created).
// Root is held to both.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// While it lives, /proc/sys/fs/<setting> holds `value`; it is set back to
// what it was when it goes.
class KernelGuard
{
public:
    explicit KernelGuard(const char *setting, const QByteArray &value = "1")
        : m_setting(QByteArray("/proc/sys/fs/") + setting)
    {
        // One test at a time, in any process: another one's setting back
        // would switch the guard under this one.
        const QByteArray lock = QFile::encodeName(QDir::tempPath() + QStringLiteral("/keltab-%1.lock").arg(setting));
        m_lock = ::open(lock.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        if (m_lock >= 0)
            ::flock(m_lock, LOCK_EX);
        m_before = read();
        if (m_before.isEmpty()) {
            m_whyNot = QStringLiteral("the kernel has no %1 here").arg(QString::fromLatin1(m_setting));
            return;
        }
        if (m_before == value)
            return;
        if (::geteuid() != 0) {
            m_whyNot = QStringLiteral("switching %1 needs root").arg(QString::fromLatin1(m_setting));
            return;
        }
        if (!write(value) || read() != value) {
            m_whyNot = QStringLiteral("%1 cannot be switched here (read-only /proc/sys?)").arg(QString::fromLatin1(m_setting));
            return;
        }
        m_switched = true;
    }
    ~KernelGuard()
    {
        if (m_switched)
            write(m_before);
        if (m_lock >= 0)
            ::close(m_lock);
    }
    KernelGuard(const KernelGuard &) = delete;
    KernelGuard &operator=(const KernelGuard &) = delete;

    // Empty while the setting holds the value; else why it does not, for QSKIP.
    QString whyNot() const { return m_whyNot; }

private:
    QByteArray read() const
    {
        QFile file(QString::fromLatin1(m_setting));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }
    bool write(const QByteArray &value) const
    {
        const int fd = ::open(m_setting.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const QByteArray line = value + '\n';
        const bool written = ::write(fd, line.constData(), line.size()) == line.size();
        return ::close(fd) == 0 && written;
    }

    const QByteArray m_setting;
    QByteArray m_before;
    QString m_whyNot;
    bool m_switched = false;
    int m_lock = -1;
};
