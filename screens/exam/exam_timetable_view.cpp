// The exam timetable screen (試験時間割 702): exam slots as columns, classes or teachers as rows, a
// subject and a supervisor in each cell; slots made, renamed, inserted and deleted, cells chosen,
// copied, pasted and cleared under the supervisor conditions, the teachers' counts updated, and the
// exam files saved and opened through the timetable file dialog.
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QResizeEvent>
#include <QScrollBar>

#include "data/host/message_service.h"
#include "data/state.h"
#include "models/exam/exam_grid.h"
#include "models/exam/exam_print.h"
#include "models/exam/exam_table.h"
#include "models/files/timetable_files.h"
#include "models/print/report_writer.h"
#include "platform/drawn_view.h"
#include "platform/sjis_codec.h"
#include "screens/common/screen_printing.h"
#include "screens/exam/exam_dialogs.h"
#include "screens/screen_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "shell/shell.h"
#include "ui/frame_fonts.h"

namespace {

// ｸﾗｽ and 先生 of the dialog bar: class rows or teacher rows.
constexpr int kExamModeBar = 306;
// These ids name the two bar buttons and also reach the command handler, which turns them back
// into a row kind.
constexpr int kClassRowsCommand = 1005, kTeacherRowsCommand = 1035;

// A drawing surface without knowledge of exams: painting and left clicks are passed to the two
// callbacks, and nothing happens while a callback is unset.
class ExamCanvas : public DrawnView {
public:
    using DrawnView::DrawnView;
    std::function<void(IDrawContext&)> onDraw;
    // Takes x and y in canvas pixels, then true for a double click. Qt sends an ordinary press
    // before the double click, so the view gets a single click first.
    std::function<void(int, int, bool)> onClick;

protected:
    void OnDraw(IDrawContext& dc) override {
        if (onDraw) onDraw(dc);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && onClick) onClick(int(e->position().x()), int(e->position().y()), false);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && onClick) onClick(int(e->position().x()), int(e->position().y()), true);
    }
};

