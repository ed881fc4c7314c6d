#pragma once
// 時間割の書き出し of the timetable views: the file format chosen (ファイル形式選択: CSV or XML),
// the file named in a save dialog, the view's timetable written there (with the XSL style sheet
// and style.css beside an XML file). And ファイリング: the kind of text chosen (ファイリングの種類
// 選択: comma- or blank-separated), the file named, the timetable filed with its page headers.
#include <QDialog>
#include <vector>

#include "data/host/display_layout.h"
#include "models/print/layout_file.h"
#include "models/print/page_bounds.h"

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

// ファイリングの種類選択: the fields separated by commas (0) or by blanks (1).
class CFilingKindDlg : public QDialog {
public:
    static constexpr int kDialogId = 232;
    static constexpr int kCommaRadio = 1001;
    static constexpr int kBlankRadio = 1002;
    static constexpr int kOkButton = 1;       // IDOK
    static constexpr int kCancelButton = 2;   // IDCANCEL

    explicit CFilingKindDlg(QWidget* owner);
    // FILING_COMMAS or FILING_BLANKS; each radio sets it when clicked.
    int kind = 0;
    int DoModal();

private:
    QRadioButton* comma_ = nullptr;
    QRadioButton* blank_ = nullptr;
};

// The save dialog of a filing.
inline constexpr int kFilingSaveDialogId = 2321;

// ファイリング of the print format dialog on its layout and format: the format checked against
// the page maxima (when a printer measured them; nullptr checks the one-grid rule alone), the
// kind chosen (kept in g_filingKind for the next filing), the file named, the timetable filed.
// Nothing happens while writing is off or when a dialog is cancelled.
void FileTimetableCommand(QWidget* owner, int screen, const DisplayLayoutRec& layout, const PrintFormatRec& format,
                          int week, const PageBounds* maxima);

// The export command of a view: entity > 0 exports that entity alone (a one-entity view), its
// selection given back afterwards. A one-entity view with no entity chosen is told so
// ("書き出し対象のクラスが選択されていません。" ...), one whose kind has no entity does nothing.
// Nothing happens when a dialog is cancelled.
void ExportTimetableCommand(QWidget* owner, int screen, const DisplayLayoutRec& layout, const PrintFormatRec& format,
                            int week, int entity);
