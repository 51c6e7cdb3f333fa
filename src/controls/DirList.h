#pragma once

#include <QListWidget>

// The directory list: the current directory's ancestors from the root down,
// the current directory itself (selected), then its subdirectories. Opening
// an entry (double-click or Enter) makes it the current path.
//
// pathChanged() is raised at once, inside whatever set the path, every time
// the path changes.
class DirList : public QListWidget
{
    Q_OBJECT
public:
    // Starts at the working directory.
    explicit DirList(QWidget *parent = nullptr);

    // An absolute path without a trailing separator, but "/" for the root.
    QString path() const { return m_path; }
    // Reads the directory afresh; raises pathChanged() when the path differs.
    void setPath(const QString &path);

    // The directory entry index stands for.
    QString entryPath(int index) const;
    // Where the current directory stands in the list.
    int currentDirectoryIndex() const { return m_currentIndex; }

signals:
    void pathChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openEntry(QListWidgetItem *item);
    void addEntry(const QString &name, const QString &path, int depth, bool open);

    QString m_path;
    int m_currentIndex = -1;
};
