#pragma once

#include <QComboBox>
#include <QHash>
#include <QStringList>

class DirList;

// The drive list: a "drive" is a mounted volume, named by its root path.
// Each drive has a current directory: for the volume that holds the working
// directory, the working directory itself; for any other, the directory last
// shown on it during this run, at first its root.
//
// driveChanged() is raised at once whenever the chosen drive changes, by the
// user or from code.
class DriveList : public QComboBox
{
    Q_OBJECT
public:
    // The mounted volumes of the machine.
    explicit DriveList(QWidget *parent = nullptr);
    // The given volume roots, for a machine laid out by the caller.
    explicit DriveList(const QStringList &volumeRoots, QWidget *parent = nullptr);

    QStringList drives() const;
    // The chosen drive's root path.
    QString drive() const;
    void setDrive(const QString &root);
    // The chosen drive's current directory.
    QString driveDirectory() const;

    // The root of the listed volume that holds path: the longest listed root
    // that path lies in.
    QString volumeOf(const QString &path) const;

    // Remembers every directory the list shows as its volume's last one.
    void followDirectories(const DirList *dirs);

signals:
    void driveChanged();

private:
    void fill(const QStringList &volumeRoots);
    void rememberShown(const QString &directory);

    QHash<QString, QString> m_lastShown; // volume root -> directory
};
