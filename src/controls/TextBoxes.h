#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

// A single-line text box: no length limit, and never a line break. Text
// pasted or dropped with line breaks keeps only its first line.
class LineBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit LineBox(QWidget *parent = nullptr);

private:
    void keepFirstLineOfInsertion(const QString &text);
    QString m_last;
};

// A multi-line text box that wraps at its width and never scrolls sideways.
// Tab moves the focus on and types nothing.
// text() gives exactly what the user typed, lines joined by "\n"
// (toPlainText() would turn a non-breaking space into a blank).
class MultiLineBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MultiLineBox(bool verticalScrollBar, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
};

// The text of a record or detail box, whichever kind it is.
QString boxText(const QWidget *box);
void setBoxText(QWidget *box, const QString &text);
