/*
 * Builds the top row and the Open panel as plain widgets. Each one is passed to place() with its
 * name and a twips() rectangle. The panel's lists and buttons are children of the panel frame, so
 * hiding the frame hides them with it. Nothing here connects a signal; these widgets do nothing
 * until their handlers are attached.
 */
#include "record/OpenPanel.h"

#include "controls/ClickLabel.h"
#include "controls/DirList.h"
#include "controls/DriveList.h"
#include "controls/FileList.h"
#include "controls/Frame.h"
#include "controls/Placement.h"
#include "controls/PushButton.h"

void buildTopRowAndOpenPanel(QWidget &form)
{
    QLabel *open = place(new ClickLabel(QStringLiteral("Open"), &form), "Label1", twips(495, 420, 630, 210));
    open->setAlignment(Qt::AlignCenter);
    QLabel *save = place(new ClickLabel(QStringLiteral("Save"), &form), "Label2", twips(1125, 420, 675, 225));
    save->setAlignment(Qt::AlignCenter);
    QLabel *path = place(new QLabel(QStringLiteral("-"), &form), "Label3", twips(1875, 435, 2505, 180));
    // A path is shown as typed, never taken for markup.
    path->setTextFormat(Qt::PlainText);
    // These three labels are children of the form, not of the panel, so hiding the panel would
    // leave them showing; each one is hidden here on its own.
    for (QLabel *label : {open, save, path}) {
        whiteOnBlack(label);
        label->hide();
    }

    auto *panel = place(new Frame(QStringLiteral("Open a character record"), &form), "OpenFile",
                        twips(480, 705, 3900, 4155));
    place(new DirList(panel), "Dir1", twips(135, 240, 3645, 1380));
    place(new FileList(panel), "File1", twips(120, 1650, 3660, 2010));
    place(new DriveList(panel), "Drive1", twips(135, 3720, 1620, 315));
    place(new PushButton(QStringLiteral("Open"), panel), "Command21", twips(1800, 3735, 915, 315));
    place(new PushButton(QStringLiteral("Cancel"), panel), "Command22", twips(2760, 3735, 1035, 315));
    panel->hide();
}
