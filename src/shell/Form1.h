#pragma once

#include "controls/FindControl.h"
#include "dice/RandomSource.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <initializer_list>

class Dialogs;
class FocusGuard;
class RecordCommands;
class RecordTableEditor;

// The one window: a borderless gadget whose case is the background picture,
// with the screen, the small buttons, the section buttons and every section's
// panels laid over it at fixed places. It has no taskbar button and starts
// switched off.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(Dialogs &dialogs, QWidget *parent = nullptr);

    // Window-wide state. Unset counts as 0; the load sets ScreenToggle to 1.
    int PowerOn = 0;
    int CurrentSection = 0;
    int ScreenToggle = 0;
    int Dragging = 0;
    int DragStartX = 0;
    int DragStartY = 0;
    int WindowLeft = 0;
    int WindowTop = 0;

    // A control of the window, found by its name, at any depth. A missing
    // name, or a control of another kind, is a programming error.
    template <class T = QWidget>
    T *control(const char *name) const
    {
        return findControl<T>(*this, name);
    }

    // How many rows of each table are in use: the entries of its list.
    int ContactCount() const;
    int LifestyleCount() const;
    int VehicleCount() const;

    // The window's named operations.
    void savedata();
    void loaddata();
    void UpdatePics();
    void DisableStats();
    void disableAssets();
    void DisableGear();
    void DisableRoll();

signals:
    // The program is about to end: Close was released over its button.
    void programEnding();

protected:
    void paintEvent(QPaintEvent *event) override;
    // Qt::Tool windows do not end the program when they close, so the
    // window ends it itself: a close from the window manager or the session
    // ends the program, nothing asked or saved.
    void closeEvent(QCloseEvent *event) override;
    // Every move of the focus along the window's chain ends here, whichever
    // control or key asked for it: the guard takes it only to what can be seen.
    bool focusNextPrevChild(bool next) override;

private:
    void buildScreen();
    void buildButtons();
    void buildSectionContent();
    void buildTabButtons();
    // Builds the top row's labels and the Open panel, and gives the record,
    // the tables and the dice their handlers on the window's controls.
    void attachSubsystems();
    void applyStacking();
    void Form_Load();

    // The gadget's own handlers: small buttons, section buttons, tabs, drag.
    void connectGadget();
    void Image1_MouseDown();
    void Image2_MouseUp(QPoint pos);
    void Image3_MouseUp(QPoint pos);
    void Image4_MouseDown(QPoint pos);
    void Image4_MouseMove();
    void sectionButtonMouseMove(int section);
    void chooseSection(int section);
    // Hides all of a section's content and its tab buttons, and nothing else.
    void hideSection(int section) const;
    void hideSectionsBut(int kept) const;
    void endProgram();
    void setShown(std::initializer_list<const char *> names, bool shown) const;
    void givePicture(const char *button, const char *store) const;

    Dialogs &m_dialogs;
    // One sequence of dice for the window, seeded once as it is made.
    MersenneRandomSource m_random;
    FocusGuard *m_guard = nullptr;
    RecordCommands *m_record = nullptr;
    RecordTableEditor *m_contacts = nullptr;
    RecordTableEditor *m_lifestyles = nullptr;
    RecordTableEditor *m_vehicles = nullptr;
    QPixmap m_background;
};
