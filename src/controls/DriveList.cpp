#include "controls/DriveList.h"

#include "controls/DirList.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QStorageInfo>

namespace {
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

QStringList mountedVolumeRoots()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // A file bind-mounted over another is a mount point too, but no drive.
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            roots << volume.rootPath();
    }
    roots << QStorageInfo(QDir::currentPath()).rootPath();
    return roots;
}
} // namespace

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    setVolumes(mountedVolumeRoots());
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            emit driveChanged();
    });
}

void DriveList::setVolumes(const QStringList &volumeRoots)
{
    QStringList roots;
    for (const QString &root : volumeRoots)
        roots << cleanAbsolute(root);
    roots.removeDuplicates();
    roots.sort();

    const QScopedValueRollback filling(m_filling, true);
    clear();
    for (const QString &root : roots)
        addItem(root, root);
    setCurrentIndex(findData(volumeOf(QDir::currentPath())));
}

QStringList DriveList::drives() const
{
    QStringList roots;
    for (int i = 0; i < count(); ++i)
        roots << itemData(i).toString();
    return roots;
}

QString DriveList::drive() const
{
    return currentData().toString();
}

void DriveList::setDrive(const QString &root)
{
    setCurrentIndex(findData(cleanAbsolute(root)));
}

QString DriveList::driveDirectory() const
{
    const QString root = drive();
    const QString working = cleanAbsolute(QDir::currentPath());
    if (volumeOf(working) == root)
        return working;
    return m_lastShown.value(root, root);
}

QString DriveList::volumeOf(const QString &path) const
{
    const QString clean = cleanAbsolute(path);
    QString best;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        const bool inside = root == QLatin1String("/") || clean == root
                            || clean.startsWith(root + u'/');
        if (inside && root.size() > best.size())
            best = root;
    }
    return best;
}

void DriveList::followDirectories(const DirList *dirs)
{
    rememberShown(dirs->path());
    connect(dirs, &DirList::pathChanged, this, [this, dirs] { rememberShown(dirs->path()); });
}

void DriveList::rememberShown(const QString &directory)
{
    const QString root = volumeOf(directory);
    if (!root.isEmpty())
        m_lastShown.insert(root, directory);
}
