#pragma once
// 時間割の書き出し of the timetable views: the file format chosen (ファイル形式選択: CSV or XML),
// the file named in a save dialog, the view's timetable written there (with the XSL style sheet
// and style.css beside an XML file).
#include <QDialog>

#include "data/host/display_layout.h"
#include "models/print/layout_file.h"

class QRadioButton;

class CExportFormatDlg : public QDialog {
public:
    static constexpr int kDialogId = 335;
    static constexpr int kCsvRadio = 1001;
    static constexpr int kXmlRadio = 1002;
    static constexpr int kOkButton = 1;       // IDOK
    static constexpr int kCancelButton = 2;   // IDCANCEL

    explicit CExportFormatDlg(QWidget* owner);
    // 0 CSV, 1 XML; -1 until the view or the user chooses.
    int format = -1;
    int DoModal();

private:
    QRadioButton* csv_ = nullptr;
    QRadioButton* xml_ = nullptr;
};

// The save dialog of an export.
inline constexpr int kExportSaveDialogId = 3351;

// The export command of a view: entity > 0 exports that entity alone (a one-entity view), its
// selection given back afterwards. Nothing happens when a dialog is cancelled.
void ExportTimetableCommand(QWidget* owner, int screen, const DisplayLayoutRec& layout, const PrintFormatRec& format,
                            int week, int entity);