// Only Yes counts as consent; any other result of the box is a no.
bool Ask(const char* text) {
    return ShowMessage(text, kExamCaption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES;
}
void Inform(const char* text) { ShowMessage(text, kExamCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL); }

// Joins the grid on the canvas to the exam table in g_exam. A click is turned into a row, a slot
// and a kind of hit, kept in lastRow_, lastSlot_ and lastClick_; the commands for inserting,
// deleting, clearing, copying and pasting then work on that remembered place. view_ holds what is
// drawn: row kind, scroll position, selection and display settings. A change that affects the
// number of slots or the size of the grid must end in LayOut, while a change of content needs only
// a redraw.
class CExamTimetableView : public CScreenView {
public:
    explicit CExamTimetableView(IScreenFrame& frame) : CScreenView(frame) {
        canvas_ = new ExamCanvas(this);
        canvas_->SetBackground(RGB(255, 255, 255));
        canvas_->onDraw = [this](IDrawContext& dc) { Draw(dc); };
        canvas_->onClick = [this](int x, int y, bool twice) { twice ? OnDoubleClick(x, y) : OnClick(x, y); };
        vbar_ = new QScrollBar(Qt::Vertical, this);
        hbar_ = new QScrollBar(Qt::Horizontal, this);
        // Scrolling only moves the first row or slot and redraws; the ranges are set in LayOut.
        connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) { view_.firstRow = v; canvas_->Redraw(); });
        connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) { view_.firstSlot = v; canvas_->Redraw(); });
        // Gives the exam model the Shift-JIS to UTF-8 conversion before the view draws anything.
        SetExamNameDecoder([](std::string_view sjis) { return SjisToUtf8(sjis); });
        AddCommands();
    }

    void OnInitialUpdate() override {
        // Taken before the exam table is emptied, so that OnScreenDestroy can hand back the flag
        // as it stood when the screen opened.
        codeDictDirtyAtOpen_ = g_store.g_codeDictDirty;
        EmptyExamTimetable();
        view_ = ExamGridView{};
        // The general subject length is brought into the 2 to 20 that the display dialog accepts
        // for subjects: 0 becomes 2 and 30 becomes 20.
        view_.display.subjectWidth = std::clamp(g_settings.g_subjectNameLen, 2, 20);
        conditions_ = ExamConditionSettings{};
        copy_ = ExamCopySource{};
        lastRow_ = lastSlot_ = lastClick_ = -1;
        // The bar's two buttons are made at the first opening and serve every later one.
        if (IShell* shell = Shell()) {
            shell->AddDialogBarCommand(kExamModeBar, kClassRowsCommand, "ｸﾗｽ", true);
            shell->AddDialogBarCommand(kExamModeBar, kTeacherRowsCommand, "先生", true);
        }
        LayOut();
    }

    void AddCommands() {
        commands_.Add(CMD_SCREEN_TIMETABLE_LOAD, [this] { OnLoadExam(); });
        commands_.Add(CMD_SCREEN_TIMETABLE_SAVE, [this] { FileDialog(TFM_EXAM_SAVE); });
        commands_.Add(CMD_SCREEN_TIMETABLE_DELETE, [this] { FileDialog(TFM_EXAM_DELETE); });
        commands_.Add(CMD_EXAM_CONDITIONS, [this] {
            // The dialog works on a copy, so cancelling leaves conditions_ alone. The conditions
            // are consulted later, when a supervisor is assigned or a line is pasted.
            CExamConditionsDlg dlg(this);
            dlg.settings = conditions_;
            if (dlg.DoModal()) conditions_ = dlg.settings;
            canvas_->Redraw();
        });
        commands_.Add(CMD_EXAM_DISPLAY, [this] {
            CExamDisplayDlg dlg(this);
            dlg.settings = view_.display;
            if (dlg.DoModal()) view_.display = dlg.settings;
            // A full layout rather than a redraw, because new column widths can change how many
            // slots fit and so the scroll range.
            LayOut();
        });
        commands_.Add(CMD_PRINT, [this] {
            if (Ask("印字してもよろしいですか。")) PrintListJob(this, MakeExamPrintJob(view_));
        });
        commands_.Add(CMD_PRINT_PREVIEW, [this] { PreviewListJob(this, MakeExamPrintJob(view_)); });
        // Passed to both lambdas by value, since they outlive this function. Any id but the class
        // one gives teacher rows, which is enough as only these two ids are registered with it.
        const auto rowKindOf = [](int id) { return id == kClassRowsCommand ? EXAM_CLASS_ROWS : EXAM_TEACHER_ROWS; };
        commands_.Add({kClassRowsCommand, kTeacherRowsCommand}, [this, rowKindOf](int id) { SetRowKind(rowKindOf(id)); },
                      [this, rowKindOf](int id) { return CommandUiState{true, view_.rowKind == rowKindOf(id)}; });
        commands_.Add(CMD_NEW_RECORD, [this] { OnNewSlot(); });
        // Deleting a slot and clearing a cell need a slot to work on.
        const auto anySlot = [] { return CommandUiState{g_exam.g_examSlotCount > 0}; };
        commands_.Add(CMD_DELETE_RECORD, [this] { OnDeleteSlot(); }, anySlot);
        commands_.Add(CMD_EXAM_UPDATE, [this] {
            // Asked directly rather than through Ask because this box has no question icon. The
            // counts are added to, so a Yes changes them each time.
            if (ShowMessage("データを更新してもよろしいですか。", kExamCaption, MB_YESNO | MB_TASKMODAL) == IDYES) {
                AddSupervisionsToCounts();
                canvas_->Redraw();
            }
        });
        commands_.Add(CMD_CLEAR, [this] {
            if (lastSlot_ < 0) return;
            if (!Ask("指定されたデータをクリアしてよろしいですか。")) return;
            // Only a hit on one of the two parts of a cell is cleared; after a click on a header
            // the table stays as it is.
            if (lastClick_ == EXAM_CLICK_SUBJECT || lastClick_ == EXAM_CLICK_SECOND) ClearExamCell(view_.rowKind, lastSlot_, lastRow_);
            canvas_->Redraw();
        }, anySlot);
        commands_.Add(CMD_COPY, [this] {
            std::string name;
            // The prompt goes to the main window's message line.
            if (CopyExamLine(copy_, view_.rowKind, lastClick_, lastSlot_, lastRow_, name) && !name.empty())
                if (auto* main = qobject_cast<QMainWindow*>(window()))
                    main->statusBar()->showMessage(QString::fromUtf8("複写先を指定してください.[") +
                                                   QString::fromStdString(SjisToUtf8(name)) + "] ");
        });
        commands_.Add(CMD_PASTE, [this] {
            // Nothing is pasted until a copy has been taken, and a change of row kind discards the
            // copy. The canvas is redrawn only when the paste reports success.
            if (copy_.set && PasteExamLine(copy_, conditions_, view_.rowKind, lastClick_, lastSlot_, lastRow_)) canvas_->Redraw();
        });
    }

    const QImage& Picture() const { return canvas_->BackingImage(); }
    const ExamGridView& GridView() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        CScreenView::resizeEvent(event);
        LayOut();
    }

    // An exam timetable closed without 時間割保存 leaves the code dictionary (and its file) as it was.
    void OnScreenDestroy() override { DropExamTimetable(codeDictDirtyAtOpen_); }

