#pragma once

#include "record/CharacterRecord.h"
#include "record/RecordFile.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class Dialogs;
class DirList;
class DriveList;
class FileList;
class QLabel;
class QWidget;

// The Open and Save commands and the OpenFile panel's handlers, bound to the
// controls that buildTopRowAndOpenPanel() made on the form, to the record's text boxes
// and to the three tables (Contacts, LifeStyles, Vehicles).
class RecordCommands : public QObject
{
    Q_OBJECT
public:
    // The three tables live with their own commands; the window that builds
    // both tells Open and Save how to reach them.
    struct Tables
    {
        // Puts all 50 rows of each table into the record about to be written.
        std::function<void(CharacterRecord &)> copyInto;
        // Takes the tables of a record just read, lists all their rows.
        std::function<void(const CharacterRecord &)> loadFrom;
    };

    RecordCommands(QWidget &form, Dialogs &dialogs, Tables tables, QObject *parent = nullptr);

    // The current record file; empty until the first Open or named Save, and
    // again after a Save that failed.
    QString RecordPath() const { return m_recordPath; }

    // Writes the whole record, every box and all 150 rows, to RecordPath; a
    // write that fails empties RecordPath, and the next Save's question
    // offers the path that failed.
    void savedata();
    // Reads the file at RecordPath into every box and all three tables; a file
    // that cannot be read or is no record changes nothing.
    void loaddata();

private:
    void showPanel();
    void hidePanel();
    void driveChanged();
    void directoryChanged();
    void openCommand();
    void saveCommand();

    SaveOutcome save();
    bool load();

    Dialogs &m_dialogs;
    std::array<QWidget *, CharacterRecord::FieldCount> m_boxes;
    Tables m_tables;
    QWidget *m_panel;
    QLabel *m_pathLabel;
    DriveList *m_drives;
    DirList *m_directories;
    FileList *m_files;
    QString m_recordPath;
    // The path of the last write that failed, until a write succeeds.
    QString m_failedPath;
};
