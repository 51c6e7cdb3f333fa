#pragma once

#include <QListWidget>

// The file list: the regular files of its directory whose names hold no "."
// (names without an extension), one to be chosen.
class FileList : public QListWidget
{
    Q_OBJECT
public:
    // Starts at the working directory.
    explicit FileList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Lists the directory's files; a new directory starts with none chosen.
    void setPath(const QString &path);
    // Reads the directory again, keeping the chosen file if it is still there.
    void refresh();

    QStringList fileNames() const;
    // The chosen file's name, or the empty text when none is chosen.
    QString fileName() const;
    void setFileName(const QString &name);

private:
    void read();

    QString m_path;
};
