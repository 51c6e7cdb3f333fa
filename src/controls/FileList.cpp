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
    // QDir::Files still lets through a link to a pipe, a socket or a device;
    // QFileInfo::isFile() follows the link and holds for a regular file only.
    const QFileInfoList entries = QDir(m_path).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.isFile() && !entry.fileName().contains(u'.'))
            addItem(entry.fileName());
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
