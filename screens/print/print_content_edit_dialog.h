#pragma once
// The print content edit dialog (印字内容修正) of the print-layout tool and its ruled-line dialog
// (罫線). A click on a cell of a print-layout screen opens the edit of that cell: the user types
// over the printed text through editor lines that show the window of the cell's text block, copies
// a piece of text into other lines, picks the style of each ruled line inside a merged cell,
// chooses how widely the edit applies, and registers it or puts the cell back to the standard
// display. What each of these does to the tables is PrintContentEdit's (models/print/content_edit.h).
#include <array>
#include <string>
#include <vector>

#include <QDialog>

#include "models/print/content_edit.h"
#include "shell/screen_views.h"
#include "ui/input_cells.h"

class CellEditField;
class DrawnCanvas;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

// 罫線: one of six styles for a boundary, and whether it goes to every boundary of its orientation.
class CCellLineStyleDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 248;
    static constexpr int kRunId = 1, kCancelId = 2;
    explicit CCellLineStyleDlg(QWidget* parent);

    // Set before the dialog runs: 1 a row boundary (横線), 0 a column boundary (縦線).
    int orientation = 1;
    // After it: the style chosen (1 基準通り to 6 二重線), 0 after 取消; the bulk flag.
    int style = 0;
    int bulk = 0;

    int DoModal();
    void InitDialog();
    QRadioButton* Option(int choice) const { return options_[std::size_t(choice - 1)]; }
    QCheckBox* RowBulk() const { return rowBulk_; }
    QCheckBox* ColumnBulk() const { return columnBulk_; }
    void OnRun();
    void OnCancel();

private:
    std::vector<QRadioButton*> options_;
    QCheckBox* rowBulk_ = nullptr;
    QCheckBox* columnBulk_ = nullptr;
};

class CPrintContentEditDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 247;
    static constexpr int kRegisterId = 1001, kCopyId = 1002, kResetId = 1003, kCancelId = 2, kEndCopyId = 1004;
    static constexpr int kMinimumSize = 300;

    CPrintContentEditDlg(QWidget* parent, const PrintContentEditRequest& request);
    ~CPrintContentEditDlg() override;

    // Opens the edit and runs the dialog; 0 when the tables were full (nothing shown but the
    // messages), else 1.
    int DoModal();
    // The opening: false when the tables are full (the messages shown).
    bool InitDialog();

    PrintContentEdit& Model() { return edit_; }
    // The editor lines shown, each a wide input cell of the drawn area, and the one edit field they
    // share.
    int EditorLineCount() const { return shown_.count; }
    const CWideInputCell& EditorLine(int i) const { return lines_[std::size_t(i)]; }
    DrawnCanvas* EditorArea() const { return area_; }
    CellEditField* Editor() const { return editor_; }
    QPushButton* Button(int id) const;
    QRadioButton* ScopeOption(int scope) const { return scopes_[std::size_t(scope - 1)]; }
    // The marker of row boundary i (from 1) or of column boundary 1000 + j; nullptr when not shown.
    QPushButton* BoundaryMarker(int boundary) const;
    QLabel* CopyLine() const { return copyLine_; }
    QScrollBar* VerticalBar() const { return vbar_; }
    QScrollBar* HorizontalBar() const { return hbar_; }
    int RowOffset() const { return rowOffset_; }
    int ColOffset() const { return colOffset_; }
    bool CopyMode() const { return copyMode_; }

    // The commands.
    void OnRegister();
    void OnReset();
    void OnCopy();
    void OnEndCopy();
    void OnCancel();
    // A click on a boundary marker: the ruled-line dialog and the style it gives.
    void OnBoundary(int boundary);
    // A click on the editor area: the line under it begins its edit, or, while copying, takes the
    // copied text at the grid column clicked.
    void OnAreaClick(int x, int y);
    // Editor line i becomes the current line and is edited in the edit field.
    void BeginLineEdit(int i);
    // A click on editor line i at grid column `column` of the window while copying.
    void PasteInto(int i, int column);
    // Scrolls the window to a row and column offset (clamped).
    void ScrollTo(int rowOffset, int colOffset);
    // The current editor line (-1 none); it stays current after Enter ends its edit.
    int CurrentLine() const { return current_; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tells the screen a change of the copy state (PRINT_EDIT_COPY_...).
    void TellCopyState(int state);
    void LayOut();
    void FillLines();
    void WriteBack();
    // Ends the edit of the current line (its cell takes the edit field's text); it stays current.
    void EndLineEdit();
    // The edit field lost the focus: the lines go back into the block, and Tab moves the edit on.
    void OnEditorKillFocus();
    void PaintArea(IDrawContext& dc);
    void ShowButtons();
    void UpdateMarkers();
    int VisibleRows() const;
    int VisibleCols() const;
    int LineHeight() const;
    int ByteWidth() const;
    // The left of the text of the lines inside the area (3 or 6 pixels on for a gap of 1 or 2).
    int LineIndent() const;

    PrintContentEditRequest request_;
    PrintContentEdit edit_;
    QLabel* header_ = nullptr;
    QWidget* scopeFrame_ = nullptr;
    std::vector<QRadioButton*> scopes_;
    static constexpr int kMaxEditorLines = 50;
    std::array<CWideInputCell, kMaxEditorLines> lines_;
    DrawnCanvas* area_ = nullptr;
    CellEditField* editor_ = nullptr;
    bool editing_ = false;
    // The selection of the current line (Shift-JIS byte offsets) as the edit field lost the focus
    // or Enter ended the line's edit, kept until the field has the focus again or the lines show
    // another part of the block: 複 写 copies it when the button took the focus or the edit ended.
    struct {
        int start = 0, end = 0;
        bool kept = false;
    } keptSelection_;
    int lineHeight_ = 16, byteWidth_ = 6;
    std::vector<QPushButton*> rowMarkers_;
    std::vector<QPushButton*> columnMarkers_;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QLabel* copyLine_ = nullptr;
    QPushButton* register_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* endCopy_ = nullptr;
    int rowOffset_ = 0, colOffset_ = 0;
    // The window the editor lines were last filled from.
    struct Shown {
        int rowOffset = 0, colOffset = 0, cols = 1, count = 0;
    } shown_;
    int current_ = -1;
    bool copyMode_ = false;
    int copyState_ = PRINT_EDIT_COPY_NONE;
    std::string copyText_;
    // The last choice of the ruled-line dialog.
    int lastOrientation_ = 1, lastStyle_ = 1, lastBulk_ = 0;
    bool opened_ = false;
};
