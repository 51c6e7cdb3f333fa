#include "controls/ListBox.h"

#include "controls/LeftButtonOnly.h"

#include <QMouseEvent>
#include <QScopedValueRollback>

ListBox::ListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    answerLeftButtonOnly(*this);
    connect(this, &QListWidget::itemSelectionChanged, this, &ListBox::onSelectionChanged);
}

int ListBox::selectedIndex() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::setSelectedIndex(int index)
{
    {
        const QScopedValueRollback quiet(m_quiet, true);
        if (index < 0 || index >= count()) {
            clearSelection();
            setCurrentItem(nullptr);
        } else {
            setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
    }
    emit listClicked();
}

void ListBox::appendEntry(const QString &text)
{
    const QScopedValueRollback quiet(m_quiet, true);
    addItem(text);
}

void ListBox::insertEntry(int index, const QString &text)
{
    const QScopedValueRollback quiet(m_quiet, true);
    insertItem(index, text);
}

void ListBox::removeEntry(int index)
{
    const QScopedValueRollback quiet(m_quiet, true);
    const bool wasSelected = selectedIndex() == index;
    delete takeItem(index);
    if (wasSelected) {
        clearSelection();
        setCurrentItem(nullptr);
    }
}

void ListBox::clearEntries()
{
    const QScopedValueRollback quiet(m_quiet, true);
    clear();
}

void ListBox::onSelectionChanged()
{
    if (m_quiet)
        return;
    m_changedDuringPress = true;
    emit listClicked();
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    m_changedDuringPress = false;
    QListWidget::mousePressEvent(event);
    // A click on the entry that is already selected changes no selection,
    // yet it is a click all the same.
    if (!m_changedDuringPress && itemAt(event->position().toPoint()) && selectedIndex() >= 0)
        emit listClicked();
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index,
                                                              const QEvent *event) const
{
    // Qt lets a press off the entries, or a Ctrl-click on the selected entry,
    // leave the list with none selected. Here only removing the selected
    // entry does that; the user can move the selection but not drop it.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return command;
}
