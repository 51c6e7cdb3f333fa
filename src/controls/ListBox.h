#pragma once

#include <QListWidget>

// A list box: single selection, entries in the order they were put in.
// listClicked() comes when the user clicks an entry with the left button or
// moves the selection with the keyboard, and at once, inside the caller, when code sets the
// selected entry. Appending, inserting, removing and clearing raise nothing;
// removing the selected entry leaves no entry selected.
class ListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    int entryCount() const { return count(); }
    QString entry(int index) const { return item(index)->text(); }
    int selectedIndex() const;
    void setSelectedIndex(int index);

    void appendEntry(const QString &text);
    void insertEntry(int index, const QString &text);
    void removeEntry(int index);
    void clearEntries();

signals:
    void listClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    void onSelectionChanged();

    bool m_quiet = false;
    bool m_changedDuringPress = false;
};
