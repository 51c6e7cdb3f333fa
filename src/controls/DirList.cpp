#include "controls/DirList.h"

#include "controls/LeftButtonOnly.h"

#include <QDir>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {
constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;
constexpr int IndentPerLevel = 8;

// Indents each entry by its depth below the root, as a tree would.
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(option.rect.left() + index.data(DepthRole).toInt() * IndentPerLevel);
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width() + index.data(DepthRole).toInt() * IndentPerLevel, size.height()};
    }
};
} // namespace

DirList::DirList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentDelegate(this));
    answerLeftButtonOnly(*this);
    connect(this, &QListWidget::itemDoubleClicked, this, &DirList::openEntry);
    setPath(QDir::currentPath());
}

void DirList::setPath(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const bool changed = clean != m_path;
    m_path = clean;

    clear();
    QStringList parts = m_path.split(u'/', Qt::SkipEmptyParts);
    addEntry(QStringLiteral("/"), QStringLiteral("/"), 0, true);
    QString ancestor;
    for (int depth = 1; depth <= parts.size(); ++depth) {
        ancestor += u'/' + parts.at(depth - 1);
        addEntry(parts.at(depth - 1), ancestor, depth, true);
    }
    m_currentIndex = count() - 1;

    const QString prefix = m_path == QLatin1String("/") ? QString() : m_path;
    // QDir::Dirs also lets through a link to a pipe, a socket or a device;
    // isDir() follows the link.
    const QFileInfoList subdirectories =
        QDir(m_path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : subdirectories) {
        if (entry.isDir())
            addEntry(entry.fileName(), prefix + u'/' + entry.fileName(), int(parts.size()) + 1, false);
    }

    setCurrentRow(m_currentIndex, QItemSelectionModel::ClearAndSelect);

    if (changed)
        emit pathChanged();
}

QString DirList::entryPath(int index) const
{
    return item(index)->data(PathRole).toString();
}

void DirList::addEntry(const QString &name, const QString &path, int depth, bool open)
{
    auto *entry = new QListWidgetItem(
        style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon), name, this);
    entry->setData(PathRole, path);
    entry->setData(DepthRole, depth);
}

void DirList::openEntry(QListWidgetItem *item)
{
    if (item)
        setPath(item->data(PathRole).toString());
}

void DirList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openEntry(currentItem());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}
