#pragma once
// A report-style list of rows and columns with grid lines and whole-row selection (optionally odd
// rows in light green), whose cells the host edits in place one at a time: a text editor or a
// drop-down choice laid over the cell. The list reports what the user does and the host decides:
// a click on a cell (the row and column under the point, row -1 below the last row), a key, a
// click on a column's header. Nothing is applied by the list itself.
//
// The editors follow the list-view rules of the screens rather than Qt's delegates: Enter or
// Escape in an editor is reported as a key of the list and ends the edit there; when the editor
// loses the focus without one of them (another cell clicked, the window left), it reports Enter,
// so that leaving a cell commits it; an edit is reported once only. Tab stays in the editor.
// Texts are Shift-JIS.
#include <string>
#include <vector>

#include <QPointer>
#include <QTableWidget>

#include "platform/sjis_line_edit.h"

class QComboBox;
class CReportListCtrl;

// The text editor laid over a cell.
class CInPlaceEdit : public SjisLineEdit {
    Q_OBJECT
public:
    static constexpr int kControlId = 51432;
    explicit CInPlaceEdit(CReportListCtrl& list);

    // True once Enter or Escape ended the edit: the loss of focus that follows commits nothing.
    bool keyEnded = false;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CReportListCtrl& list_;
};

// The drop-down choice laid over a cell.
class CInPlaceCombo;

class CReportListCtrl : public QTableWidget {
    Q_OBJECT
public:
    // The background of odd rows when alternate colours are on: RGB(204,255,204).
    static const QColor kAlternateRowColor;

    explicit CReportListCtrl(QWidget* parent = nullptr);
    ~CReportListCtrl() override;

    struct Column {
        QString heading;
        int width;  // pixels; the column grows to its heading and its widest text
    };
    // Replaces the columns (every one centred) and removes every row.
    void SetColumns(const std::vector<Column>& columns);
    void SetAlternateRowColors(bool on);
    // Removes every row (an open editor is closed without a report).
    void DeleteAllItems();
    // Appends a row whose cells hold the texts; its index.
    int AppendItem(const std::vector<std::string>& cells);
    // Appends an empty row (a new record's row); its index.
    int AppendEmptyItem();
    void SetItemText(int row, int column, const std::string& sjis);
    std::string GetItemText(int row, int column) const;
    int GetItemCount() const { return rowCount(); }
    // Widens the columns that a heading or a text does not fit.
    void FitColumnsToTexts();

    // The selected row, -1 when none.
    int GetSelectedItem() const;
    void SelectItem(int row);
    void EnsureVisible(int row);
    // The first row shown, and scrolling so that a row is the first shown.
    int GetTopIndex() const;
    void ScrollToTopIndex(int row);

    // The row and column under a point of the list's viewport: row -1 below the last row (or outside
    // the rows), column -1 outside the columns.
    struct HitCell {
        int row = -1;
        int column = -1;
    };
    HitCell SubItemHitTest(const QPoint& viewportPoint) const;

    // The text editor over a cell with a text (the value the cell stands for, which the cell may
    // show cut), all of it selected, the focus in it; input method on for a text, off for a
    // number, which takes digits only within the digits of its range (low > high: any). At most
    // limitBytes bytes (0: no limit).
    struct EditorStart {
        std::string text;
        bool number = false;
        int limitBytes = 0;
        int low = 0;
        int high = -1;
    };
    void OpenEditor(int row, int column, const EditorStart& start);
    // The drop-down choice over a cell (its height 150 pixels more), the entry `selected` chosen.
    void OpenChoice(int row, int column, const std::vector<std::string>& entries, int selected);
    bool IsEditing() const;
    bool IsChoosing() const;
    int EditRow() const { return editRow_; }
    int EditColumn() const { return editColumn_; }
    // The editor's text; the choice's entry and its text.
    std::string EditorText() const;
    int ChoiceIndex() const;
    std::string ChoiceText() const;
    // Removes the editor and the choice without a report; the edited row stays selected.
    void CloseEditors();
    CInPlaceEdit* Editor() const { return editor_; }
    QComboBox* Choice() const;

    // What an editor reports as a key of the list.
    void ReportEditorKey(int key);

signals:
    // A click on a cell (row -1 below the rows).
    void cellClick(int row, int column);
    // A double click on a cell (row -1 below the rows).
    void cellDoubleClick(int row, int column);
    // A key of the list or of one of its editors: Qt::Key_Return, Qt::Key_Escape, Qt::Key_Delete ...
    void listKey(int key);
    // A click on a column's header.
    void columnClick(int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QRect EditorRect(int row, int column) const;
    void PlaceEditors();

    std::vector<int> minimumWidths_;
    CInPlaceEdit* editor_ = nullptr;
    QPointer<CInPlaceCombo> choice_;
    int editRow_ = -1;
    int editColumn_ = -1;
};
