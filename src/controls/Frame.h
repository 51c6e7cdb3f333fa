#pragma once

#include <QWidget>

// A frame with its caption running inside its top edge: black inside, white
// caption, a thin rule that children are drawn over, so nothing of the frame
// can clip a caption or a child.
class Frame : public QWidget
{
    Q_OBJECT
public:
    explicit Frame(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    // The box the caption text needs, from the frame's corner.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
};
