#pragma once

#include "record/CharacterRecord.h"

#include <QObject>
#include <QString>

#include <array>

class Dialogs;
class DirList;
class DriveList;
class FileList;
class QLabel;
class QWidget;
class RecordTableEditor;

// The Open and Save commands and the OpenFile panel's handlers, bound to the
// controls that buildOpenPanel() made on the form, to the record's text boxes
// and to the three tables (Contacts, LifeStyles, Vehicles).
class RecordCommands : public QObject
{
    Q_OBJECT
public:
    RecordCommands(QWidget &form, Dialogs &dialogs, std::array<RecordTableEditor *, 3> tables,
                   QObject *parent = nullptr);

    // The current record file; empty until the first Open or named Save.
    QString RecordPath() const { return m_recordPath; }

    // Writes the whole record, every box and all 150 rows, to RecordPath.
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

    bool save();
    bool load();

    Dialogs &m_dialogs;
    std::array<QWidget *, CharacterRecord::FieldCount> m_boxes;
    std::array<RecordTableEditor *, 3> m_tables;
    QWidget *m_panel;
    QLabel *m_pathLabel;
    DriveList *m_drives;
    DirList *m_directories;
    FileList *m_files;
    QString m_recordPath;
};
