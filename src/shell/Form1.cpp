#include "shell/Form1.h"

#include "controls/FocusGuard.h"
#include "controls/Frame.h"
#include "controls/Placement.h"
#include "dice/RollCommand.h"
#include "record/OpenPanel.h"
#include "record/RecordCommands.h"
#include "tables/RecordTableEditor.h"
#include "tables/TableDescription.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>

namespace {
// The two layers, each from its top down: every windowed control lies above
// every windowless one. The Open panel and the top row's labels come from
// attachSubsystems().
const char *const WindowedTopDown[] = {
    "OpenFile", "Gear",     "Weapons",  "Command20",  "Command19", "Command18", "Command17", "Command16",
    "Command15", "Deck",    "Vehicles", "LifeStyles", "Cyber",     "Command3",  "Contacts",  "Adept",
    "Spells",   "Command8", "Command7", "Command6",   "Skills",    "Command2",  "Attributes", "Character",
    "Command1", "Frame1",   "Text4",    "Check1",     "Text3",     "Text2",     "Text1",
};
const char *const WindowlessTopDown[] = {
    "Image12",   "Label3",    "Shape1",    "Label6",     "Label5",    "Label4",     "Label2",
    "Label1",    "Image10",   "Image9",    "Image8",     "Image7",    "Image6",     "RollOn",
    "RollOver",  "RollOff",   "GearOn",    "GearOver",   "GearOff",   "StatsOn",    "StatsOver",
    "StatsOff",  "AssetsOn",  "AssetsOver", "AssetsOff", "NotesOver", "NotesOn",    "NotesOff",
    "Image3",    "Image2",    "Image1",    "Bup",        "BDN",       "Image5",     "Image4",
    "Image11",
};

} // namespace

Form1::Form1(Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("KELTAB"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setGeometry(pixels(60), pixels(315), pixels(4890), pixels(6750));

    buildScreen();
    buildButtons();
    buildSectionContent();
    buildTabButtons();
    attachSubsystems();
    connectGadget();
    applyStacking();
    // Every operation that hides or covers controls (power, Main, sections,
    // tabs, the Open panel) leaves no control that cannot be seen with the
    // keyboard. The Open panel takes the keys while it is shown, its file
    // list first, and gives them back when it hides.
    m_guard = new FocusGuard(*this);
    m_guard->holdKeysWhileShown(*control("OpenFile"), *control("File1"));
    Form_Load();
}

void Form1::Form_Load()
{
    // The background picture is 325 pixels wide, one less than laid out.
    resize(pixels(4875), height());
    ScreenToggle = 1;
}

void Form1::attachSubsystems()
{
    buildTopRowAndOpenPanel(*this);

    m_contacts = new RecordTableEditor(*this, ContactsTable, m_dialogs, this);
    m_lifestyles = new RecordTableEditor(*this, LifeStylesTable, m_dialogs, this);
    m_vehicles = new RecordTableEditor(*this, VehiclesTable, m_dialogs, this);
    RecordCommands::Tables tables;
    tables.copyInto = [this](CharacterRecord &record) {
        record.contacts = m_contacts->rows();
        record.lifestyles = m_lifestyles->rows();
        record.vehicles = m_vehicles->rows();
    };
    tables.loadFrom = [this](const CharacterRecord &record) {
        m_contacts->loadAll(record.contacts);
        m_lifestyles->loadAll(record.lifestyles);
        m_vehicles->loadAll(record.vehicles);
    };
    m_record = new RecordCommands(*this, m_dialogs, std::move(tables), this);

    new RollCommand(*this, m_dialogs, m_random, this);
}

void Form1::applyStacking()
{
    // The windowed layer last, so that it lies on top.
    stackTopDown(*this, WindowlessTopDown);
    stackTopDown(*this, WindowedTopDown);

    // Inside a frame, the text boxes lie above the caption labels beside them.
    for (Frame *frame : findChildren<Frame *>(QString(), Qt::FindDirectChildrenOnly))
        for (QLabel *label : frame->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            label->lower();
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawPixmap(0, 0, m_background);
}

void Form1::closeEvent(QCloseEvent *event)
{
    event->accept();
    QCoreApplication::quit();
}

bool Form1::focusNextPrevChild(bool next)
{
    return m_guard->moveFocus(next);
}

void Form1::savedata()
{
    m_record->savedata();
}

void Form1::loaddata()
{
    m_record->loaddata();
}

int Form1::ContactCount() const
{
    return m_contacts->count();
}

int Form1::LifestyleCount() const
{
    return m_lifestyles->count();
}

int Form1::VehicleCount() const
{
    return m_vehicles->count();
}
