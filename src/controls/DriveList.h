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
    // Offers the mounted volumes of the machine.
    explicit DriveList(QWidget *parent = nullptr);

    // Offers the given volume roots instead and chooses the one that holds
    // the working directory, raising no change.
    void setVolumes(const QStringList &volumeRoots);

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
    void rememberShown(const QString &directory);

    QHash<QString, QString> m_lastShown; // volume root -> directory
    bool m_filling = false;
};
