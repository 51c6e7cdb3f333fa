/*
 * Paints a black frame whose grey outline starts at the caption's middle, then blanks the
 * caption's box and writes the caption over it, so the rule is broken there.
 */
#include "controls/Frame.h"

#include <QPainter>

namespace {
constexpr int CaptionLeft = 6;
constexpr int CaptionPad = 2;
}

Frame::Frame(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect Frame::captionRect() const
{
    const QFontMetrics fm(font());
    return QRect(CaptionLeft, 0, fm.horizontalAdvance(m_caption) + 2 * CaptionPad, fm.height());
}

void Frame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);

    const QRect caption = captionRect();
    // With a font 18 pixels high the caption box spans y 0 to 17, and the rule lies at y 8.
    const int rule = caption.center().y();
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(QRect(0, rule, width() - 1, height() - rule - 1));

    painter.fillRect(caption, Qt::black);
    painter.setPen(Qt::white);
    painter.drawText(caption, Qt::AlignCenter, m_caption);
}
