#include "controls/FileList.h"

#include "controls/LeftButtonOnly.h"

#include <QDir>

FileList::FileList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    answerLeftButtonOnly(*this);
    setPath(QDir::currentPath());
}

void FileList::setPath(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (clean == m_path) {
        refresh();
        return;
    }
    m_path = clean;
    read();
}

void FileList::refresh()
{
    const QString chosen = fileName();
    read();
    setFileName(chosen);
}

void FileList::read()
{
    clear();
    // QDir::Files without QDir::System leaves out sockets, pipes, devices
    // and dangling links: regular files only.
    const QStringList names = QDir(m_path).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (!name.contains(u'.'))
            addItem(name);
    }
}

QStringList FileList::fileNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names << item(i)->text();
    return names;
}

QString FileList::fileName() const
{
    const QList<QListWidgetItem *> chosen = selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

void FileList::setFileName(const QString &name)
{
    const QList<QListWidgetItem *> found = name.isEmpty()
                                               ? QList<QListWidgetItem *>()
                                               : findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty()) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
}
