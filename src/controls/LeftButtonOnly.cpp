#include "controls/LeftButtonOnly.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace {
class LeftButtonFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton;
        default:
            return false;
        }
    }
};
} // namespace

void answerLeftButtonOnly(QAbstractItemView &list)
{
    // The entries take the pointer on the viewport. A filter installed last
    // sees each event first: before the view, and before whatever a subclass
    // does on a press.
    list.viewport()->installEventFilter(new LeftButtonFilter(&list));
}