private:
    // Places the canvas and the bars, refits the grid and sets the scroll ranges. A view of 800 by
    // 600 leaves a canvas of 784 by 584; the max calls keep sizes from going negative in a very
    // small window.
    void LayOut() {
        const int thick = 16;
        canvas_->setGeometry(0, 0, std::max(0, width() - thick), std::max(0, height() - thick));
        vbar_->setGeometry(width() - thick, 0, thick, std::max(0, height() - thick));
        hbar_->setGeometry(0, height() - thick, std::max(0, width() - thick), thick);
        view_.charWidth = g_frameFonts.g_charWidth;
        view_.lineHeight = g_frameFonts.g_lineHeight;
        // Comes after the font sizes and the canvas geometry, which it fits the grid to, and
        // before the ranges, which need the visible rows and slots.
        FitExamGrid(view_, canvas_->width(), canvas_->height());
        const int rows = ExamRowCount(view_.rowKind);
        // If the new range ends below the bar's value, Qt lowers the value, and the valueChanged
        // handler moves firstRow along with it.
        vbar_->setRange(0, std::max(0, rows - view_.visibleRows));
        // One position beyond the last slot, so that the header after it can be reached.
        hbar_->setRange(0, std::max(0, g_exam.g_examSlotCount - view_.visibleSlots + 1));
        canvas_->Redraw();
    }

    // Repairs the selection before drawing, because slots may have been deleted or loaded since
    // the last time.
    void Draw(IDrawContext& dc) {
        dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, RGB(255, 255, 255));
        dc.SelectFont(g_frameFonts.g_displayFont);
        // With slot 2 selected and only two slots left, the selection moves to slot 1; with none
        // left it becomes -1.
        if (view_.selectedSlot >= g_exam.g_examSlotCount) view_.selectedSlot = g_exam.g_examSlotCount - 1;
        if (g_exam.g_examSlotCount > 0) {
            if (view_.selectionKind == 0) view_.selectionKind = 1;
            if (view_.selectedSlot < 0) view_.selectedSlot = 0;
            // Lets inserting and deleting work on the selected slot before the user has clicked
            // anything, and again after a deletion has reset lastSlot_.
            if (lastSlot_ < 0) lastSlot_ = view_.selectedSlot;
        }
        DrawExamGrid(dc, view_);
    }

    // Also used after a file is opened, with the kind unchanged. Selection, copy and last click
    // are dropped because their row numbers belong to the former rows: row 3 as a class is not row
    // 3 as a teacher.
    void SetRowKind(int kind) {
        view_.rowKind = kind;
        view_.selectionKind = 0;
        view_.selectedSlot = view_.selectedRow = -1;
        view_.firstRow = view_.firstSlot = 0;
        copy_ = ExamCopySource{};
        lastRow_ = lastSlot_ = lastClick_ = -1;
        LayOut();
    }

    void OnClick(int x, int y) {
        int row = -1, slot = -1;
        const int hit = HitTestExamGrid(view_, x, y, row, slot);
        // A click outside the grid keeps the earlier place, so a command still applies to it.
        if (hit == EXAM_CLICK_NONE) return;
        lastClick_ = hit;
        lastRow_ = row;
        lastSlot_ = slot;
        // The last click is remembered for every hit, but the drawn selection moves only for a
        // slot header or a cell. A slot header leaves selectedRow alone, as the selection then
        // concerns the whole slot.
        if (hit == EXAM_CLICK_SLOT) {
            view_.selectionKind = 1;
            view_.selectedSlot = slot;
        } else if (hit == EXAM_CLICK_SUBJECT || hit == EXAM_CLICK_SECOND) {
            view_.selectionKind = hit;
            view_.selectedSlot = slot;
            view_.selectedRow = row;
        }
        canvas_->Redraw();
    }

    void OnDoubleClick(int x, int y) {
        int row = -1, slot = -1;
        const int hit = HitTestExamGrid(view_, x, y, row, slot);
        // Records and draws the selection first, so the place being edited is already marked while
        // its dialog is open.
        OnClick(x, y);
        if (hit == EXAM_CLICK_SLOT) {
            CExamSlotNameDlg dlg(this);
            // Cut to the eight bytes that the name field accepts.
            dlg.name = ExamSlotName(slot).substr(0, 8);
            if (dlg.DoModal()) (void)RenameExamSlot(slot, dlg.name);  // a slot the click hit
        } else if (hit == EXAM_CLICK_AFTER_LAST) {
            CExamSlotNameDlg dlg(this);
            if (dlg.DoModal()) AppendExamSlot(dlg.name);
            // A new slot lengthens the horizontal scroll range, so a redraw alone would not do.
            LayOut();
        } else if (hit == EXAM_CLICK_ROW && view_.rowKind == EXAM_TEACHER_ROWS) {
            // Only teacher rows carry the two counts; a double click on a class row's header just
            // selects as a single click does. The row number is also the index into the teacher
            // table.
            CSupervisionCountDlg dlg(this);
            const TeacherRec& t = g_store.g_teachers[std::size_t(row)];
            dlg.examCount = t.examCount;
            dlg.annualExamCount = t.annualExamCount;
            if (dlg.DoModal()) SetSupervisionCounts(row, dlg.examCount, dlg.annualExamCount);
        } else if (hit == EXAM_CLICK_SUBJECT) {
            // In teacher rows the subject belongs to the class that the teacher supervises, so a
            // class must be set in the cell first.
            if (view_.rowKind == EXAM_TEACHER_ROWS && ExamCellClass(view_.rowKind, slot, row) < 0) {
                Inform("クラスを設定して下さい。");
                return;
            }
            CExamPickDlg dlg(this);
            dlg.pickKind = CExamPickDlg::kSubjects;
            if (dlg.DoModal()) ChooseExamSubject(view_.rowKind, slot, row, dlg.chosen);
        } else if (hit == EXAM_CLICK_SECOND) {
            CExamPickDlg dlg(this);
            // The second part of a cell holds the other side of the pairing: a teacher in class
            // rows, a class in teacher rows. The chosen table index is passed on with the
            // conditions.
            dlg.pickKind = view_.rowKind == EXAM_CLASS_ROWS ? CExamPickDlg::kTeachers : CExamPickDlg::kClasses;
            if (dlg.DoModal()) AssignExamSupervisor(conditions_, view_.rowKind, slot, row, dlg.chosen);
        }
        canvas_->Redraw();
    }

    void OnNewSlot() {
        // Insertion needs an existing slot as its position, so this refuses -1 and anything at or
        // past the count. The first slot of an empty table is therefore made by a double click on
        // the header after the last one.
        if (lastSlot_ < 0 || lastSlot_ >= g_exam.g_examSlotCount) {
            Inform("挿入できませんでした。");
            return;
        }
        CExamSlotNameDlg dlg(this);
        if (!dlg.DoModal()) return;
        // The slot was checked above; a full table was told in a message box and nothing changed.
        (void)InsertExamSlot(lastSlot_, dlg.name);
        LayOut();
    }

    void OnDeleteSlot() {
        if (lastSlot_ < 0 || lastSlot_ >= g_exam.g_examSlotCount) {
            Inform("削除できませんでした。");
            return;
        }
        if (!Ask("指定された試験日時を削除してよろしいですか。")) return;
        (void)DeleteExamSlot(lastSlot_);  // the slot was checked above
        // The number would now mean the following slot or none at all. Draw sets it again from the
        // selection while slots remain.
        lastSlot_ = -1;
        LayOut();
    }

    void OnLoadExam() {
        // Answering No keeps the unsaved timetable and leaves before the file dialog is opened.
        if (g_exam.g_examDirty == 1 && !Ask("試験時間割が保存されていません。 このまま読み込みしますか。")) return;
        if (FileDialog(TFM_EXAM_OPEN)) SetRowKind(view_.rowKind);
    }

    // True only when the user finished the dialog with OK; without a shell it is false, and the
    // caller then changes nothing.
    bool FileDialog(int mode) {
        IShell* shell = Shell();
        return shell && shell->RunTimetableFileDialog(this, mode, false) == QDialog::Accepted;
    }

    // The canvas and the bars are Qt children of the view, which deletes them with itself.
    ExamCanvas* canvas_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    ExamGridView view_;
    ExamConditionSettings conditions_;
    ExamCopySource copy_;
    // The dictionary's changed flag at opening, passed to DropExamTimetable on closing.
    int codeDictDirtyAtOpen_ = 0;
    // The place and kind of the last hit, -1 for none; kept apart from the selection in view_,
    // which not every hit moves.
    int lastRow_ = -1, lastSlot_ = -1, lastClick_ = -1;
};

// Ties the screen's id to a function that creates a new view for the given frame.
const ScreenViewRegistration kExamTimetable{SCREEN_EXAM_TIMETABLE,
                                            [](IScreenFrame& frame) -> QWidget* { return new CExamTimetableView(frame); }};

}  // namespace
