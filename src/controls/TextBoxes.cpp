#include "controls/TextBoxes.h"

#include <limits>

namespace {
bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

qsizetype firstLineBreak(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isLineBreak(text.at(i)))
            return i;
    return -1;
}
} // namespace

LineBox::LineBox(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &LineBox::keepFirstLineOfInsertion);
}

void LineBox::keepFirstLineOfInsertion(const QString &text)
{
    // setText() clears the modified flag, so a text set from code (a loaded
    // record) is kept as it is; only what the user puts in is trimmed.
    if (!isModified() || firstLineBreak(text) < 0) {
        m_last = text;
        return;
    }
    // What the user just put in ends at the cursor, and everything after the
    // cursor was there before; its start is where the old text and the new
    // one part ways.
    const qsizetype back = qMin<qsizetype>(text.size() - cursorPosition(), m_last.size());
    const qsizetype frontLimit = qMin<qsizetype>(cursorPosition(), m_last.size() - back);
    qsizetype front = 0;
    while (front < frontLimit && text.at(front) == m_last.at(front))
        ++front;
    QString inserted = text.mid(front, text.size() - front - back);
    // Only what was put in is cut: a line break already in the box (a value
    // loaded from a file) stays, with everything after it. The text is set
    // only when something was cut, as setText() clears the undo history.
    const qsizetype cut = firstLineBreak(inserted);
    if (cut < 0) {
        m_last = text;
        return;
    }
    inserted.truncate(cut);
    const QString kept = text.left(front) + inserted + text.right(back);
    m_last = kept;
    setText(kept);
    setModified(true);
    setCursorPosition(int(qMin(front + inserted.size(), kept.size())));
}

MultiLineBox::MultiLineBox(bool verticalScrollBar, QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Tab and Shift+Tab move on to the next control, as from a single-line
    // box; a tab already in a loaded text stays.
    setTabChangesFocus(true);
}

QString MultiLineBox::text() const
{
    QString raw = document()->toRawText();
    for (QChar &c : raw)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    return raw;
}

void MultiLineBox::setText(const QString &text)
{
    setPlainText(text);
}

QString boxText(const QWidget *box)
{
    if (auto line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (auto multi = qobject_cast<const MultiLineBox *>(box))
        return multi->text();
    Q_ASSERT_X(false, "boxText", "not a text box");
    return {};
}

void setBoxText(QWidget *box, const QString &text)
{
    if (auto line = qobject_cast<QLineEdit *>(box))
        line->setText(text);
    else if (auto multi = qobject_cast<MultiLineBox *>(box))
        multi->setText(text);
    else
        Q_ASSERT_X(false, "setBoxText", "not a text box");
}
