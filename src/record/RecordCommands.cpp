#include "record/RecordCommands.h"

#include "controls/ClickLabel.h"
#include "controls/Dialogs.h"
#include "controls/DirList.h"
#include "controls/DriveList.h"
#include "controls/FileList.h"
#include "controls/FindControl.h"
#include "controls/TextBoxes.h"
#include "record/RecordFile.h"

#include <QPushButton>

#include <algorithm>

namespace {

// What the commands tell the user of the file layer's outcomes.
const QString InvalidRecordMessage = QStringLiteral("WARNING: Invalid character record!");
const QString NotOpenedMessage = QStringLiteral("File not opened.");
const QString NotSavedMessage = QStringLiteral("File not saved.");
const QString TooLargeMessage = QStringLiteral("Record larger than 8 MB. File not saved.");
const QString ReplacedCharactersMessage =
    QStringLiteral("Some characters could not be stored and were saved as ?.");

// The path label's short form of a path after an Open, counted in
// characters, so that none is cut in half.
QString shortPath(const QString &path)
{
    const std::u32string characters = path.toStdU32String();
    if (characters.size() <= 25)
        return path;
    return QString::fromStdU32String(characters.substr(0, 3)) + QStringLiteral("...")
        + QString::fromStdU32String(characters.substr(characters.size() - 22));
}
} // namespace

RecordCommands::RecordCommands(QWidget &form, Dialogs &dialogs, Tables tables, QObject *parent)
    : QObject(parent),
      m_dialogs(dialogs),
      m_tables(std::move(tables)),
      m_panel(findControl<QWidget>(form, "OpenFile")),
      m_pathLabel(findControl<QLabel>(form, "Label3")),
      m_drives(findControl<DriveList>(form, "Drive1")),
      m_directories(findControl<DirList>(form, "Dir1")),
      m_files(findControl<FileList>(form, "File1"))
{
    for (int field = 0; field < CharacterRecord::FieldCount; ++field)
        m_boxes[field] = findControl<QWidget>(form, fieldBoxName(CharacterRecord::Field(field)));

    connect(findControl<ClickLabel>(form, "Label1"), &ClickLabel::clicked, this, &RecordCommands::showPanel);
    connect(findControl<QPushButton>(form, "Command22"), &QPushButton::clicked, this,
            &RecordCommands::hidePanel);
    // Choosing a drive sets the directory list's path, whose change sets the
    // file list's path, all inside the one handler.
    m_drives->followDirectories(m_directories);
    connect(m_drives, &DriveList::driveChanged, this, &RecordCommands::driveChanged);
    connect(m_directories, &DirList::pathChanged, this, &RecordCommands::directoryChanged);
    connect(findControl<QPushButton>(form, "Command21"), &QPushButton::clicked, this,
            &RecordCommands::openCommand);
    connect(findControl<ClickLabel>(form, "Label2"), &ClickLabel::clicked, this,
            &RecordCommands::saveCommand);
}

void RecordCommands::showPanel()
{
    if (m_panel->isVisible())
        return;
    // A file saved while the panel was hidden is offered now.
    m_files->refresh();
    m_panel->show();
}

void RecordCommands::hidePanel()
{
    m_panel->hide();
}

void RecordCommands::driveChanged()
{
    m_directories->setPath(m_drives->driveDirectory());
}

void RecordCommands::directoryChanged()
{
    m_files->setPath(m_directories->path());
}

void RecordCommands::openCommand()
{
    const QString name = m_files->fileName();
    if (name.isEmpty()) {
        m_dialogs.beep();
        return;
    }
    m_panel->hide();

    const QString pathBefore = m_recordPath;
    const QString labelBefore = m_pathLabel->text();
    // The separator goes in whatever the directory ends with: "//name" in the root.
    m_recordPath = m_directories->path() + u'/' + name;
    m_pathLabel->setText(shortPath(m_recordPath));
    if (!load()) {
        // Left naming a file that is no record, the next Save would overwrite
        // it without asking.
        m_recordPath = pathBefore;
        m_pathLabel->setText(labelBefore);
    }
}

void RecordCommands::saveCommand()
{
    QString answer;
    if (m_recordPath.isEmpty())
        answer = m_dialogs.input(QStringLiteral("Enter a filename"), m_failedPath);
    if (answer.isEmpty() && m_recordPath.isEmpty()) {
        m_dialogs.message(NotSavedMessage);
        return;
    }

    const QString pathBefore = m_recordPath;
    const QString labelBefore = m_pathLabel->text();
    if (!answer.isEmpty())
        m_recordPath = answer;
    m_pathLabel->setText(m_recordPath);
    if (save() == SaveOutcome::TooLarge) {
        // Nothing was written, so nothing is named anew either.
        m_recordPath = pathBefore;
        m_pathLabel->setText(labelBefore);
    }
}

void RecordCommands::loaddata()
{
    load();
}

void RecordCommands::savedata()
{
    save();
}

SaveOutcome RecordCommands::save()
{
    CharacterRecord record;
    for (int field = 0; field < CharacterRecord::FieldCount; ++field)
        record.fields[field] = boxText(m_boxes[field]);
    m_tables.copyInto(record);

    const SaveOutcome outcome = saveRecordFile(m_recordPath, record);
    switch (outcome) {
    case SaveOutcome::Saved:
        m_failedPath.clear();
        break;
    case SaveOutcome::SavedWithReplacements:
        m_failedPath.clear();
        m_dialogs.message(ReplacedCharactersMessage);
        break;
    case SaveOutcome::TooLarge:
        m_dialogs.message(TooLargeMessage);
        break;
    case SaveOutcome::Failed:
        m_dialogs.message(NotSavedMessage);
        // The next Save asks for a name, offering this one: a path that
        // cannot be written (its directory gone, its medium removed) would
        // otherwise turn every later Save away, and only an Open, which
        // replaces the record, would get out. Offered, it is tried again
        // with Enter, or changed in its folder or its name.
        m_failedPath = m_recordPath;
        m_recordPath.clear();
        m_pathLabel->setText(QStringLiteral("-"));
        break;
    }
    return outcome;
}

bool RecordCommands::load()
{
    const LoadOutcome loaded = loadRecordFile(m_recordPath);
    switch (loaded.status) {
    case LoadOutcome::Loaded:
        break;
    case LoadOutcome::CannotOpen:
        m_dialogs.message(NotOpenedMessage);
        return false;
    case LoadOutcome::Invalid:
        m_dialogs.message(InvalidRecordMessage);
        return false;
    }

    for (int field = 0; field < CharacterRecord::FieldCount; ++field)
        setBoxText(m_boxes[field], loaded.record.fields[field]);
    m_tables.loadFrom(loaded.record);

    // The box that the user was in before the Open panel came has the focus
    // back: typing goes on after its new value. A single-line box's new text
    // leaves the cursor at its end already, a multi-line box's at its start.
    QWidget *focus = m_panel->window()->focusWidget();
    if (auto *multi = qobject_cast<MultiLineBox *>(focus);
        multi && std::find(m_boxes.cbegin(), m_boxes.cend(), focus) != m_boxes.cend())
        multi->moveCursor(QTextCursor::End);
    return true;
}
