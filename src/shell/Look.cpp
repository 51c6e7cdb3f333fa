#include "shell/Look.h"

#include <QApplication>
#include <QFont>
#include <QStyle>

void applyKeltabLook(QApplication &app)
{
    QStyle *style = app.setStyle(QStringLiteral("Fusion"));
    Q_ASSERT(style);
    app.setPalette(style->standardPalette());

    // Liberation Sans has Arial's metrics; at 10 pixels the tightest caption,
    // "Initiative:" in a box 12 pixels high, still shows whole.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    app.setFont(font);
}
