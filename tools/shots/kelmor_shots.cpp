// Renders controls offscreen into PNG files, to look at them without a display:
//   kelmor-shots OUTDIR [names...]      (kelmor-shots --help lists the names)
// With no names every control is rendered. Each file is OUTDIR/<name>.png. Every shot starts from
// the state of a fresh program, so a picture is the same whether it was taken alone or with all
// the others.
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QScrollBar>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QMouseEvent>
#include <QStatusBar>
#include <QPainter>
#include <QMenuBar>
#include <QMenu>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QLockFile>
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <set>
#include <QMessageBox>
#include <QTimer>
#include <QPalette>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "app/navigation_panel.h"
#include "app/splash.h"
#include "app/startup_dialog.h"
#include "app/timetable_app.h"
#include "data/files/read_files.h"
#include "app/timetable_file_dialog.h"
#include "data/files/file_util.h"
#include "data/files/replace_file.h"
#include "data/files/folder_lock.h"
#include "data/files/replace_file.h"
#include "data/files/settings_file.h"
#include "data/files/timetable_file.h"
#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/linking.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "models/creation/allocation.h"
#include "models/creation/partial_fix.h"
#include "models/files/timetable_files.h"
#include "data/timetable/grids.h"
#include "engine/lessons_left_out.h"
#include "engine/work_of_old_shape.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "engine/timetable_load.h"
#include "data/week_shape.h"
#include "models/basic/cell_text.h"
#include "models/pieces/add_lesson.h"
#include "models/pieces/piece_links.h"
#include "platform/application_font.h"
#include "platform/dialog_items.h"
#include "platform/help_window.h"
#include "platform/qt_message_service.h"
#include "platform/modal_dialog.h"
#include "platform/qt_draw_context.h"
#include "platform/qt_translations.h"
#include "platform/qt_printer.h"
#include "platform/program_start.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "platform/table_scroll_bar.h"
#include "screens/basic/cell_form.h"
#include "screens/basic/env_settings_dialog.h"
#include "screens/basic/name_dialogs.h"
#include "screens/basic/name_file_commands.h"
#include "screens/basic/school_info_dialog.h"
#include "screens/common/sort_key_dialog.h"
#include "screens/common/list_commands.h"
#include "screens/common/editable_list.h"
#include "screens/common/subject_dialogs.h"
#include "screens/creation/allocation_dialog.h"
#include "screens/creation/allocation_view.h"
#include "screens/creation/creation_dialogs.h"
#include "screens/creation/creation_view.h"
#include "screens/creation/inter_subject_view.h"
#include "screens/creation/manual_creation_view.h"
#include "screens/creation/manual_exchange_view.h"
#include "screens/creation/piece_order_view.h"
#include "screens/creation/violation_list_dialog.h"
#include "screens/pieces/add_lesson_dialog.h"
#include "screens/pieces/entity_load_view.h"
#include "screens/pieces/piece_check_view.h"
#include "screens/pieces/piece_detail_view.h"
#include "screens/pieces/piece_links_view.h"
#include "screens/pieces/special_subject_views.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tools/shots/display_shots.h"
#include "models/basic/course_detail.h"
#include "models/basic/elective_group_detail.h"
#include "models/basic/event_calendar.h"
#include "models/basic/events.h"
#include "models/basic/senior_high_views.h"
#include "models/basic/student_subjects.h"
#include "data/master/elective_groups.h"
#include "data/master/students.h"
#include "models/print/layout_file.h"
#include "screens/basic/event_dialogs.h"
#include "screens/basic/events_view.h"
#include "screens/basic/senior_high_screens.h"
#include "screens/common/export_commands.h"
#include "screens/common/screen_printing.h"
#include "models/plan/actual_hours.h"
#include "screens/plan/curriculum_view.h"
#include "screens/plan/hour_count_view.h"
#include "screens/plan/lesson_records_view.h"
#include "screens/plan/teacher_classes.h"
#include "screens/plan/teaching_unit_view.h"
#include "screens/plan/term_settings_dialog.h"
#include "screens/periods/import_export_dialog.h"
#include "screens/periods/new_data_dialogs.h"
#include "screens/periods/period_dialogs.h"
#include "screens/periods/period_split_dialog.h"
#include "screens/wizard/wizard_dialog.h"
#include "models/periods/new_data_set.h"
#include "models/periods/period_edits.h"
#include "models/plan/term_dates.h"
#include "shell/standard_data.h"
#include "models/plan/teaching_units.h"
#include "models/pieces/add_lesson.h"
#include "models/pieces/piece_links.h"
#include "ui/band_list.h"
#include "ui/cell_grid.h"
#include "ui/drawn_controls.h"
#include "ui/frame_fonts.h"
#include "ui/input_cell_form.h"
#include "ui/input_cells.h"
#include "ui/layout.h"
#include "ui/master_list_painters.h"
#include "ui/matrix_table.h"
#include "ui/month_calendar.h"
#include "ui/numeric_keypad.h"
#include "ui/progress_dialogs.h"
#include "ui/screen_room.h"
#include "ui/selection_dialog.h"
#include "ui/slot_attribute_dialog.h"
#include "models/exam/exam_table.h"
#include "screens/exam/exam_dialogs.h"
#include "screens/exam/free_teacher_dialog.h"

namespace fs = std::filesystem;

namespace {
std::string S(const char* utf8) { return Utf8ToSjis(utf8); }

// The standard fonts as the frame makes them on this screen, and the layout unit from them.
void SetUpFonts() {
    CreatePointFont(nullptr, &g_frameFonts.g_displayFont, S("ＭＳ ゴシック"), 12);
    CreatePointFont(nullptr, &g_frameFonts.g_smallFont, S("ＭＳ ゴシック"), 9);
    QImage probe(1, 1, QImage::Format_RGB32);
    QtDrawContext dc(&probe);
    MeasureDisplayFont(dc);
    g_frameFonts.g_rowHeight = g_frameFonts.g_lineHeight + 2;
}

// The scratch folders of the shots: kelmor-shots in the temporary folder, or in the folder that
// --scratch names. Their names are the same in every run given the same folder, because some
// pictures show the data folder; the lock of main() keeps two runs from sharing them at once, and
// runs given folders of their own do not wait for each other.
fs::path& ScratchParent() {
    static fs::path parent;
    return parent;
}

fs::path ScratchRoot() {
    std::error_code ec;
    return (ScratchParent().empty() ? fs::temp_directory_path(ec) : ScratchParent()) / "kelmor-shots";
}

// Puts the program back to its state at start, as the window program sets it up: nothing loaded,
// no file faults, the standard fonts and the platform's button face.
void FreshState() {
    ResetAllState();
    TestFileFaults().Reset();
    SetUpFonts();
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    g_drawing.g_btnFaceColor = RGB(buttonFace.red(), buttonFace.green(), buttonFace.blue());
}

// Lets the windows of a shot that were deleted later go before the next shot.
void Settle() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

bool Save(const QImage& image, const fs::path& file) {
    if (!image.save(QString::fromStdString(file.string()), "PNG")) {
        std::fprintf(stderr, "kelmor-shots: cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
}

QImage Grab(QWidget& widget) {
    widget.show();
    QApplication::processEvents();
    return widget.grab().toImage();
}

QImage FileProgressShot() {
    CFileProgressDlg dialog;
    dialog.steps = 20;
    dialog.mode = FILE_PROGRESS_DATA_READ;
    dialog.Create();
    dialog.show();
    dialog.OnProgressStep(13);
    return Grab(dialog);
}

QImage ProgressShot() {
    QWidget owner;
    owner.resize(200, 100);
    CProgressDlg box;
    box.Create(&owner);
    box.SetStatusText("期間内のデータを更新しています。\nしばらくお待ちください");
    box.SetRange(0, 8);
    box.SetPos(3);
    QImage image = Grab(box);
    box.Close();
    return image;
}

QImage InputCellsShot() {
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    InputCellForm form;
    form.resize(52 * c, 3 * l);
    CLabelBox nameLabel, hoursLabel;
    nameLabel.SetRect(c, l / 2, 7 * c - 1, l / 2 + l + 5);
    nameLabel.SetText(S("氏名"));
    hoursLabel.SetRect(30 * c, l / 2, 37 * c - 1, l / 2 + l + 5);
    hoursLabel.SetText(S("授業数"));
    CInputCell& name = form.AddCell(std::make_unique<CInputCell>());
    name.SetRect(8 * c, l / 2, 28 * c + 1, l / 2 + l + 5);
    name.SetAttr(CInputCell::kFieldWidth, 20);
    name.SetText(S("山田　太郎"));
    CInputCell& hours = form.AddCell(std::make_unique<CInputCell>());
    hours.SetRect(38 * c, l / 2, 42 * c + 1, l / 2 + l + 5);
    hours.SetAttr(CInputCell::kNumeric, 1);
    hours.SetAttr(CInputCell::kFieldWidth, 3);
    hours.SetAttr(CInputCell::kValue, 24);
    CInputCell& start = form.AddCell(std::make_unique<CInputCell>());
    start.SetRect(44 * c, l / 2, 50 * c + 1, l / 2 + l + 5);
    start.SetAttr(CInputCell::kFieldWidth, 5);
    start.SetText(S("4月"));
    form.Redraw();
    form.show();
    form.BeginCellEdit(2);
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(form);
        nameLabel.Draw(*dc);
        hoursLabel.Draw(*dc);
    }
    return Grab(form);
}

QImage CellGridShot() {
    CSelectCellGrid grid;
    const int l = g_frameFonts.g_lineHeight;
    const int columns = 7, rows = 6;
    grid.SetSize(columns, rows);
    grid.SetRowHeight(0, l * 22 / 10);
    for (int i = 1; i < rows; ++i) grid.SetRowHeight(i, l * 12 / 10);
    const int widths[columns] = {80, 64, 64, 64, 64, 64, 64};
    for (int j = 0; j < columns; ++j) grid.SetColumnWidth(j, widths[j]);
    const char* headers[columns] = {"期間", "第1期\n4月", "第2期\n5月", "第3期\n6月", "第4期\n7月", "第5期\n9月", "第6期\n10月"};
    for (int j = 0; j < columns; ++j) {
        grid.SetCellText(j, 0, S(headers[j]));
        grid.SetCellFormat(j, 0, DT_CENTER | DT_VCENTER);
    }
    const char* subjects[rows] = {"", "国語", "数学", "英語", "理科", "社会"};
    for (int i = 1; i < rows; ++i) {
        grid.SetCellText(0, i, S(subjects[i]));
        for (int j = 1; j < columns; ++j) grid.SetCellText(j, i, std::to_string(i + j));
    }
    GridPenRec black(PS_SOLID, 1, RGB(0, 0, 0));
    grid.SetLinePen(1, 3, black);
    grid.SetHighlightColor(2, RGB(0, 0, 0));
    grid.SetHighlightColor(3, RGB(0, 255, 255));
    grid.SetHighlightColor(4, RGB(255, 255, 255));
    grid.SetHighlightColor(5, RGB(0, 0, 255));
    grid.SetHighlightMode(2);
    grid.SetMarkSelected(1);
    int w = 0;
    for (int x : widths) w += x;
    grid.resize(w, l * 22 / 10 + (rows - 1) * (l * 12 / 10));
    grid.Select(2, 1);
    return Grab(grid);
}

QImage DrawnControlsShot() {
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    DrawnView view;
    view.SetBackground(g_drawing.g_btnFaceColor);
    view.resize(40 * c, 8 * l);
    view.show();
    QApplication::processEvents();
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(view);
        dc->FillSolidRect({0, 0, 40 * c, 8 * l}, g_drawing.g_btnFaceColor);
        CFrameBox frame;
        frame.SetRect(c / 2, l / 2, 40 * c - c / 2 - 1, 8 * l - l / 2);
        frame.SetText(S("学期の区分"));
        frame.Draw(*dc);
        CLabelBox header;
        header.SetRect(2 * c, 2 * l, 12 * c, 2 * l + 2 * l + 3);
        header.SetAttr(CLabelBox::kBorderLines, 2);
        header.SetText(S("第1&学期"));
        header.Draw(*dc);
        CLabelBox sunken;
        sunken.SetRect(14 * c, 2 * l, 24 * c, 3 * l + 3);
        sunken.SetAttr(CLabelBox::kStyle3d, 1);
        sunken.SetColor(CLabelBox::kBackColor, RGB(255, 255, 255));
        sunken.SetText(S("時数 12"));
        sunken.Draw(*dc);
        CRadioBox on, off;
        on.SetRect(2 * c, 5 * l, 18 * c, 6 * l);
        on.SetAttr(CRadioBox::kSelected, 1);
        on.SetText(S("週ごと"));
        on.Draw(*dc);
        off.SetRect(20 * c, 5 * l, 36 * c, 6 * l);
        off.SetText(S("隔週"));
        off.Draw(*dc);
    }
    return view.grab().toImage();
}

// A demo data folder of samples/: in the samples folder named when the program was built, else
// looked for above the program and the working folder (a program moved elsewhere).
fs::path FindSample(const std::string& name) {
    std::error_code ec;
    const fs::path configured = fs::path(KELMOR_SAMPLES_DIR) / name;
    if (fs::is_directory(configured, ec)) return configured;
    for (fs::path start : {fs::path(QApplication::applicationDirPath().toStdString()), fs::current_path()}) {
        for (fs::path dir = start; !dir.empty(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "samples" / name, ec)) return dir / "samples" / name;
            if (dir == dir.parent_path()) break;
        }
    }
    return {};
}

// A copy of a demo folder loaded and linked as the program's start-up does, writing nothing.
bool LoadSample(const std::string& name) {
    const fs::path source = FindSample(name);
    if (source.empty()) {
        std::fprintf(stderr, "kelmor-shots: no samples/%s found\n", name.c_str());
        return false;
    }
    std::error_code ec;
    const fs::path copy = ScratchRoot() / "load" / name;
    fs::remove_all(copy, ec);
    fs::create_directories(copy.parent_path(), ec);
    fs::copy(source, copy, fs::copy_options::recursive, ec);
    g_settings.g_updateSetting = kUpdateOff;
    const int result = LoadDataFolder(copy, ReadIniEdition(EDITION_SENIOR_HIGH, copy), [](const DataFileReport&) {});
    fs::remove_all(copy.parent_path(), ec);
    if (result != 0) return false;
    RefreshSlotTables();
    return true;
}

// The master list of the teachers of the junior-high demo, as the teacher-list screen shows it.
QImage ListTableShot() {
    if (!LoadSample("demo-jhs")) return {};
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    DrawnView view;
    view.SetBackground(g_drawing.g_btnFaceColor);
    TableScrollBar bar(Qt::Vertical, &view);
    CMasterListTable table;
    table.SetProp(1, l / 2);
    table.SetProp(2, c);
    table.SetKind(MASTER_LIST_TEACHERS);
    view.resize(100 * c, 16 * l);
    view.show();
    QApplication::processEvents();
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(view);
        table.Setup(*dc, {c, l / 2, view.width() - c, view.height() - l / 2}, &bar);
        table.SetSelectedRow(2);
    }
    // The view shrinks to the table and its scroll bar.
    view.resize(table.left + table.tableWidth + bar.width() + c, table.top + table.tableHeight + l / 2);
    QApplication::processEvents();
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(view);
        dc->FillSolidRect({0, 0, view.width(), view.height()}, g_drawing.g_btnFaceColor);
        table.DrawFrame(*dc);
        table.DrawRows(*dc);
    }
    return view.grab().toImage();
}

// The slot attributes of class 1年2組 of the junior-high demo: its own ×, Ｈ．Ｒ. and the school's
// and the grade's slots over it.
QImage SlotAttributeDialogShot() {
    if (!LoadSample("demo-jhs")) return {};
    SetSchoolSlotState(3, 6, -52);
    SetSchoolSlotState(5, 5, -72);
    SetGradeSlotState(1, 1, 6, -21);
    SetGradeSlotState(1, 2, 6, -31);
    SetFamilySlotState(GRID_CLASS, 2, 4, 1, CELL_FORBIDDEN);
    SetFamilySlotState(GRID_CLASS, 2, 4, 2, SLOT_HR);
    CSlotAttributeDlg dialog;
    dialog.mode = SLOT_MODE_CLASS;
    dialog.entityIndex = 2;
    dialog.InitDialog();
    return Grab(dialog);
}

// The class list of the junior-high demo with the second grade ticked from the group list.
QImage SelectionDialogShot() {
    if (!LoadSample("demo-jhs")) return {};
    CSelectionListDlg dialog;
    dialog.listType = PICK_LIST_CLASSES;
    dialog.workArea = 5;
    dialog.checkMode = 1;
    ClearSelectionArray(5);
    dialog.InitDialog();
    dialog.OnLButtonDblClk(138 + 10, 12 + 26 + 13 + 4);
    dialog.OnLButtonDown(18 + 10, 12 + 26 + 4);
    return Grab(dialog);
}

// A matrix of counts for pairs of subjects with one fixed column, scrolled two columns right.
QImage MatrixTableShot() {
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    const char* subjects[] = {"国語", "社会", "数学", "理科", "音楽", "美術", "保健体育", "技術家庭", "英語", "道徳"};
    const int n = 10;
    DrawnView view;
    view.SetBackground(g_drawing.g_btnFaceColor);
    view.resize(60 * c, 12 * l);
    TableScrollBar vbar(Qt::Vertical, &view);
    TableScrollBar hbar(Qt::Horizontal, &view);
    CMatrixTable table;
    table.SetProp(3, 1);
    table.SetHeader(S("科目@"));
    table.SetProp(5, n);
    table.SetProp(24, n);
    table.SetProp(1, l / 2);
    table.SetProp(2, c);
    table.SetProp(27, 8);
    table.SetProp(28, 8);
    table.SetProp(11, 0);
    view.show();
    QApplication::processEvents();
    std::unique_ptr<IDrawContext> dc = GetDisplayDC(view);
    dc->FillSolidRect({0, 0, view.width(), view.height()}, g_drawing.g_btnFaceColor);
    table.Layout(*dc, {c, l / 2, view.width() - c, view.height() - l / 2}, &vbar, &hbar);
    table.OnHScroll(SB_LINERIGHT, 0, &hbar, &hbar);
    table.OnHScroll(SB_LINERIGHT, 0, &hbar, &hbar);
    table.SetProp(9, 3);
    table.SetProp(8, 4);
    table.DrawFixedHeaders(*dc);
    for (int j = 0; j < n; ++j) table.DrawColumnHeader(*dc, j, S(subjects[j]));
    for (int i = 0; i < n; ++i) {
        table.DrawRowHeader(*dc, i, S(subjects[i]));
        for (int j = 0; j < n; ++j) {
            char count[16];
            std::snprintf(count, sizeof count, "%6d  ", j < i ? (i * 7 + j * 3) % 11 : 0);
            table.DrawCell(*dc, j, i, j < i ? count : "        ");
        }
    }
    dc.reset();
    return view.grab().toImage();
}

QImage NumericKeypadShot() {
    CNumberInputDlg keypad;
    keypad.lowerLimit = -99;
    keypad.upperLimit = 99;
    keypad.signAllowed = 1;
    keypad.pointX = 40;
    keypad.pointY = 40;
    keypad.OnInitDialog();
    keypad.EnterKey(NIK_NEGATIVE);
    keypad.EnterKey(4);
    keypad.EnterKey(2);
    return Grab(keypad);
}

QImage MonthCalendarShot() {
    // A school year that ends in a leap year, on 29 February.
    g_settings.g_schoolYear = 2023;
    SetSchoolYearCalendar(2023);
    CCalendarPopupDlg popup(40, 40, 2, 29);
    popup.OnInitDialog();
    QImage image = Grab(popup);
    popup.reject();
    return image;
}

QImage BandListShot() {
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    DrawnView view;
    view.SetBackground(g_drawing.g_btnFaceColor);
    view.resize(64 * c, 26 * l);
    TableScrollBar bar(Qt::Vertical, &view);
    view.show();
    QApplication::processEvents();
    const char* units[] = {"数と式", "方程式", "関数", "図形の性質", "データの活用", "確率", "標本調査"};
    const int hours[] = {18, 14, 16, 20, 8, 10, 6};
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(view);
        dc->FillSolidRect({0, 0, 64 * c, 26 * l}, g_drawing.g_btnFaceColor);
        CFontLabelBox caption;
        caption.SetRect(c, 4, 40 * c, 4 + 2 * l);
        caption.SetAttr(CFontLabelBox::kTransparent, 0);
        caption.SetAttr(CFontLabelBox::kLeftAlign, 1);
        caption.SetText(S("単元別の実施時数"));
        caption.DrawCaption(*dc);

        CBandListTable grid;
        grid.SetProp(11, 1);
        grid.SetProp(1, 3 * l);
        grid.SetProp(2, c);
        grid.SetProp(3, 3);
        grid.SetProp(4, 4, 0);
        grid.SetProp(4, 14, 1);
        grid.SetProp(4, 6, 2);
        grid.SetProp(22, 1);
        grid.SetProp(5, 7);
        grid.SetProp(24, 4);
        grid.SetHeader(S("番号@単元名@時数@"));
        grid.rowMarks[3] = 1;
        grid.SetProp(9, 1);
        grid.Layout(*dc, {c, 3 * l, 40 * c, 3 * l + 14 * l}, &bar);
        grid.DrawFrame(*dc);
        for (int row = 0; row < 7; ++row) {
            grid.DrawCell(*dc, 0, row, std::to_string(row + 1));
            grid.DrawCell(*dc, 1, row, S(units[row]));
            grid.DrawCell(*dc, 2, row, std::to_string(hours[row]));
        }
        grid.ClearEmptyRows(*dc);

        CBandListTable bands;
        bands.SetProp(1, 15 * l);
        bands.SetProp(2, 2 * c);
        bands.SetProp(3, 2);
        bands.SetProp(4, 14, 0);
        bands.SetProp(4, 6, 1);
        bands.SetProp(10, 1);
        bands.SetProp(5, 3);
        bands.SetProp(24, 6);
        bands.SetHeader(S("学期@時数@"));
        bands.Layout(*dc, {2 * c, 15 * l, 40 * c, 15 * l + 11 * l}, nullptr);
        bands.DrawFrame(*dc);
        const char* terms[] = {"１学期", "２学期", "３学期"};
        dc->SetTextColor(RGB(0, 0, 128));
        for (int row = 0; row < 3; ++row) {
            bands.DrawCell(*dc, 0, row, S(terms[row]));
            bands.DrawCell(*dc, 1, row, std::to_string(30 + 5 * row));
        }
    }
    return view.grab().toImage();
}

// ---- The start: navigation panel, data-setting dialog, timetable file dialog, splash ----

// 8 April 2024, 8:30 local time: the date of the saved timetables of the scratch folders, so that
// the file lists show the same date and time in every run.
fs::file_time_type ShotFileTime() {
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 3;
    when.tm_mday = 8;
    when.tm_hour = 8;
    when.tm_min = 30;
    when.tm_isdst = -1;
    return std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(std::mktime(&when)));
}

// A scratch copy of a demo folder with saved timetables, removed when it goes.
class ShotFolder {
public:
    explicit ShotFolder(const std::string& sample) {
        std::error_code ec;
        root_ = ScratchRoot() / "start";
        fs::remove_all(root_, ec);
        const fs::path source = FindSample(sample);
        folder_ = root_ / sample;
        fs::create_directories(folder_, ec);
        if (!source.empty()) fs::copy(source, folder_, fs::copy_options::recursive, ec);
        for (const char* name : {"WEEK1.KLM", "SECOND.KLM", "TRIAL.KLM"}) {
            if (std::FILE* f = std::fopen((folder_ / name).c_str(), "wb")) {
                std::fputs("* KELMOR/2-DATA-FILE-TYPE=G\r\n    ,P000000001,  1,  1,  0,  C000000001\r\n", f);
                std::fclose(f);
            }
            fs::last_write_time(folder_ / name, ShotFileTime(), ec);
        }
    }
    ~ShotFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& Folder() const { return folder_; }

private:
    fs::path root_, folder_;
};

// The whole year and three periods, the second current.
void ShotPeriods() {
    g_settings.g_schoolYear = 2024;
    g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", 0, 0, 5), MakePeriodNode(1, "0401", "0731", 0, 0, 5),
                              MakePeriodNode(2, "0901", "1231", 0, 0, 5), MakePeriodNode(3, "0108", "0331", 0, 0, 5)};
    g_periods.g_curPeriod = 2;
}

// The picture's panel is only painted: nothing it could ask of a host is asked.
class ShotNavigationHost : public INavigationHost {
public:
    bool AnyScreenOpen() override { return false; }
    bool EditPeriod(int) override { return false; }
    void PostCommand(int) override {}
    bool CloseScreens(const std::vector<int>&) override { return true; }
    bool WizardOpen() override { return false; }
    void ShowImportExportDialog() override {}
};

QImage NavigationPanelShot() {
    ShotPeriods();
    g_settings.g_fileGroupMode = 1;
    ShotNavigationHost host;
    CNavigationPanelDlg panel(nullptr, host);
    panel.resize(240, 560);
    for (const char* group : {"基礎", "表示"}) {
        const QList<QTreeWidgetItem*> found = panel.TimetableTree()->findItems(QString::fromUtf8(group), Qt::MatchExactly);
        if (!found.isEmpty()) found.first()->setExpanded(true);
    }
    if (QTreeWidgetItem* item = panel.FindItem(panel.TimetableTree(), QStringLiteral("ｸﾗｽ別時間割")))
        panel.TimetableTree()->setCurrentItem(item);
    panel.show();
    QApplication::processEvents();
    panel.PeriodBar()->RedrawBar();
    return Grab(panel);
}

QImage StartupDialogShot() {
    ShotFolder scratch("demo-shs");
    g_settings.g_dataFolder = scratch.Folder();
    CDataSettingDlg dialog;
    dialog.List()->selectRow(1);
    return Grab(dialog);
}

// Takes the picture of the modal dialog that a command opens, in the user's place, and closes it
// as Escape closes it: the command runs on without waiting for anyone. Another dialog is closed
// unseen.
class DialogPicture : public IDialogResponder {
public:
    explicit DialogPicture(int dialogId) : id_(dialogId) { before_ = SetDialogResponder(this); }
    ~DialogPicture() override { SetDialogResponder(before_); }
    void Respond(int dialogId, QDialog& dialog) override {
        if (dialogId == id_ && image_.isNull())
            image_ = Grab(dialog);
        else
            std::fprintf(stderr, "kelmor-shots: dialog %d closed unseen\n", dialogId);
    }
    const QImage& Image() const { return image_; }

private:
    int id_;
    IDialogResponder* before_ = nullptr;
    QImage image_;
};

// The title dialog as タイトル変更 of the data-setting dialog opens it, on the title of the demo.
QImage TitleDialogShot() {
    ShotFolder scratch("demo-shs");
    g_settings.g_dataFolder = scratch.Folder();
    CDataSettingDlg owner;
    DialogPicture picture(CTitleChangeDlg::kDialogId);
    owner.OnTitleChange();
    return picture.Image();
}

QImage TimetableFileDialogShot() {
    ShotFolder scratch("demo-jhs");
    g_settings.g_dataFolder = g_settings.g_fileFolder = g_settings.g_timetableFolder = scratch.Folder();
    g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", 0, 0, 5)};
    g_periods.g_curPeriod = 0;
    std::memcpy(g_periods.g_periodList[0].timetableFile, "SECOND", 6);
    g_settings.g_updateSetting = kUpdateOff;
    CTimetableFileDlg dialog;
    dialog.mode = TFM_OPEN;
    dialog.InitDialog();
    QImage image = Grab(dialog);
    dialog.hide();
    return image;
}

// 時間割削除 on a folder where 期末〜案.KLM with its backup and second week (copied in by hand) stand
// beside the program's 期末～案.KLM, and trial.KLM, trial.BAK and Trial.KLM beside TRIAL.KLM: the six
// lines of words under the list name every file left as it stands, none of them cut off.
QImage TimetableFileTwinsShot() {
    ShotFolder scratch("demo-jhs");
    g_settings.g_dataFolder = g_settings.g_fileFolder = g_settings.g_timetableFolder = scratch.Folder();
    g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", 0, 0, 5)};
    g_periods.g_curPeriod = 0;
    g_settings.g_updateSetting = kUpdateOff;
    std::error_code ec;
    for (const char* twin :
         {"期末～案.KLM", "期末〜案.KLM", "期末〜案.BAK", "期末〜案.KL2", "trial.KLM", "trial.BAK", "Trial.KLM"}) {
        fs::copy_file(scratch.Folder() / "TRIAL.KLM", scratch.Folder() / twin, ec);
        fs::last_write_time(scratch.Folder() / twin, ShotFileTime(), ec);
    }
    CTimetableFileDlg dialog;
    dialog.mode = TFM_DELETE;
    dialog.InitDialog();
    QImage image = Grab(dialog);
    dialog.hide();
    return image;
}

// The dialog of mode on a folder where the files of set (a layout set's, an exam timetable's),
// copied in by hand under 期末〜案, stand beside the program's 期末～案 of the main file own: every
// file of the twin is named under the list, its kinds and backups too.
QImage SetTwinsShot(int mode, const char* own, std::initializer_list<const char*> set) {
    ShotFolder scratch("demo-jhs");
    g_settings.g_dataFolder = g_settings.g_fileFolder = g_settings.g_timetableFolder = scratch.Folder();
    g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", 0, 0, 5)};
    g_periods.g_curPeriod = 0;
    g_settings.g_updateSetting = kUpdateOff;
    std::error_code ec;
    // A layout set's main file names the timetable it is based on on its second line.
    const auto write = [&](const std::string& name) {
        if (std::FILE* f = std::fopen((scratch.Folder() / name).c_str(), "wb")) {
            std::fputs("* KELMOR/2-DATA-FILE-TYPE=G\r\nTRIAL\r\n", f);
            std::fclose(f);
        }
        fs::last_write_time(scratch.Folder() / name, ShotFileTime(), ec);
    };
    write(own);
    for (const char* ending : set) write(std::string("期末〜案") + ending);
    CTimetableFileDlg dialog;
    dialog.mode = mode;
    dialog.InitDialog();
    QImage image = Grab(dialog);
    dialog.hide();
    return image;
}

// 時間割読込 where the period list names trial and TRIAL.KLM stands beside trial.KLM: the row of the
// period's own spelling, marked, and the other named under the list.
QImage TimetableFilePeriodSpellingShot() {
    ShotFolder scratch("demo-jhs");
    g_settings.g_dataFolder = g_settings.g_fileFolder = g_settings.g_timetableFolder = scratch.Folder();
    g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", 0, 0, 5)};
    g_periods.g_curPeriod = 0;
    std::memcpy(g_periods.g_periodList[0].timetableFile, "trial", 5);
    g_settings.g_updateSetting = kUpdateOff;
    std::error_code ec;
    fs::copy_file(scratch.Folder() / "TRIAL.KLM", scratch.Folder() / "trial.KLM", ec);
    fs::last_write_time(scratch.Folder() / "trial.KLM", ShotFileTime(), ec);
    CTimetableFileDlg dialog;
    dialog.mode = TFM_OPEN;
    dialog.InitDialog();
    QImage image = Grab(dialog);
    dialog.hide();
    return image;
}

// バージョン情報 of the senior-high level.
QImage AboutShot() {
    CAboutDlg about;
    QImage image = Grab(about);
    about.hide();
    return image;
}

QImage SplashShot() {
    g_settings.g_companyName = S("県立翠環高等学校");
    QWidget owner;
    CSplashWnd::ShowSplash(&owner);
    if (!g_splashWnd) return {};
    QImage image = g_splashWnd->grab().toImage();
    CSplashWnd::HideSplash();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return image;
}

// The program started on a copy of a demo data folder as the user starts it (the data-setting
// dialog answered with 実行), for the pictures of the main window and of the screens; the copy and
// the program go with the object.
class StartedProgram {
public:
    // prepare changes the copy before the program starts on it. Without accept, the data-setting
    // dialog is left to the dialogs' responder (a timetable picked in it, say).
    explicit StartedProgram(const std::string& sample, const std::function<void(const fs::path&)>& prepare = {},
                            bool accept = true) {
        const fs::path source = FindSample(sample);
        if (source.empty()) {
            std::fprintf(stderr, "kelmor-shots: no samples/%s found\n", sample.c_str());
            return;
        }
        kept_ = fs::current_path();
        folder_ = ScratchRoot() / "main";
        std::error_code ec;
        fs::remove_all(folder_, ec);
        fs::create_directories(folder_.parent_path(), ec);
        fs::copy(source, folder_, fs::copy_options::recursive, ec);
        if (prepare) prepare(folder_);
        StartupOptions options;
        options.folder = folder_;
        options.splash = false;
        options.acceptStartupDialog = accept;
        options.lockFile = folder_ / "instance.lock";
        app_ = std::make_unique<CTimetableApp>(options);
        if (app_->InitInstance() == 0 || !app_->MainFrame()) app_.reset();
    }
    ~StartedProgram() {
        if (app_) app_->ExitInstance();
        app_.reset();
        Settle();
        std::error_code ec;
        if (!kept_.empty()) fs::current_path(kept_, ec);
        fs::remove_all(folder_, ec);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // The main frame, or null when the program did not start.
    CMainFrame* Frame() const { return app_ ? app_->MainFrame() : nullptr; }

private:
    fs::path kept_, folder_;
    std::unique_ptr<CTimetableApp> app_;
};

// The main window started on a copy of the junior-high demo data, with the navigation panel and
// the period bar, as the program shows it after its start.
QImage MainWindowShot() {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    frame->showNormal();
    frame->resize(1024, 720);
    QApplication::processEvents();
    return frame->grab().toImage();
}

// The main window on the junior-high demo with one of its menus open (the menu bar's menu at
// `menu`) and the item of a command under the pointer; prepare runs on the shown window first.
QImage MainWindowMenuShot(int menu, int command, const std::function<void(CMainFrame&)>& prepare = {}) {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame || menu >= frame->menuBar()->actions().size()) return {};
    frame->showNormal();
    frame->resize(1024, 720);
    if (prepare) prepare(*frame);
    QApplication::processEvents();
    QAction* top = frame->menuBar()->actions().at(menu);
    QMenu* popup = top->menu();
    popup->popup(frame->mapToGlobal(frame->menuBar()->actionGeometry(top).bottomLeft()));
    QApplication::processEvents();
    for (QAction* action : popup->actions())
        if (action->data().toInt() == command) popup->setActiveAction(action);
    QApplication::processEvents();
    QImage image = frame->grab().toImage();
    QPainter painter(&image);
    painter.drawImage(frame->mapFromGlobal(popup->pos()), popup->grab().toImage());
    painter.end();
    popup->hide();
    return image;
}

// The main window with 時数計算 active: its ファイル menu open with the screen's own entries at its
// head, the pointer on 印刷 and the status bar giving the prompt of the toolbar's 時数計算.
QImage MainWindowScreenMenuShot() {
    return MainWindowMenuShot(0, CMD_PRINT, [](CMainFrame& frame) {
        frame.DispatchCommand(CMD_HOUR_COUNT);
        if (QAction* calculate = frame.ToolBarButton(235, 474)) frame.statusBar()->showMessage(calculate->statusTip());
    });
}

// Answers the dialogs of a command as a user does: a dialog of the script has its button pressed
// (a run dialog's 実行 runs the run inside it), the one to picture is grabbed once it is filled and
// then closed as Escape closes it.
class ShotDialogs : public IDialogResponder {
public:
    ShotDialogs() { before_ = SetDialogResponder(this); }
    ~ShotDialogs() override { SetDialogResponder(before_); }
    void Press(int dialogId, int buttonId) { presses_[dialogId] = buttonId; }
    // A dialog of the id has the action done in it and is then closed.
    void Act(int dialogId, std::function<void(QDialog&)> action) { actions_[dialogId] = std::move(action); }
    void Picture(int dialogId, std::function<void(QDialog&)> prepare = {}) {
        pictureId_ = dialogId;
        prepare_ = std::move(prepare);
    }
    void Respond(int dialogId, QDialog& dialog) override {
        if (dialogId == pictureId_ && image_.isNull()) {
            if (prepare_) prepare_(dialog);
            image_ = Grab(dialog);
        } else if (auto it = presses_.find(dialogId); it != presses_.end()) {
            ClickDlgButton(&dialog, it->second);
        } else if (auto act = actions_.find(dialogId); act != actions_.end()) {
            act->second(dialog);
        } else {
            std::fprintf(stderr, "kelmor-shots: dialog %d closed unseen\n", dialogId);
        }
    }
    const QImage& Image() const { return image_; }

private:
    IDialogResponder* before_ = nullptr;
    std::map<int, int> presses_;
    std::map<int, std::function<void(QDialog&)>> actions_;
    int pictureId_ = 0;
    std::function<void(QDialog&)> prepare_;
    QImage image_;
};

// The answers of a user who makes a new school: no period split, Yes and OK to the rest.
class NewSchoolAnswers : public IMessageService {
public:
    int Show(const std::string& text, const std::string&, unsigned flags) override {
        if (text.find("期間分割") != std::string::npos) return IDNO;
        const unsigned buttons = flags & 0xF;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    }
};

// A new school made from an empty folder as a new user makes it, in a 1280 x 800 main window:
// step 0 the data-setting dialog on the empty folder (the installation's files just written),
// steps 1 to 11 the main window at that step of the wizard after 新規 (title and folder), the
// standard classes and the school information, with the wizard beside the screen the step opened
// (the automatic timetable made at step 9, saved at step 10).
QImage NewSchoolShot(int step) {
    std::error_code ec;
    const fs::path folder = ScratchRoot() / "new-school";
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const fs::path kept = fs::current_path(ec);
    NewSchoolAnswers answers;
    IMessageService& before = Messages();
    SetMessageService(&answers);
    QImage image;
    {
        ShotDialogs dialogs;
        if (step == 0) {
            dialogs.Picture(CDataSettingDlg::kDialogId);
        } else {
            dialogs.Press(CDataSettingDlg::kDialogId, CDataSettingDlg::kNewButton);
            dialogs.Act(CNewDataDlg::kDialogId, [](QDialog& d) {
                SetDlgItemText(&d, CNewDataDlg::kTitleEdit, QStringLiteral("令和9年度"));
                SetDlgItemText(&d, CNewDataDlg::kFolderEdit, QStringLiteral("2027"));
                ClickDlgButton(&d, CNewDataDlg::kExecuteId);
            });
            dialogs.Press(CStandardClassDlg::kDialogId, CStandardClassDlg::kExecuteId);
            dialogs.Press(CSchoolInfoDlg::kDialogId, CSchoolInfoDlg::kExecuteId);
            dialogs.Press(CAutoCreateDlg::kDialogId, CAutoCreateDlg::kExecuteButton);
            dialogs.Act(CTimetableFileDlg::kDialogId, [](QDialog& d) {
                SetDlgItemText(&d, CTimetableFileDlg::kNameEdit, QStringLiteral("FIRST"));
                ClickDlgButton(&d, 1);
            });
        }
        StartupOptions options;
        options.folder = folder;
        options.splash = false;
        options.acceptStartupDialog = false;
        options.lockFile = ScratchRoot() / "new-school.lock";
        auto app = std::make_unique<CTimetableApp>(options);
        if (step == 0) {
            static_cast<void>(app->InitInstance());
            image = dialogs.Image();
        } else if (app->InitInstance() != 0 && app->MainFrame()) {
            CMainFrame* frame = app->MainFrame();
            frame->showNormal();
            frame->resize(1280, 800 - kTitleBarHeight);
            // The offscreen screen is smaller than the window: the navigation bar gets back the width
            // it has when the program starts on a screen of this size.
            if (frame->NavigationBar()) frame->resizeDocks({frame->NavigationBar()}, {240}, Qt::Horizontal);
            for (int k = 0; k < 3; ++k) QApplication::processEvents();
            CWizardDlg* wizard = CurrentWizard();
            for (int s = 1; wizard && s <= step; ++s) {
                ClickDlgButton(wizard, CWizardDlg::kNextId);
                for (int k = 0; k < 3; ++k) QApplication::processEvents();
                if (s == 9) frame->DispatchCommand(CMD_CREATE_AUTO);
                for (int k = 0; k < 3; ++k) QApplication::processEvents();
            }
            image = frame->grab().toImage();
        }
        if (app) app->ExitInstance();
        app.reset();
        Settle();
    }
    SetMessageService(&before);
    fs::current_path(kept, ec);
    fs::remove_all(folder, ec);
    return image;
}

// Writes a file of a demo's copy (the scratch folder of a picture).
void WriteCopyFile(const fs::path& file, const std::string& bytes) {
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Replaces lines of the basic settings file of a demo's copy (line numbers from 1, the header
// being line 1).
void SetBasicSettingsLines(const fs::path& folder, const std::map<int, std::string>& lines) {
    const fs::path file = folder / "KLMBAS00.DAT";
    std::string text;
    if (!ReadWholeFile(file, text)) return;
    std::string out;
    int number = 1;
    for (std::size_t start = 0; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        auto it = lines.find(number);
        out += it == lines.end() ? text.substr(start, end - start) : it->second + "\r\n";
        start = end;
    }
    WriteCopyFile(file, out);
}

// A copy of a demo in the variable two-week mode (line 20 of its basic settings holds the mode).
void VariableTwoWeekMode(const fs::path& folder) { SetBasicSettingsLines(folder, {{20, "   3"}}); }

// The demo's week made the fixed two-week arrangement (6 + 5 days) with two Saturday links.
void FixedTwoWeekDemo(const fs::path& folder) {
    SetBasicSettingsLines(folder, {{8, "   6"}, {20, "   2  83  94   0   0   0   0"}, {27, "   1"}});
}

// The timetable in hand saved as the whole year's, as 時間割保存 saves it: the hour counts count
// the saved timetable that the period list names.
bool SaveAsTheYearsTimetable() {
    return SaveTimetableFile("YEAR") == TimetableFileResult::kDone &&
           WritePeriodListFile(g_settings.g_dataFolder / kPeriodListFileName);
}

// The junior-high demo with the creation screen open at a good size, after automatic creation
// with the run dialog's defaults (or, with placementOnly, without its optimisation, so that
// conditions are left broken).

class CreationShot {
public:
    // prepare, when given, changes the demo's copy before the program starts on it.
    explicit CreationShot(bool run = true, bool placementOnly = false, bool twoWeeks = false,
                          const std::function<void(const fs::path&)>& prepare = {})
        : program_("demo-jhs", twoWeeks ? VariableTwoWeekMode : prepare) {
        CMainFrame* frame = program_.Frame();
        if (!frame) return;
        frame->showNormal();
        frame->resize(1024, 720);
        frame->DispatchCommand(CMD_CREATE);
        child_ = frame->ActiveChild();
        if (!child_ || child_->Screen() != SCREEN_CREATE) {
            child_ = nullptr;
            return;
        }
        child_->resize(820, 560);
        QApplication::processEvents();
        if (!run) return;
        ShotDialogs dialogs;
        if (placementOnly) {
            dialogs.Picture(CAutoCreateDlg::kDialogId, [](QDialog& d) {
                CheckDlgButton(&d, CAutoCreateDlg::kOptimiseNo, true);
                ClickDlgButton(&d, CAutoCreateDlg::kExecuteButton);
            });
        } else {
            dialogs.Press(CAutoCreateDlg::kDialogId, CAutoCreateDlg::kExecuteButton);
        }
        frame->DispatchCommand(CMD_CREATE_AUTO);
        QApplication::processEvents();
    }
    CMainFrame* Frame() const { return child_ ? program_.Frame() : nullptr; }
    CChildFrame* Child() const { return child_; }

private:
    StartedProgram program_;
    CChildFrame* child_ = nullptr;
};

QImage CreationScreenShot() {
    CreationShot shot;
    if (!shot.Child()) return {};
    return shot.Child()->grab().toImage();
}

// The picture of the dialog that a command of the creation screen opens.
QImage CreationDialogShot(int command, int dialogId, bool run = true, bool placementOnly = false,
                          bool twoWeeks = false) {
    CreationShot shot(run, placementOnly, twoWeeks);
    if (!shot.Frame()) return {};
    ShotDialogs dialogs;
    dialogs.Picture(dialogId);
    shot.Frame()->DispatchCommand(command);
    return dialogs.Image();
}

// ---- Plan and actual ----

// 時数計算 of grade 1 from April 1 to July 31 over the timetable that automatic creation placed.
QImage HourCountShot() {
    CreationShot shot(true, true);
    CMainFrame* frame = shot.Frame();
    if (!frame) return {};
    if (!SaveAsTheYearsTimetable()) return {};
    frame->DispatchCommand(CMD_HOUR_COUNT);
    QApplication::processEvents();
    CChildFrame* child = frame->ActiveChild();
    auto* view = child ? dynamic_cast<CScr3X0v*>(child->View()) : nullptr;
    if (!view) return {};
    child->resize(820, 560);
    QApplication::processEvents();
    view->OnSelectTarget(0);
    // The end month goes back from March to July.
    for (int k = 0; k < 8; ++k) view->OnDateSpin(2, false);
    view->OnCalculate();
    QApplication::processEvents();
    return child->grab().toImage();
}

// 単元入力 of a teacher and subject, with three units.
QImage TeachingUnitShot() {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    frame->showNormal();
    frame->resize(1024, 720);
    frame->DispatchCommand(CMD_TEACHING_UNITS);
    QApplication::processEvents();
    CChildFrame* child = frame->ActiveChild();
    auto* view = child ? dynamic_cast<SCRUNITINPUT*>(child->View()) : nullptr;
    if (!view) return {};
    child->resize(820, 560);
    // The demo's third teacher teaches 国語.
    view->OnTeacherChosen(2);
    view->OnSubjectChosen(0);
    ShotDialogs dialogs;
    dialogs.Act(CUnitEntryDlg::kDialogId, [](QDialog& d) {
        auto& entry = static_cast<CUnitEntryDlg&>(d);
        const char* names[] = {"説明文を読む", "詩の鑑賞", "漢字の成り立ち"};
        const int hours[] = {18, 14, 12};
        for (int i = 0; i < 3; ++i) {
            SetDlgItemText(&d, CUnitEntryDlg::kNameId, QString::fromUtf8(names[i]));
            SetDlgItemText(&d, CUnitEntryDlg::kAbbreviationId, QString::number(i + 1));
            SetDlgItemText(&d, CUnitEntryDlg::kHoursId, QString::number(hours[i]));
            entry.OnRegister();
        }
        ClickDlgButton(&d, CUnitEntryDlg::kCloseId);
    });
    view->OnNewUnits();
    // Each unit in a colour of its own, as 表示色 shows it.
    const int colours[][3] = {{70, 130, 180}, {255, 200, 80}, {120, 190, 120}};
    for (int row = 0; row < 3; ++row)
        (void)SetTeachingUnitColor(view->Table().teacherCode, view->Table().subjectCode, row, colours[row][0],
                                   colours[row][1], colours[row][2]);
    view->SetSelectedRow(1);
    QApplication::processEvents();
    return child->grab().toImage();
}

// 学期設定 as its command opens it on the demo.
QImage TermSettingsShot() {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    ShotDialogs dialogs;
    dialogs.Picture(CTermSettingsDlg::kDialogId);
    frame->DispatchCommand(CMD_TERM_SETTINGS);
    return dialogs.Image();
}

// The demo with two periods besides the whole year, their folders holding copies of its files.
void TwoDemoPeriods(const fs::path& folder) {
    for (const char* period : {"04010731", "09010331"}) {
        std::error_code ec;
        fs::create_directories(folder / period, ec);
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / period / entry.path().filename(), ec);
    }
    if (std::FILE* f = std::fopen((folder / "klmkik00.dat").c_str(), "wb")) {
        std::fputs("01,0401,0331,\r\n02,0401,0731,\r\n03,0901,0331,\r\n", f);
        std::fclose(f);
    }
}

// 期間 on the demo with two periods: the period list, or a dialog that its commands open.
QImage PeriodListShot(int dialogId, const std::function<void(CPeriodListDlg&)>& open = {},
                      const std::function<void(QDialog&)>& prepare = {}) {
    StartedProgram program("demo-jhs", TwoDemoPeriods);
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    ShotDialogs dialogs;
    if (dialogId == CPeriodListDlg::kDialogId) {
        dialogs.Picture(dialogId, [](QDialog& d) { static_cast<CPeriodListDlg&>(d).Select(1); });
    } else {
        dialogs.Act(CPeriodListDlg::kDialogId, [open](QDialog& d) { open(static_cast<CPeriodListDlg&>(d)); });
        dialogs.Picture(dialogId, prepare);
    }
    frame->DispatchCommand(CMD_PERIODS);
    return dialogs.Image();
}

// The period split of a new standard data set with two periods entered.
QImage PeriodSplitShot() {
    std::error_code ec;
    const fs::path folder = ScratchRoot() / "split";
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    g_settings.g_edition = 3;
    std::string failure;
    if (!WriteStandardData(StandardDataFolder(), folder, {4, 4, 4}, kNamingDigits, failure)) return {};
    CPeriodSplitDlg dialog(nullptr, folder);
    SplitModel& model = dialog.Model();
    const int first = InsertSplitPeriod(model, NewSplitPeriodRow(model, {2027, 4, 1}, {2027, 7, 31}));
    const int second = InsertSplitPeriod(model, NewSplitPeriodRow(model, {2027, 9, 1}, {2028, 3, 31}));
    static_cast<void>(SetWeeks(model, 15, first));
    static_cast<void>(SetWeeks(model, 20, second));
    for (int n = 0; n < 12; ++n) {
        const int annual = GetSplitUnits(model, 1, n, 0);
        static_cast<void>(SetSplitUnits(model, annual / 35, 1, n, first));
        static_cast<void>(SetSplitUnits(model, annual / 35 + (n % 3 == 0 ? 1 : 0), 1, n, second));
    }
    dialog.ShowGroup(1);
    dialog.Grid().Select(3, 2);
    return Grab(dialog);
}

QImage PeriodEntryShot() {
    CPeriodEntryDlg dialog(nullptr, {2027, 9, 1}, {2027, 12, 22}, true);
    return Grab(dialog);
}

QImage NewDataShot() {
    g_settings.g_edition = 3;
    CNewDataDlg dialog(nullptr, "/home/school/timetable");
    SetDlgItemText(&dialog, CNewDataDlg::kTitleEdit, QStringLiteral("令和9年度 時間割"));
    SetDlgItemText(&dialog, CNewDataDlg::kFolderEdit, QStringLiteral("2027"));
    return Grab(dialog);
}

QImage StandardClassShot() {
    CStandardClassDlg dialog(nullptr);
    return Grab(dialog);
}

// A page of the wizard, on its own (no program: the step opens no screen).
QImage WizardShot(int step) {
    g_settings.g_edition = 3;
    g_settings.g_wizardAtStart = 1;
    CWizardDlg wizard(nullptr);
    wizard.ShowStep(step);
    if (step == 0) wizard.Scroll(3);
    return Grab(wizard);
}

QImage ImportExportShot() {
    CImportExportDlg dialog(nullptr);
    dialog.SetFolder("/home/school/shared/rooms-by-tanaka");
    CheckDlgButton(&dialog, CImportExportDlg::kCheckIds[kSharedGradesClasses], true);
    CheckDlgButton(&dialog, CImportExportDlg::kCheckIds[kSharedRooms], true);
    return Grab(dialog);
}

// ---- Plan and actual, part two ----

// The junior-high demo after automatic creation, with four coloured units of the third teacher's
// first subject (国語) and lesson records of the first two classes in the first weeks; the screen of
// the command opened at a good size with that teacher and subject chosen.
class PlanShot {
public:
    explicit PlanShot(int command, const std::function<void(const fs::path&)>& prepare = {})
        : shot_(true, true, false, prepare) {
        CMainFrame* frame = shot_.Frame();
        if (!frame || !SaveAsTheYearsTimetable()) return;
        frame->DispatchCommand(command);
        QApplication::processEvents();
        child_ = frame->ActiveChild();
        if (!child_) return;
        child_->resize(1000, 600);
        QApplication::processEvents();
    }
    CMainFrame* Frame() const { return child_ ? shot_.Frame() : nullptr; }
    CChildFrame* Child() const { return child_; }
    template <class View>
    View* ViewOf() const {
        return child_ ? dynamic_cast<View*>(child_->View()) : nullptr;
    }
    // Units and records for the teacher (code) and subject, over the class names given.
    static void AddPlan(const char* teacher, const char* subject, const std::vector<std::string>& classNames) {
        const char* names[] = {"説明文を読む", "詩の鑑賞", "漢字の成り立ち", "古典に親しむ"};
        const char* abbreviations[] = {"説", "詩", "漢", "古"};
        const int hours[] = {18, 14, 12, 20};
        const int colours[][3] = {{70, 130, 180}, {255, 200, 80}, {120, 190, 120}, {200, 90, 90}};
        for (int i = 0; i < 4; ++i) {
            const int row = AddTeachingUnit(teacher, subject, Utf8ToSjis(names[i]), Utf8ToSjis(abbreviations[i]), hours[i]);
            if (row >= 0) (void)SetTeachingUnitColor(teacher, subject, row, colours[i][0], colours[i][1], colours[i][2]);
        }
        for (std::size_t c = 0; c < classNames.size() && c < 2; ++c)
            for (int week = 1; week <= 8; ++week) {
                const char* unit = week <= 4 ? "1   " : "2   ";
                (void)SetActualHours(teacher, subject, classNames[c].c_str(), unit, week, week == 1 ? 2 : 4 - int(c));
                if (week == 4) (void)SetActualHours(teacher, subject, classNames[c].c_str(), "2   ", week, 1);
            }
    }

private:
    CreationShot shot_;
    CChildFrame* child_ = nullptr;
};

// カリキュラム表示 (802) or カリキュラム実績表示 (804) of the demo's third teacher and 国語.
QImage CurriculumShot(int command, bool results, int dialogId = 0, int dialogCommand = 0, int sheetPage = 3) {
    PlanShot shot(command);
    auto* view = shot.ViewOf<CCurriculumView>();
    if (!view) return {};
    view->OnTeacherChosen(2);
    view->OnSubjectChosen(0);
    PlanShot::AddPlan(view->State().teacher.data(), view->State().subject.data(), view->State().classNames);
    QApplication::processEvents();
    if (dialogId == 0) {
        shot.Child()->resize(results ? 1000 : 1001, 600);  // laid out again with the units
        QApplication::processEvents();
        return shot.Child()->grab().toImage();
    }
    QtPdfPrinterProvider printer(QString::fromStdString((ScratchRoot() / "shot.pdf").string()));
    ScopedPrinterProvider use(printer);
    ShotDialogs dialogs;
    dialogs.Picture(dialogId, [sheetPage](QDialog& d) {
        if (auto* sheet = dynamic_cast<CCurriculumFormatSheet*>(&d)) sheet->Pages()->setCurrentIndex(sheetPage);
    });
    dialogs.Press(CCurriculumFormatSheet::kDialogId, CCurriculumFormatSheet::kCancelId);
    shot.Frame()->DispatchCommand(dialogCommand);
    return dialogs.Image();
}

// 対象ｸﾗｽ選択 as printing opens it, with the month cells, on the classes of the curriculum display.
QImage TargetClassPrintShot() {
    PlanShot shot(CMD_CURRICULUM);
    auto* view = shot.ViewOf<CCurriculumView>();
    if (!view) return {};
    view->OnTeacherChosen(2);
    view->OnSubjectChosen(0);
    std::vector<int> marks(view->State().classNames.size(), 1);
    if (marks.size() > 1) marks[1] = 0;
    int start = 4, end = 7;
    CTargetClassDlg dialog(view->State().classNames, marks, start, end, true, shot.Frame());
    QImage image = Grab(dialog);
    dialog.hide();
    return image;
}

// 授業実績入力 (803) of the demo's third teacher and 国語 in the second week of May; with dialogId,
// the week calendar or the breakdown dialog of the first class.
// The lesson-records screen of the shot with the third teacher and 国語 chosen, and the plan added.
Scrreal* ChosenLessonRecords(const PlanShot& shot) {
    auto* view = shot.ViewOf<Scrreal>();
    if (!view) return nullptr;
    view->OnTeacherChosen(2);
    view->OnSubjectChosen(0);
    std::vector<Code10> codes;
    std::vector<std::string> names;
    TeacherSubjectClasses(view->Teacher().teacher, view->Subject().data(), codes, names);
    PlanShot::AddPlan(view->Teacher().code, view->Subject().data(), names);
    return view;
}

QImage LessonRecordsShot(int dialogId = 0) {
    PlanShot shot(CMD_LESSON_RECORDS);
    Scrreal* view = ChosenLessonRecords(shot);
    if (!view) return {};
    ShotDialogs dialogs;
    if (dialogId == CWeekCalendarDlg::kDialogId) {
        dialogs.Picture(dialogId, [](QDialog& d) {
            auto& calendar = static_cast<CWeekCalendarDlg&>(d);
            calendar.NextMonth();
            calendar.ChooseRow(2);
        });
        view->OnPickWeek();
        return dialogs.Image();
    }
    dialogs.Act(CWeekCalendarDlg::kDialogId, [](QDialog& d) {
        auto& calendar = static_cast<CWeekCalendarDlg&>(d);
        calendar.NextMonth();
        calendar.ChooseRow(2);
        ClickDlgButton(&d, CWeekCalendarDlg::kChooseId);
    });
    view->OnPickWeek();
    if (dialogId == CUnitBreakdownDlg::kDialogId) {
        dialogs.Picture(dialogId, [](QDialog& d) {
            auto& breakdown = static_cast<CUnitBreakdownDlg&>(d);
            breakdown.EditRow(1);
            breakdown.HoursEdit()->setText("2");
            breakdown.CommitEdit();
        });
        view->SelectRow(0);
        view->OpenBreakdown();
        return dialogs.Image();
    }
    view->SelectRow(1);
    QApplication::processEvents();
    return shot.Child()->grab().toImage();
}

// 学期実績表示 (805) opened from 授業実績入力; its frame, or null.
CChildFrame* OpenTermResults(const PlanShot& shot) {
    Scrreal* view = ChosenLessonRecords(shot);
    if (!view) return nullptr;
    view->OnTermResults();
    for (int k = 0; k < 3; ++k) QApplication::processEvents();
    CChildFrame* child = shot.Frame()->ActiveChild();
    return child && child->Screen() == SCREEN_TERM_RESULTS ? child : nullptr;
}

// 学期実績表示 (805) opened from 授業実績入力.
QImage TermResultsShot() {
    PlanShot shot(CMD_LESSON_RECORDS);
    CChildFrame* child = OpenTermResults(shot);
    if (!child) return {};
    child->resize(1000, 500);
    QApplication::processEvents();
    return child->grab().toImage();
}

// The demo's first lesson (国語 of its third teacher) given to every class of the school.
void FirstLessonInEveryClass(const fs::path& folder) {
    std::string pieces;
    if (!ReadWholeFile(folder / "KLMPIEB0.DAT", pieces)) return;
    for (int c = 4; c <= 12; ++c) {
        char line[80];
        std::snprintf(line, sizeof line, "%10d,P9%03d     , 1,  1,   ,L0001     ,  1,C%09d,   \r\n", 900 + c, c, c);
        pieces += line;
    }
    WriteCopyFile(folder / "KLMPIEB0.DAT", pieces);
}

// 学期実績表示 (805) of that lesson's twelve classes, maximised in a main window lower than its
// table and scrolled to its end with its bar: the rows that fit, the last class drawn whole.
QImage TermResultsLowShot() {
    PlanShot shot(CMD_LESSON_RECORDS, FirstLessonInEveryClass);
    CChildFrame* child = OpenTermResults(shot);
    if (!child) return {};
    CMainFrame* frame = shot.Frame();
    frame->resize(1000, 330);
    child->showMaximized();
    QApplication::processEvents();
    auto* bar = child->View()->findChild<QScrollBar*>();
    for (int guard = 0; bar && bar->value() < bar->maximum() && guard < 100; ++guard) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QApplication::processEvents();
    }
    return frame->grab().toImage();
}

// The printed page of 学期実績表示 (805), as its 印刷ﾌﾟﾚﾋﾞｭｰ shows it.
QImage TermResultsPrintedShot() {
    PlanShot shot(CMD_LESSON_RECORDS);
    if (!OpenTermResults(shot)) return {};
    QImage image;
    ShotDialogs dialogs;
    dialogs.Act(CPrintPreviewDlg::kDialogId,
                [&image](QDialog& d) { image = static_cast<CPrintPreviewDlg&>(d).RenderPage(1, 110); });
    shot.Frame()->DispatchCommand(CMD_PRINT_PREVIEW);
    return image;
}

// A screen of the 作成 menu opened on the junior-high demo, at a good size; prepare works on its
// view before the picture (and may open its dialogs); with dialogId the picture is of that dialog.
QImage CreationMenuShot(int command, const std::function<void(QWidget& view, ShotDialogs& dialogs)>& prepare,
                        int dialogId = 0) {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    frame->showNormal();
    frame->resize(1024, 720);
    frame->DispatchCommand(command);
    CChildFrame* child = frame->ActiveChild();
    if (!child || !child->View()) return {};
    child->resize(820, 560);
    QApplication::processEvents();
    ShotDialogs dialogs;
    if (dialogId != 0) dialogs.Picture(dialogId, [&](QDialog& d) {
        if (prepare) prepare(d, dialogs);
    });
    else if (prepare) prepare(*child->View(), dialogs);
    if (dialogId != 0) {
        frame->DispatchCommand(command == CMD_SUBJECT_CONDITIONS ? CMD_NEW_RECORD : CMD_ORDER_ORDER);
        return dialogs.Image();
    }
    QApplication::processEvents();
    return child->grab().toImage();
}

// Two rules made in the subject list, the second one made absolute.
void MakeTwoRules(QWidget& view, ShotDialogs& dialogs) {
    auto* screen = dynamic_cast<CScr3A0v*>(&view);
    if (!screen) return;
    dialogs.Act(CSubjectPairDlg::kDialogId, [](QDialog& d) {
        auto& pair = static_cast<CSubjectPairDlg&>(d);
        pair.DoubleClickRow(0);
        pair.DoubleClickRow(3);
        pair.DoubleClickRow(2);
        pair.DoubleClickRow(1);
    });
    screen->OnNew();
    const DrawPoint p = screen->CellPoint(1, kInterSubjectLevelColumn);
    screen->OnLButtonDown(p.x, p.y);
    screen->OnLButtonDblClk(p.x, p.y);
}

// ---- The sheets of 部分確定 and 割当 ----

// The first placed class cells of ordinary pieces on the first week, up to count of them.
std::vector<std::array<int, 3>> PlacedCells(int count) {
    std::vector<std::array<int, 3>> cells;
    const int periods = g_settings.g_periodsPerDay;
    for (int c = 1; c <= g_store.g_classCount && int(cells.size()) < count; c += 2)
        for (int day = 1; day <= g_settings.g_week1Days && int(cells.size()) < count; ++day)
            for (int p = 2; p <= periods && int(cells.size()) < count; p += 3)
                if (AllocatablePiece(c, day, p) > 0) cells.push_back({c, day, p});
    return cells;
}

// 部分確定 after automatic creation, reached through 確定, with a few cells fixed (drawn black).
QImage PartialFixShot() {
    CreationShot shot;
    CMainFrame* frame = shot.Frame();
    if (!frame) return {};
    {
        ShotDialogs dialogs;
        dialogs.Press(CPieceFixDlg::kDialogId, CPieceFixDlg::kPartialButton);
        frame->DispatchCommand(CMD_CREATE_FIX);
        QApplication::processEvents();
    }
    CChildFrame* child = frame->ActiveChild();
    if (!child || child->Screen() != SCREEN_PARTIAL_FIX) return {};
    const int periods = g_settings.g_periodsPerDay;
    for (const auto& [c, day, p] : PlacedCells(12)) (void)TogglePartialFix(nullptr, 0, c, (day - 1) * periods + p - 1);
    child->resize(820, 560);
    QApplication::processEvents();
    return child->grab().toImage();
}

// 割当 after automatic creation; with dialog, the allocation dialog of a placed piece with one
// teacher marked.
QImage AllocationShot(bool dialog) {
    CreationShot shot;
    CMainFrame* frame = shot.Frame();
    if (!frame) return {};
    frame->DispatchCommand(CMD_CREATE_ALLOCATE);
    QApplication::processEvents();
    CChildFrame* child = frame->ActiveChild();
    auto* view = child ? dynamic_cast<CScr3S0v*>(child->View()) : nullptr;
    if (!view) return {};
    child->resize(820, 560);
    QApplication::processEvents();
    if (!dialog) return child->grab().toImage();
    const auto cells = PlacedCells(1);
    if (cells.empty()) return {};
    ShotDialogs dialogs;
    dialogs.Picture(CAllocationDlg::kDialogId, [](QDialog& d) {
        auto& allocation = static_cast<CAllocationDlg&>(d);
        const DrawPoint p = allocation.RowPoint(2);
        allocation.OnListClick(p.x, p.y);
    });
    view->Reallocate(cells[0][0], cells[0][1], cells[0][2]);
    return dialogs.Image();
}

// A screen of the started program, opened by its command and filling the window; step works on it
// as a user does first (and may open further screens).
std::function<QImage()> ScreenShot(int command, std::function<void(const fs::path&)> prepare = {},
                                   std::function<void(CMainFrame&)> step = {}, std::string sample = "demo-jhs") {
    return [command, prepare, step, sample] {
        StartedProgram program(sample, prepare);
        CMainFrame* frame = program.Frame();
        if (!frame) return QImage();
        frame->showNormal();
        frame->resize(1024, 720);
        QApplication::processEvents();
        frame->DispatchCommand(command);
        QApplication::processEvents();
        if (step) {
            step(*frame);
            for (int k = 0; k < 3; ++k) QApplication::processEvents();
        }
        if (CChildFrame* child = frame->ActiveChild()) child->showMaximized();
        // The bars as the next event leaves them, after what the step changed.
        frame->UpdateCommandUi();
        QApplication::processEvents();
        return frame->grab().toImage();
    };
}

// Takes the picture of the first message box shown while it lives, as the box shows it, and closes
// the box with its escape button (No of a question). With DrawOver, the picture is of a window as
// the user sees it when the box comes: the box and the dialog it answers drawn over it where they
// stand.
class FirstBox {
public:
    // yesFirst: the number of questions answered はい before the box pictured (a save's question).
    explicit FirstBox(QWidget* owner = nullptr, int yesFirst = 0) : before_(Messages()), yesFirst_(yesFirst) {
        boxes_.SetOwner(owner);
        boxes_.onShown = [this](QMessageBox& box) {
            QTimer::singleShot(0, &box, [this, &box] {
                if (yesFirst_ > 0 && box.button(QMessageBox::Yes)) {
                    --yesFirst_;
                    box.button(QMessageBox::Yes)->click();
                    return;
                }
                if (image_.isNull()) image_ = Picture(box);
                if (QAbstractButton* no = box.escapeButton()) no->click();
                else box.done(0);
            });
        };
        SetMessageService(&boxes_);
    }
    ~FirstBox() { SetMessageService(&before_); }
    FirstBox(const FirstBox&) = delete;
    FirstBox& operator=(const FirstBox&) = delete;

    void DrawOver(QWidget& window, QWidget& dialog) {
        window_ = &window;
        dialog_ = &dialog;
    }
    const QImage& Image() const { return image_; }

private:
    QImage Picture(QMessageBox& box) const {
        const QImage shown = WithCaption(box.grab().toImage(), box.windowTitle());
        if (!window_) return shown;
        QImage image = window_->grab().toImage();
        QPainter painter(&image);
        if (dialog_)
            painter.drawImage(window_->mapFromGlobal(dialog_->pos()),
                              WithCaption(dialog_->grab().toImage(), dialog_->windowTitle()));
        painter.drawImage(window_->mapFromGlobal(box.pos()), shown);
        return image;
    }

    IMessageService& before_;
    int yesFirst_ = 0;
    QtMessageService boxes_;
    QPointer<QWidget> window_, dialog_;
    QImage image_;
};

// The first message box that action shows over the main frame, as the box shows it; closed with
// its escape button (No of a question).
QImage FirstBoxOf(CMainFrame& frame, const std::function<void()>& action) {
    FirstBox box(&frame);
    action();
    return box.Image();
}

// The box of 基礎データ保存 stopped because another program changed the teachers this window
// edited, as the window shows it once the folder is free: the files named, the offer to read the
// folder again, and the way on that keeps the edit; closed with No.
QImage ChangedElsewhereBoxShot() {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    QApplication::processEvents();
    const std::vector<fs::path> files{g_settings.g_fileFolder / "KLMTEAB0.DAT"};
    return FirstBoxOf(*frame, [&files] { static_cast<void>(TellFilesChangedSinceRead(files, "基礎データ保存", KeepWorkWay::kSaveOver)); });
}

// The question that follows that box at No: whether to save over the other program's change, naming
// the records it undoes (the window holds two teachers' weekly periods one lower than the file) and
// where the other's version stays, and until when.
QImage SaveOverChangesQuestionShot() {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    QApplication::processEvents();
    for (int t : {2, 3})
        if (t < g_store.g_teacherCount) g_store.g_teachers[std::size_t(t)].periodsPerWeek -= 1;
    const std::string records = ChangedTablesText({g_settings.g_fileFolder / "KLMTEAB0.DAT"}, false);
    return FirstBoxOf(*frame, [&records] {
        ShowMessage(SaveOverChangesText(records), "基礎データ保存", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TASKMODAL);
    });
}

// 時間割保存 refused for a change of the tables elsewhere, at No: whether to save the timetable as a
// copy under a new name.
QImage SaveAsCopyQuestionShot() {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    QApplication::processEvents();
    return FirstBoxOf(*frame, [] {
        ShowMessage(kSaveAsCopyText, "時間割保存", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TASKMODAL);
    });
}

// 学期設定's 登録 stopped because another program registered its dates: the box under the dialog's
// own name, with the offer to read the folder again or keep the dates picked.
QImage TermSettingsChangedElsewhereShot() {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    QApplication::processEvents();
    const std::vector<fs::path> files{g_settings.g_dataFolder / "gakibo.dat"};
    return FirstBoxOf(*frame, [&files] {
        static_cast<void>(TellFilesChangedSinceRead(files, kTermSettingsCaption, KeepWorkWay::kSaveOver));
    });
}

// 期間 > 変更 that reads the tables again while the window holds table edits no save wrote.
QImage PeriodChangeDropsUnsavedTablesShot() {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    QApplication::processEvents();
    return FirstBoxOf(*frame, [] {
        ShowMessage(kTablesReadAgainQuestion, "実施期間入力", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TASKMODAL);
    });
}

// The box of 環境設定 whose 表示桁数 another window changed too since this window read the settings:
// the file and the setting named, nothing written; closed with OK.
QImage SettingsChangedElsewhereBoxShot() {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    QApplication::processEvents();
    const fs::path folder = fs::current_path();
    // The other window's 表示桁数 9, written by a program of its own kind as it writes it.
    std::string bytes;
    if (!ReadWholeFile(folder / kSettingsFileName, bytes)) return {};
    const std::size_t at = bytes.find("[SLEN]=");
    if (at == std::string::npos) return {};
    bytes.replace(at, bytes.find("\r\n", at) - at, "[SLEN]=9");
    if (!WriteWholeFile(folder / kSettingsFileName, folder / "klmdefs8.$$$", bytes)) return {};
    g_settings.g_subjectNameLen = 10;
    return FirstBoxOf(*frame, [] { static_cast<void>(WriteSettingsFile(kSettingsBaseName)); });
}

// The question of 印刷 on the room list (教室別コマ一覧), as its box shows it; answered No.
QImage RoomListPrintQuestionShot() {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    frame->DispatchCommand(CMD_LESSONS_BY_ROOM);
    QApplication::processEvents();
    return FirstBoxOf(*frame, [frame] { frame->DispatchCommand(CMD_PRINT); });
}

// The box of 名称読込 on the teachers' list when the name file holds bytes: the file refused whole
// or a line without a name, its line named; a file in UTF-16; a file without a name.
QImage NameFileRefusalShot(const std::string& bytes) {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    frame->DispatchCommand(CMD_TEACHERS);
    QApplication::processEvents();
    const fs::path file = fs::absolute(g_settings.g_dataFolder) / "先生.csv";
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    ShotDialogs dialogs;
    dialogs.Act(kNameOpenDialogId, [&file](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(file.string()));
        dialog.accept();
    });
    return FirstBoxOf(*frame, [frame] { frame->DispatchCommand(CMD_READ_NAMES); });
}

// The first box of 全クラス時間割's 書き出し in CSV or XML to the file that file names once the
// program has started.
QImage AllClassesExportBoxShot(bool xml, const std::function<fs::path()>& file) {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    frame->DispatchCommand(CMD_ALL_CLASSES);
    QApplication::processEvents();
    ShotDialogs dialogs;
    dialogs.Act(CExportFormatDlg::kDialogId, [xml](QDialog& dialog) {
        if (xml) ClickDlgButton(&dialog, CExportFormatDlg::kXmlRadio);
        ClickDlgButton(&dialog, CExportFormatDlg::kOkButton);
    });
    dialogs.Act(kExportSaveDialogId, [&file](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(file().string()));
        dialog.accept();
    });
    return FirstBoxOf(*frame, [frame] { frame->DispatchCommand(CMD_EXPORT); });
}

// The box of 全クラス時間割's 書き出し > CSV when the file named is a file of the school
// (KLMPIEB0.DAT of the data folder): the save dialog refuses it before any question and stays open.
QImage OutputRefusalShot() {
    return AllClassesExportBoxShot(false, [] {
        return (fs::absolute(g_settings.g_dataFolder) / "KLMPIEB0.DAT").lexically_normal();
    });
}

// The box of 全クラス時間割's 書き出し > XML when the file named is its own style sheet (時間割.xsl,
// outside the data folder): the style sheet written beside it would take its place, and the save
// dialog refuses it before any question and stays open.
QImage XmlStyleSheetNameShot() {
    const fs::path out = ScratchRoot() / "export";
    std::error_code ec;
    fs::create_directories(out, ec);
    QImage image = AllClassesExportBoxShot(true, [&out] { return out / "時間割.xsl"; });
    fs::remove_all(out, ec);
    return image;
}

// The demo's copy with 本番 saved, no lesson placed yet, as the whole year's timetable (the period
// list names it), dated as the shots' saved timetables are; in the two-week modes only the first
// week's file is there.
void HonbanSaved(const fs::path& folder) {
    WriteCopyFile(folder / "本番.KLM", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
    std::error_code ec;
    fs::last_write_time(folder / "本番.KLM", ShotFileTime(), ec);
    WriteCopyFile(folder / "klmkik00.dat", "01,0401,0331," + S("本番") + "\r\n");
}

// Pastes text into the edit at its end, or over the whole of it, as the user does with Ctrl+V.
void PasteInto(QLineEdit& edit, const QString& text, bool over) {
    if (over) edit.selectAll();
    else edit.end(false);
    QApplication::clipboard()->setText(text);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(&edit, &key);
    }
}

// 先生情報設定 with the first teacher's name being edited: 佐々木 typed over it, then 𠮷 pasted and
// refused by its box. The editor stays open with 佐々木, as the user goes on with it.
QImage TeacherNameAfterRefusalShot() {
    QImage image;
    ScreenShot(CMD_TEACHERS, {}, [&image](CMainFrame& frame) {
        CChildFrame* child = frame.ActiveChild();
        auto* list = child && child->View() ? child->View()->findChild<CEditableListCtrl*>() : nullptr;
        if (!list) return;
        child->showMaximized();
        QApplication::processEvents();
        if (list->OpenCell(0, 1) || !list->IsEditing()) return;
        list->Editor()->selectAll();
        list->Editor()->insert(QStringLiteral("佐々木"));
        {
            FirstBox box(&frame);
            PasteInto(*list->Editor(), QStringLiteral("𠮷"), false);
            QApplication::processEvents();
        }
        if (list->IsEditing()) image = frame.grab().toImage();
    })();
    return image;
}

// 先生情報設定 with a cell of the first teacher being edited (the name, column 1; 連続, column 10)
// and text pasted over it: the main window with the box the paste brings up, or, when none comes,
// the window with the editor as the paste left it.
QImage TeacherCellPasteShot(int column, const QString& text) {
    QImage image;
    ScreenShot(CMD_TEACHERS, {}, [&](CMainFrame& frame) {
        CChildFrame* child = frame.ActiveChild();
        auto* list = child && child->View() ? child->View()->findChild<CEditableListCtrl*>() : nullptr;
        if (!list) return;
        child->showMaximized();
        QApplication::processEvents();
        if (list->OpenCell(0, column) || !list->IsEditing()) return;
        FirstBox box(&frame);
        PasteInto(*list->Editor(), text, true);
        QApplication::processEvents();
        image = box.Image();
        if (image.isNull() && list->IsEditing()) image = frame.grab().toImage();
    })();
    return image;
}

// 時間割保存 (or another command of the timetable file dialog) on the demo with 本番 marked: text
// pasted into the name (over it, or after 本番) and, when the edit took it, OK pressed. The main
// window with the dialog and the first box over it, as the user sees them.
QImage TimetableSaveBoxShot(const QString& text, bool over, int command = CMD_TIMETABLE_SAVE,
                            const std::function<void(const fs::path&)>& prepare = HonbanSaved, int yesFirst = 0) {
    StartedProgram program("demo-jhs", prepare);
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    frame->showNormal();
    frame->resize(1024, 720);
    QApplication::processEvents();
    FirstBox box(frame, yesFirst);
    ShotDialogs dialogs;
    dialogs.Act(CTimetableFileDlg::kDialogId, [&](QDialog& dialog) {
        box.DrawOver(*frame, dialog);
        SjisLineEdit* edit = static_cast<CTimetableFileDlg&>(dialog).NameEdit();
        edit->setFocus();
        PasteInto(*edit, text, over);
        if (box.Image().isNull()) ClickDlgButton(&dialog, IDOK);
    });
    frame->DispatchCommand(command);
    return box.Image();
}

// The data-setting dialog as it opens on the demo with 本番 saved, the whole year's timetable, beside
// a draft: the row the period list names is picked, so that 実行 opens 本番.
QImage StartupDialogHonbanShot() {
    ShotFolder scratch("demo-jhs");
    HonbanSaved(scratch.Folder());
    WriteCopyFile(scratch.Folder() / "案.KLM", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
    std::error_code ec;
    fs::last_write_time(scratch.Folder() / "案.KLM", ShotFileTime(), ec);
    g_settings.g_dataFolder = scratch.Folder();
    CDataSettingDlg dialog;
    return Grab(dialog);
}

// 先生情報設定 with a new teacher's name being edited: 田中　一郎 pasted, cut to the 8 bytes the name
// takes (田中　一).
QImage TeacherNamePastedShot() {
    QImage image;
    ScreenShot(CMD_TEACHERS, {}, [&image](CMainFrame& frame) {
        CChildFrame* child = frame.ActiveChild();
        auto* list = child && child->View() ? child->View()->findChild<CEditableListCtrl*>() : nullptr;
        if (!list) return;
        child->showMaximized();
        QApplication::processEvents();
        frame.DispatchCommand(CMD_NEW_RECORD);
        if (!list->IsEditing()) return;
        PasteInto(*list->Editor(), QStringLiteral("田中　一郎"), true);
        QApplication::processEvents();
        if (list->IsEditing()) image = frame.grab().toImage();
    })();
    return image;
}

// A timetable file's cell line placing piece P<piece> for class C000000001 on day and period.
std::string ClassOneCellLine(int piece, int day, int period) {
    char text[48];
    std::snprintf(text, sizeof text, "    ,P%04d     ,%3d,%3d,  0,  C000000001\r\n", piece, day, period);
    return std::string(text);
}

// The first box of the window's start on a copy of demo-jhs that prepare changed first, the
// data-setting dialog answered with 実行 as it opens.
QImage FirstBoxOfDemoStart(const std::function<void(const fs::path&)>& prepare) {
    ShotDialogs dialogs;
    dialogs.Act(CDataSettingDlg::kDialogId,
                [](QDialog& dialog) { ClickDlgButton(&dialog, CDataSettingDlg::kExecuteButton); });
    FirstBox box;
    StartedProgram program("demo-jhs", prepare, false);
    return box.Image();
}

// The box of a two-week timetable opened at the start (picked in the data-setting dialog as the
// period list names it, then 実行) whose second week's file is missing: the first week is read and the box names the file.
QImage SecondWeekMissingShot() {
    return FirstBoxOfDemoStart([](const fs::path& folder) {
        VariableTwoWeekMode(folder);
        HonbanSaved(folder);
    });
}

// The box of the start that finds a save of the tables (基礎データ保存) cut short: past its commit
// (the dictionary's new file waiting, the teachers' committed), finished; before it, undone.
QImage TableSaveCutShortShot(bool committed) {
    return FirstBoxOfDemoStart([committed](const fs::path& folder) {
        std::error_code ec;
        fs::copy_file(folder / "KLMCODB0.DAT", folder / "KLMCODB0.$$$", ec);
        if (committed) fs::copy_file(folder / "KLMTEAB0.DAT", folder / "KLMTEAB0.DAT.new.$$$", ec);
    });
}

// The box of a start that finds print-layout edits an earlier run left in the working set
// (TEMP9999.PLD and .PL2, as a run killed before its PLDﾌｧｲﾙ保存 leaves them), saved in no set.
QImage LayoutWorkLeftUnsavedShot() {
    return FirstBoxOfDemoStart([](const fs::path& folder) {
        WriteCopyFile(folder / "TEMP9999.PLD", "* KELMOR/2-DATA-FILE-TYPE=A\r\n\r\n");
        WriteCopyFile(folder / "TEMP9999.PL2", "* KELMOR/2-DATA-FILE-TYPE=A\r\n");
    });
}

// The same box when a weekly save of 本番 set its second week aside as 本番.BK2 (本番.KLM saved since
// and no 本番.KL2): it says where that second week is.
QImage SecondWeekSetAsideShot() {
    return FirstBoxOfDemoStart([](const fs::path& folder) {
        VariableTwoWeekMode(folder);
        HonbanSaved(folder);
        WriteCopyFile(folder / "本番.BK2", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
        std::error_code ec;
        fs::last_write_time(folder / "本番.BK2", ShotFileTime(), ec);
    });
}

// 時間割保存 of 本番 in the demo's weekly week, where 本番 was saved in a two-week mode (本番.KL2
// beside it): the question says the second week goes to 本番.BK2.
QImage WeeklySaveOverATwoWeekNameShot() {
    return TimetableSaveBoxShot(QStringLiteral("本番"), true, CMD_TIMETABLE_SAVE, [](const fs::path& folder) {
        HonbanSaved(folder);
        WriteCopyFile(folder / "本番.KL2", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
        std::error_code ec;
        fs::last_write_time(folder / "本番.KL2", ShotFileTime(), ec);
    });
}

// The demo made 11サイクル with three lessons (specials: two special subjects) given 土曜はだめ or
// 土曜に１コマ; saturday false changes it to 10サイクル, true (the week 10サイクル, KLMLESB0.SAT or
// KLMSPEB0.SAT keeping what an earlier change cleared) back to 11サイクル. The box that 期間 > 変更
// shows of their Saturday preferences.
QImage SaturdayPreferencesShot(bool saturday, bool specials) {
    StartedProgram program("demo-jhs", [saturday, specials](const fs::path& folder) {
        SetBasicSettingsLines(folder, {{20, "   1"}, {27, saturday ? "   0" : "   1"}});
        const char* file = specials ? "KLMSPEB0.DAT" : "KLMLESB0.DAT";
        std::string heads;
        if (!ReadWholeFile(folder / file, heads)) return;
        std::string withSaturdays = heads, kept;
        const std::vector<std::string> codes = specials ? std::vector<std::string>{"J0001", "J0002"}
                                                        : std::vector<std::string>{"L0001", "L0002", "L0003"};
        for (const std::string& code : codes) {
            const std::size_t at = withSaturdays.find("\n" + code);
            const char* preference = code[4] == '2' ? "  9" : " 10";
            if (at != std::string::npos) withSaturdays.replace(at + 1 + (specials ? 53 : 71), 3, preference);
            kept += code + "     ," + preference + "\r\n";
        }
        WriteCopyFile(folder / file, saturday ? heads : withSaturdays);
        if (saturday) WriteCopyFile(folder / (specials ? "KLMSPEB0.SAT" : "KLMLESB0.SAT"), kept);
    });
    if (!program.Frame()) return {};
    FirstBox box;
    static_cast<void>(ChangeWholeYearMode(PeriodWeekShape{TT_MODE_CYCLE, saturday ? 1 : 0, 5}));
    return box.Image();
}

// A program of another computer as its lock names it.
FolderLockHolder ShotLockHolder() {
    FolderLockHolder holder;
    holder.host = "SHOKUIN-PC2";
    holder.pid = 4242;
    holder.started = 81934;
    holder.since = "2026/04/08 08:15";
    return holder;
}

// The box of the start on a data folder that a program of another computer holds (its lock file
// naming that computer and its process): the start goes on without settling what was cut short.
QImage FolderHeldByAnotherProgramShot() {
    FirstBox box;
    StartedProgram program("demo-jhs", [](const fs::path& folder) {
        WriteCopyFile(folder / kFolderLockFileName, FolderLockText(ShotLockHolder()));
    });
    return box.Image();
}

// The box of the start on a data folder where a folder stands under the lock's name: said as what it
// is, and offered to be taken over on the user's word.
QImage LockNameIsAFolderShot() {
    FirstBox box;
    StartedProgram program("demo-jhs", [](const fs::path& folder) {
        std::error_code ec;
        fs::create_directory(folder / kFolderLockFileName, ec);
    });
    return box.Image();
}

// The box that tells, once a run, that the data folder's file system keeps no byte-range locks
// (every byte-range lock answers "No locks available", as on NFSv3 without its lock daemon).
QImage FolderWithoutByteLocksShot() {
    FirstBox box;
    TestFolderLockHooks().byteLockError = ENOLCK;
    {
        StartedProgram program("demo-jhs");
    }
    TestFolderLockHooks() = FolderLockTestHooks{};
    return box.Image();
}

// The one box of the start on a data folder that a running program of this computer holds (pid 1,
// which always runs, under a host name of the picture's own): the start goes on without settling,
// and leaves the default print templates for the next start.
QImage FolderHeldAtStartShot() {
    static FolderLockHolder self;
    self = ThisProcessAsHolder();
    self.host = "KYOMU-PC1";
    TestFolderLockHooks().identity = &self;
    FirstBox box;
    {
        StartedProgram program("demo-jhs", [](const fs::path& folder) {
            FolderLockHolder running = self;
            running.pid = 1;
            running.started = 0;
            running.token = "shot-run";
            running.since = "2026/04/08 08:15";
            WriteCopyFile(folder / kFolderLockFileName, FolderLockText(running));
        });
    }
    TestFolderLockHooks() = FolderLockTestHooks{};
    return box.Image();
}

// The box of a save whose lock another program took while it worked (its lock file replaced by a
// program of another computer's): the commit refused, said once the folder is free.
QImage FolderLockLostShot() {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    const fs::path folder = g_settings.g_dataFolder;
    FirstBox box(frame);
    {
        const FolderLock lock(folder);
        WriteCopyFile(folder / kFolderLockFileName, FolderLockText(ShotLockHolder()));
        static_cast<void>(WriteWholeFile(folder / "notes.txt", folder / "notes.$$$", "notes"));
    }
    std::error_code ec;
    fs::remove(folder / kFolderLockFileName, ec);
    fs::remove(folder / "notes.$$$", ec);
    return box.Image();
}

// The box of an operation refused because a program of another computer removes a lock found gone
// where the folder keeps no byte-range locks (its removal mark names it): the computer, the process
// and the mark's file.
QImage FolderHeldByARemoverShot() {
    FirstBox box;
    FolderLockHolder remover;
    remover.host = "SHOKUIN-PC2";
    remover.pid = 5120;
    remover.since = "?";
    remover.file = "KLMLOCK0.LCK.gone.3f9c2a7d51e04b68.5120.8bbe9a52.c969e97b.1.SHOKUIN-PC2";
    TellFolderBusy(remover, "時間割作成システム");
    return box.Image();
}

// The box of ファイル > 終了 with nothing to write while a program of another computer holds the data
// folder: the close's question answered はい, the box that follows.
QImage QuitWithNothingToWriteWhileHeldShot() {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    WriteCopyFile(g_settings.g_dataFolder / kFolderLockFileName, FolderLockText(ShotLockHolder()));
    IMessageService& before = Messages();
    QtMessageService boxes;
    boxes.SetOwner(frame);
    QImage image;
    boxes.onShown = [&image](QMessageBox& box) {
        QTimer::singleShot(0, &box, [&image, &box] {
            if (box.text() == QString::fromUtf8("終了してよろしいですか。") && box.button(QMessageBox::Yes)) {
                box.button(QMessageBox::Yes)->click();
                return;
            }
            if (image.isNull()) image = WithCaption(box.grab().toImage(), box.windowTitle());
            if (QAbstractButton* no = box.escapeButton()) no->click();
            else box.done(0);
        });
    };
    SetMessageService(&boxes);
    frame->close();
    SetMessageService(&before);
    std::error_code ec;
    fs::remove(g_settings.g_dataFolder / kFolderLockFileName, ec);
    return image;
}

// The box of the start that opens 本番 (the period list names it; 実行), saved in a 6 + 5 cycle,
// in the school's 5 + 5 cycle now: its first week's Saturday lines have no cell and are not placed.
QImage LinesNotPlacedShot() {
    return FirstBoxOfDemoStart([](const fs::path& folder) {
        SetBasicSettingsLines(folder, {{20, "   1"}, {27, "   0"}});
        std::error_code ec;
        fs::copy_file(folder / "KLMATRB0.DAT", folder / "KLMATRB2.DAT", ec);
        HonbanSaved(folder);
        const auto line = ClassOneCellLine;
        const std::string header = "* KELMOR/2-DATA-FILE-TYPE=G\r\n";
        WriteCopyFile(folder / "本番.KLM", header + line(1, 1, 1) + line(2, 2, 1) + line(3, 6, 1) + line(4, 6, 2));
        WriteCopyFile(folder / "本番.KL2", header + line(1, 1, 2) + line(2, 3, 1));
        for (const char* name : {"本番.KLM", "本番.KL2"}) fs::last_write_time(folder / name, ShotFileTime(), ec);
    });
}

// The box of the start that reads the working timetable TEMP9999 (the period list names it), saved
// in a 6 + 5 cycle, in the school's 5 + 5 cycle now: its Saturday lines are named, and the box says
// that TEMP9999's next write leaves them out for its backup, kept until the user saves.
QImage WorkLinesNotPlacedShot() {
    return FirstBoxOfDemoStart([](const fs::path& folder) {
        SetBasicSettingsLines(folder, {{20, "   1"}, {27, "   0"}});
        std::error_code ec;
        fs::copy_file(folder / "KLMATRB0.DAT", folder / "KLMATRB2.DAT", ec);
        const auto line = ClassOneCellLine;
        const std::string header = "* KELMOR/2-DATA-FILE-TYPE=G\r\n";
        WriteCopyFile(folder / "TEMP9999.KLM", header + line(1, 1, 1) + line(2, 2, 1) + line(3, 6, 1) + line(4, 6, 2));
        WriteCopyFile(folder / "TEMP9999.KL2", header + line(1, 1, 2) + line(2, 3, 1));
        for (const char* name : {"TEMP9999.KLM", "TEMP9999.KL2"}) fs::last_write_time(folder / name, ShotFileTime(), ec);
        WriteCopyFile(folder / "klmkik00.dat", "01,0401,0331,TEMP9999\r\n");
    });
}

// The box of 期間 > 変更 from a 6 + 5 cycle to 固定: the change wrote TEMP9999 at once without the 147
// second-week lines that do not repeat the first week, which TEMP9999.BK2 keeps until the user saves;
// the first five of them (lessons of the demo's first pieces) named by class, day, period and subject.
QImage WorkLinesPassedOverByChangeShot() {
    StartedProgram program("demo-jhs");
    FirstBox box;
    g_timetableFiles.g_unrepeatedSecondWeekLines = 147;
    NotPlacedLinesNamed named;
    for (int piece = 1; piece <= g_store.g_pieceCount && named.unrepeated.size() < kOutsideWeekLinesKept; ++piece) {
        const PieceRec& rec = g_store.g_pieces[std::size_t(piece - 1)];
        if (rec.classIndex < 1) continue;
        const int weekday = 1 + int(named.unrepeated.size());
        named.unrepeated.push_back(OutsideWeekLineText({piece, rec.classIndex, 1, weekday, 3}));
    }
    ShowNotPlacedTimetableLines(kWorkTimetableName, 0, named, true);
    g_timetableFiles.g_unrepeatedSecondWeekLines = 0;
    return box.Image();
}

// The box that 期間 > 変更 shows when the new week shape has no room for lessons of the working
// timetable where they stood: seven lessons of the demo's first pieces, in the fifth period of the weekdays.
QImage LessonsLeftOutShot() {
    StartedProgram program("demo-jhs");
    FirstBox box;
    std::vector<LessonLeftOut> lessons;
    for (int piece = 1; piece <= g_store.g_pieceCount && lessons.size() < 7; ++piece) {
        const PieceRec& rec = g_store.g_pieces[std::size_t(piece - 1)];
        if (rec.classIndex < 1) continue;
        lessons.push_back({rec.classIndex, 1 + int(lessons.size()) % 5, 5, piece});
    }
    ShowLessonsLeftOut("TEMP9999", lessons, kLeftOutWrittenAsWork);
    return box.Image();
}

// The box that 期間 > 変更 of a period that is not the current one shows for a timetable saved in the
// period's folder (秋期 of 04/01-09/30) that the new week shape has no room for lessons of: the change
// wrote it at once with the placed pieces only, its files before kept as 秋期.BAK and 秋期.BK2.
QImage LessonsLeftOutOfPeriodShot() {
    StartedProgram program("demo-jhs");
    FirstBox box;
    std::vector<LessonLeftOut> lessons;
    for (int piece = 1; piece <= g_store.g_pieceCount && lessons.size() < 3; ++piece) {
        const PieceRec& rec = g_store.g_pieces[std::size_t(piece - 1)];
        if (rec.classIndex < 1) continue;
        lessons.push_back({rec.classIndex, 2 + int(lessons.size()), 2, piece});
    }
    ShowLessonsLeftOutOfPeriod("04/01-09/30", Utf8ToSjis("秋期"), lessons,
                               LeftOutWrittenAsSaved(Utf8ToSjis("秋期"), true, true));
    return box.Image();
}

// The box of a save (CYCLE01) refused because another window changed the period's week shape after
// this one read it: the folder's klmbas00.dat says the 変動 mode, this window still works in the weekly one.
QImage SaveInAnOldShapeShot() {
    StartedProgram program("demo-jhs");
    SetBasicSettingsLines(g_settings.g_dataFolder, {{20, "   3"}, {27, "   0"}});
    FirstBox box;
    static_cast<void>(SaveTimetableFiles(g_settings.g_dataFolder, "CYCLE01"));
    return box.Image();
}

// The question of 期間 when the current period is picked again after another program changed its week
// shape (to 5 + 5 変動 here) while this one holds work it could not write: the work saved under a new
// name as the new shape reads it, or let go.
QImage PeriodPickedAgainInAChangedShapeShot() {
    StartedProgram program("demo-jhs");
    SetBasicSettingsLines(g_settings.g_dataFolder, {{20, "   3"}, {27, "   0"}});
    g_placement.g_timetableModified = 1;
    FirstBox box;
    static_cast<void>(ReadPeriodAgainInShapeOfFolder(nullptr));
    g_placement.g_timetableModified = 0;
    return box.Image();
}

// The demo in a 6 + 5 cycle with 本番 saved and named by the period list, its first week holding
// four Saturday lessons of class 1 beside two weekday ones, so that the start opens it with them.
void SaturdayLessonsIn6Plus5(const fs::path& folder) {
    SetBasicSettingsLines(folder, {{20, "   1"}, {27, "   1"}});
    std::error_code ec;
    fs::copy_file(folder / "KLMATRB0.DAT", folder / "KLMATRB2.DAT", ec);
    HonbanSaved(folder);
    const auto line = ClassOneCellLine;
    const std::string header = "* KELMOR/2-DATA-FILE-TYPE=G\r\n";
    WriteCopyFile(folder / "本番.KLM", header + line(1, 1, 1) + line(2, 2, 1) + line(3, 6, 1) + line(4, 6, 2) +
                                         line(5, 6, 3) + line(6, 6, 4));
    WriteCopyFile(folder / "本番.KL2", header + line(1, 1, 2) + line(2, 3, 1));
    for (const char* name : {"本番.KLM", "本番.KL2"}) fs::last_write_time(folder / name, ShotFileTime(), ec);
}

// The program of SaturdayLessonsIn6Plus5 with that work changed and not written, after another window
// changed the whole year to 5 + 5 変動 (the folder's klmbas00.dat says so).
void ShapeChangedUnderSaturdayWork() {
    SetBasicSettingsLines(g_settings.g_dataFolder, {{20, "   3"}, {27, "   0"}});
    g_placement.g_timetableModified = 1;
}

// Answers every box as a user who keeps the work: はい to each question, OK to the rest.
class KeepTheWorkAnswers : public IMessageService {
public:
    int Show(const std::string&, const std::string&, unsigned flags) override {
        const unsigned buttons = flags & 0xF;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    }
};

// The program of SaturdayLessonsIn6Plus5 with that work changed and not written, after another window
// changed the whole year to 週時間割 of five days: neither the Saturdays nor the second week are held.
void WeeklyShapeUnderTwoWeekWork() {
    SetBasicSettingsLines(g_settings.g_dataFolder, {{8, "   5"}, {20, "   0"}, {27, "   0"}});
    g_placement.g_timetableModified = 1;
}

// That period picked again and its question answered はい: the question that follows names the
// lessons the changed shape has no cell for (the Saturdays of 5 + 5 by default), before anything is
// let go, the first of them and how many more, and offers to keep them (the box as it shows, closed
// with いいえ).
QImage PeriodPickedAgainLessonsNamedShot(const std::function<void()>& change = ShapeChangedUnderSaturdayWork) {
    StartedProgram program("demo-jhs", SaturdayLessonsIn6Plus5);
    if (!program.Frame()) return {};
    change();
    IMessageService& before = Messages();
    QtMessageService boxes;
    QImage image;
    boxes.onShown = [&image](QMessageBox& box) {
        QTimer::singleShot(0, &box, [&image, &box] {
            if (box.text().startsWith(QString::fromUtf8("この期間の時間割作成モードは")) && box.button(QMessageBox::Yes)) {
                box.button(QMessageBox::Yes)->click();
                return;
            }
            if (image.isNull()) image = WithCaption(box.grab().toImage(), box.windowTitle());
            if (QAbstractButton* no = box.escapeButton()) no->click();
            else box.done(0);
        });
    };
    SetMessageService(&boxes);
    static_cast<void>(ReadPeriodAgainInShapeOfFolder(nullptr));
    SetMessageService(&before);
    g_placement.g_timetableModified = 0;
    return image;
}

// 刷匠 entered on the demo with 本番 (the school's timetable, its Saturdays and second week placed)
// picked at start: the store is emptied for the print tool.
void EnterThePrintTool() {
    if (g_navigationPanel) g_navigationPanel->SelectTab(1);
    QApplication::processEvents();
}

// In 刷匠, 全先生時間割 of the 表示 menu: the box that says no timetable is loaded, in its place.
QImage PrintToolNoTimetableShot() {
    StartedProgram program("demo-jhs", SaturdayLessonsIn6Plus5);
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    EnterThePrintTool();
    FirstBox box(frame);
    frame->DispatchCommand(CMD_ALL_TEACHERS);
    return box.Image();
}

// In 刷匠, 時間割保存: the dialog as it opens, its name empty and no row picked, 本番 marked as the
// period's timetable.
QImage PrintToolSaveDialogShot() {
    StartedProgram program("demo-jhs", SaturdayLessonsIn6Plus5);
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    EnterThePrintTool();
    ShotDialogs dialogs;
    dialogs.Picture(CTimetableFileDlg::kDialogId);
    frame->DispatchCommand(CMD_TIMETABLE_SAVE);
    return dialogs.Image();
}

// In 刷匠, 時間割保存 of 本番 typed in: the question says the timetable holds no lesson and how many
// 本番 holds, over the dialog.
QImage PrintToolSaveEmptyQuestionShot() {
    StartedProgram program("demo-jhs", SaturdayLessonsIn6Plus5);
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    frame->showNormal();
    frame->resize(1024, 720);
    EnterThePrintTool();
    FirstBox box(frame);
    ShotDialogs dialogs;
    dialogs.Act(CTimetableFileDlg::kDialogId, [&](QDialog& dialog) {
        box.DrawOver(*frame, dialog);
        static_cast<CTimetableFileDlg&>(dialog).NameEdit()->SetSjisText(S("本番"));
        ClickDlgButton(&dialog, IDOK);
        if (dialog.isVisible()) ClickDlgButton(&dialog, IDCANCEL);
    });
    frame->DispatchCommand(CMD_TIMETABLE_SAVE);
    return box.Image();
}

// The same pick through ファイル > 期間 (its 期間変更 on 通年), both questions answered はい: the dialog
// of the save under a new name that follows opens with its name empty, not with 本番, which the
// folder holds and the period list names.
QImage PeriodPickedAgainSaveDialogShot() {
    StartedProgram program("demo-jhs", SaturdayLessonsIn6Plus5);
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    ShapeChangedUnderSaturdayWork();
    KeepTheWorkAnswers answers;
    IMessageService& before = Messages();
    SetMessageService(&answers);
    QImage image;
    {
        ShotDialogs dialogs;
        dialogs.Act(CPeriodListDlg::kDialogId, [](QDialog& dialog) {
            static_cast<CPeriodListDlg&>(dialog).Select(0);
            ClickDlgButton(&dialog, CPeriodListDlg::kSwitchId);
        });
        dialogs.Picture(CTimetableFileDlg::kDialogId);
        frame->DispatchCommand(CMD_PERIODS);
        image = dialogs.Image();
    }
    SetMessageService(&before);
    g_placement.g_timetableModified = 0;
    return image;
}

// The box of a later change of another period's week shape (09/04-12/22) that passes over none of
// its timetable 秋期's rows: the rows an earlier change passed over are still in the backup it kept.
QImage EarlierLeftOutKeptShot() {
    StartedProgram program("demo-jhs");
    FirstBox box;
    ShowMessage(PeriodBoxHeading("09/04-12/22") + EarlierLeftOutKeptText(Utf8ToSjis("秋期"), {"秋期.BAK"}), "時間割",
                MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return box.Image();
}

// The box after the save under a new name (W2NEW) that kept that work as it was made in its backups.
QImage WorkOfOldShapeKeptShot() {
    StartedProgram program("demo-jhs");
    FirstBox box;
    ShowMessage(WorkOfOldShapeKeptText("W2NEW", 12, "「W2NEW.BAK」と「W2NEW.BK2」"), "時間割",
                MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return box.Image();
}

// The box of a change of another period (04/01-07/31) from the weekly mode to 5 + 5 変動 for its
// timetable 前期: its second week written empty, with the lessons it no longer has every two weeks.
QImage SecondWeekWrittenEmptyShot() {
    StartedProgram program("demo-jhs");
    FirstBox box;
    const ScopedBoxHeading heading(PeriodBoxHeading("04/01-07/31"));
    ShowSecondWeekWritten(Utf8ToSjis("前期"), 212, 0);
    return box.Image();
}

// The box of a timetable picked in the data-setting dialog (本番, as the period list names it, then
// 実行) that another program took away before the start opens it: the start says so and opens
// nothing in its place.
QImage PickedTimetableMissingShot() {
    ShotDialogs dialogs;
    dialogs.Act(CDataSettingDlg::kDialogId, [](QDialog& dialog) {
        std::error_code ec;
        fs::remove(g_settings.g_dataFolder / "本番.KLM", ec);
        ClickDlgButton(&dialog, CDataSettingDlg::kExecuteButton);
    });
    FirstBox box;
    StartedProgram program("demo-jhs", HonbanSaved, false);
    return box.Image();
}

// The environment settings dialog as its command opens it.
QImage EnvSettingsDialogShot() {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    ShotDialogs dialogs;
    dialogs.Picture(CEnvSettingsDlg::kDialogId);
    frame->DispatchCommand(CMD_ENV_SETTINGS);
    return dialogs.Image();
}

// The help window as F1 on 自習監督検索 opens it.
// The help of 自習監督検索 (F1 on it), or the contents (ヘルプ > 目次) in a window as tall as the
// screen.
QImage HelpWindowShot(int command) {
    StartedProgram program("demo-jhs");
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    frame->DispatchCommand(CMD_SUPERVISOR_SEARCH);
    QApplication::processEvents();
    frame->DispatchCommand(command);
    CHelpWindow* help = CHelpWindow::Current();
    if (!help) return {};
    if (command == CMD_HELP_CONTENTS) help->resize(help->width(), 1000);
    QApplication::processEvents();
    return help->grab().toImage();
}

// The school-information dialog as 学校情報設定 of the data-setting dialog opens it on the demo.
QImage SchoolInfoDialogShot() {
    ShotFolder scratch("demo-jhs");
    g_settings.g_dataFolder = scratch.Folder();
    g_settings.g_updateSetting = kUpdateOff;
    CDataSettingDlg owner;
    DialogPicture picture(CSchoolInfoDlg::kDialogId);
    owner.OnSchoolInfo();
    return picture.Image();
}

// The subject picker of a special subject on the junior-high demo.
QImage SubjectPickerShot() {
    if (!LoadSample("demo-jhs")) return {};
    CSubjectPickerDlg picker(nullptr, kPickerSpecialSubject, 1);
    picker.InitDialog();
    picker.OnLButtonDown(2 * g_frameFonts.g_charWidth, 4 * g_frameFonts.g_lineHeight);
    return Grab(picker);
}

// The subject attribute dialog as the lesson list opens it for a lesson of 午前中がよい.
QImage SubjectAttributeShot() {
    if (!LoadSample("demo-jhs")) return {};
    CSubjectAttributeDlg dialog;
    dialog.entryValue = 1;
    dialog.InitDialog();
    return Grab(dialog);
}

// The sort-key dialog of the teacher lists.
QImage SortKeyShot() {
    CSortKeyDlg dialog;
    dialog.listKind = 208;
    dialog.InitDialog();
    return Grab(dialog);
}

// The code and name entry on the first teacher of the demo.
QImage CodeNameShot() {
    if (!LoadSample("demo-jhs")) return {};
    CCodeNameDlg dialog;
    dialog.kind = 208;
    for (int i = 0; i < g_store.g_codeDictCount; ++i) {
        const CodeDictRec& entry = g_store.g_codeDict[std::size_t(i)];
        if (entry.code[0] != 'T') continue;
        dialog.entryIndex = i;
        dialog.name = FieldHead(entry.name, 10, 8);
        dialog.abbreviation = FieldHead(entry.abbreviation, 5, 3);
        break;
    }
    dialog.InitDialog();
    return Grab(dialog);
}

// The other-name dialog of the first day's name.
QImage OtherNameShot() {
    if (!LoadSample("demo-jhs")) return {};
    SyncOtherNames();
    COtherNameDlg dialog;
    dialog.entry = 1;
    dialog.name = S("月");
    dialog.abbreviation = S("月");
    dialog.InitDialog();
    return Grab(dialog);
}


// ---- Exam timetable and supervisor search ----

// The exam timetable screen with three slots and a few cells filled through the screen's model.
void FillExamDemo(CMainFrame& frame) {
    for (const char* name : {"6/1 1st", "6/1 2nd", "6/2 1st"}) (void)AppendExamSlot(name);
    ExamConditionSettings none;
    none.enabled = {0, 0, 0, 0};
    for (int c = 0; c < 4; ++c) {
        (void)SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUBJECT, 0, c, c);
        (void)AssignExamSupervisor(none, EXAM_CLASS_ROWS, 0, c, c + 2);
        (void)SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUBJECT, 1, c, c + 4);
    }
    (void)AssignExamSupervisor(none, EXAM_CLASS_ROWS, 2, 0, 3);
    // The frame maximised again afterwards lays the screen out and draws it with the slots.
    if (CChildFrame* child = frame.ActiveChild()) child->showNormal();
}

QImage ExamSlotNameShot() {
    CExamSlotNameDlg dialog;
    return Grab(dialog);
}

QImage ExamConditionsShot() {
    CExamConditionsDlg dialog;
    return Grab(dialog);
}

QImage ExamDisplayShot() {
    CExamDisplayDlg dialog;
    return Grab(dialog);
}

QImage SupervisionCountShot() {
    CSupervisionCountDlg dialog;
    return Grab(dialog);
}

// 空き先生情報 for the second period of the first day, on the demo without a timetable.
QImage FreeTeacherShot() {
    if (!LoadSample("demo-jhs")) return {};
    CFreeTeacherDlg dialog(nullptr, 3, 1, 2);
    return Grab(dialog);
}

// The same dialog scrolled to its end with its bar's down arrow: the last teacher drawn whole.
QImage FreeTeacherEndShot() {
    if (!LoadSample("demo-jhs")) return {};
    CFreeTeacherDlg dialog(nullptr, 3, 1, 2);
    TableScrollBar* bar = dialog.Pane().Bar();
    for (int guard = 0; bar->value() < bar->maximum() && guard < 1000; ++guard)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    return Grab(dialog);
}

// ---- Piece set-up ----

// A piece screen opened by its command on the junior-high demo and worked on by step.
std::function<QImage()> PieceScreenShot(int command, std::function<void(CMainFrame&)> step = {},
                                        std::function<void(const fs::path&)> prepare = {}) {
    return ScreenShot(command, std::move(prepare), std::move(step));
}

// The first teacher of the demo with lessons of its own.
int TeacherWithLessons() {
    for (int t = 1; t <= g_store.g_teacherCount; ++t)
        if (CountAddLessonRows(ADD_TEACHER_LESSON, t) > 1) return t;
    return 1;
}

// A double click on a row of the load list that is open: the detail of that entity opens.
std::function<void(CMainFrame&)> OpenDetail(int row, bool fullListing = false) {
    return [row, fullListing](CMainFrame& frame) {
        CChildFrame* child = frame.ActiveChild();
        auto* list = child ? dynamic_cast<CScr210v*>(child->View()) : nullptr;
        if (!list) return;
        list->DoubleClickRow(row < 0 ? TeacherWithLessons() - 1 : row);
        for (int k = 0; k < 3; ++k) QApplication::processEvents();
        child = frame.ActiveChild();
        if (auto* detail = child ? dynamic_cast<CScr240v*>(child->View()) : nullptr; detail && fullListing)
            detail->SetFullListing(true);
    };
}

// The add-lesson dialog of a teacher, a lesson of two classes chosen and two classes marked.
QImage AddLessonDialogShot() {
    QImage image;
    PieceScreenShot(CMD_LESSONS_BY_TEACHER, [&image](CMainFrame& frame) {
        OpenDetail(-1)(frame);
        CChildFrame* child = frame.ActiveChild();
        auto* detail = child ? dynamic_cast<CScr240v*>(child->View()) : nullptr;
        if (!detail) return;
        const AddLessonChoice choice = AddLessonChoiceOf(ADD_TEACHER_LESSON, 0, detail->Entity());
        if (choice.row > 0) g_store.g_lessons[std::size_t(choice.row - 1)].classCount = 2;
        ShotDialogs dialogs;
        dialogs.Picture(CAddLessonDlg::kDialogId, [](QDialog& d) {
            auto& add = static_cast<CAddLessonDlg&>(d);
            add.ClickLessonRow(0);
            add.ClickClassRow(0);
            add.ClickClassRow(1);
        });
        frame.DispatchCommand(CMD_ADD_LESSON);
        image = dialogs.Image();
    })();
    return image;
}

// Replaces the first occurrence of from in a file of a demo's copy by to (nothing when absent).
void ReplaceInDemoFile(const fs::path& file, const std::string& from, const std::string& to) {
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) return;
    const std::size_t at = bytes.find(from);
    if (at == std::string::npos) return;
    bytes.replace(at, from.size(), to);
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

// The demo's first lesson given to a teacher the school does not have.
void UnknownTeacherDemo(const fs::path& folder) {
    ReplaceInDemoFile(folder / "KLMLESB0.DAT", "L0001     ,L000001001,S000000001,  1,T000000003,",
                      "L0001     ,L000001001,S000000001,  1,T000000999,");
}

// The senior-high demo's first two students each choosing a second lesson of their elective group
// 芸術選択, whose lessons share their periods.
void ConflictingStudentsDemo(const fs::path& folder) {
    for (const char* student : {"E000000001,0,", "E000000002,1,"}) {
        const std::string head = std::string(student) + "  1,  0,  2,C000000001,Q000000001,          \r\n";
        const std::string choice = "ECONT     ,0,  0,  0,  0,          ,          ,";
        const std::string first = student[9] == '1' ? "L0025     " : "L0026     ";
        ReplaceInDemoFile(folder / "KLMSTDB0.DAT", head + choice + first + "\r\n",
                          std::string(student) + "  2,  0,  4,C000000001,Q000000001,          \r\n" + choice + first +
                              "\r\n" + choice + "L0024     \r\n");
    }
}

// A list of the piece check, opened by its 表示 button.
std::function<QImage()> PieceCheckDialogShot(int check, int dialogId) {
    return [check, dialogId] {
        QImage image;
        PieceScreenShot(CMD_LESSON_CHECK, [&image, check, dialogId](CMainFrame& frame) {
            CChildFrame* child = frame.ActiveChild();
            auto* screen = child ? dynamic_cast<CScr390v*>(child->View()) : nullptr;
            if (!screen) return;
            ShotDialogs dialogs;
            dialogs.Picture(dialogId);
            screen->Show(check);
            image = dialogs.Image();
        }, UnknownTeacherDemo)();
        return image;
    };
}

// Two pairs of pieces of the first two classes, the second in either order.
void MakeTwoPairs(CMainFrame&) {
    const std::vector<int> first = ClassPieces(1), second = ClassPieces(2);
    if (first.size() < 2 || second.size() < 2) return;
    (void)CreatePiecePair(first[0], second[0]);
    (void)CreatePiecePair(first[1], second[1]);
    (void)TogglePiecePairOrder(2);
}

// ---- Events and the senior-high screens (on the senior-high demo) ----

template <class View>
View* ActiveView(CMainFrame& frame) {
    CChildFrame* child = frame.ActiveChild();
    return child ? dynamic_cast<View*>(child->View()) : nullptr;
}

// A screen of the senior-high demo opened by its command and worked on by step.
std::function<QImage()> SeniorScreenShot(int command, std::function<void(CMainFrame&)> step = {},
                                         std::function<void(const fs::path&)> prepare = {}) {
    return ScreenShot(command, std::move(prepare), std::move(step), "demo-shs");
}

// A yearly format of 16 days and 6 months a page, one event line of 8 bytes (the whole year on
// four landscape A4 pages).
void YearlyQuarterFormat(const fs::path& folder) {
    EventPrintFormatRec format;
    SetDefaultEventPrintFormat(format, true);
    format.ang = 1;
    format.yln = 210;
    format.xln = 297;
    format.lin = 24;
    format.evd = 1;
    format.lni = 8;
    format.mtd = 6;
    format.dyd = 16;
    std::snprintf(format.ctl, sizeof format.ctl, "%s", Utf8ToSjis("年間行事予定").c_str());
    const int saved = g_settings.g_updateSetting;
    g_settings.g_updateSetting = 0;
    (void)WriteEventPrintFormatFile(folder, "KLMPRNEY", format, true);
    g_settings.g_updateSetting = saved;
}

// A dialog that a step of the events screen opens, pictured.
std::function<QImage()> EventDialogShot(int dialogId, std::function<void(CScr170v&)> open) {
    return [dialogId, open] {
        QImage image;
        SeniorScreenShot(CMD_EVENTS, [&](CMainFrame& frame) {
            auto* view = ActiveView<CScr170v>(frame);
            if (!view) return;
            ShotDialogs dialogs;
            dialogs.Picture(dialogId);
            open(*view);
            image = dialogs.Image();
        })();
        return image;
    };
}

// Page 1 of a print kind of the events screen, as its preview renders it.
std::function<QImage()> EventPageShot(int kind) {
    return [kind] {
        ShotClock clock;
        QImage image;
        SeniorScreenShot(
            CMD_EVENTS,
            [&](CMainFrame& frame) {
                auto* view = ActiveView<CScr170v>(frame);
                if (!view) return;
                ShotDialogs dialogs;
                dialogs.Act(CEventPrintSelectDlg::kPreviewDialogId, [kind](QDialog& d) {
                    ClickDlgButton(&d, kind == 0 ? CEventPrintSelectDlg::kYearlyId
                                       : kind == 1 ? CEventPrintSelectDlg::kMonthlyId
                                                   : CEventPrintSelectDlg::kListId);
                    ClickDlgButton(&d, 1);  // OK
                });
                dialogs.Act(CPrintPreviewDlg::kDialogId,
                            [&image](QDialog& d) { image = static_cast<CPrintPreviewDlg&>(d).RenderPage(1, 110); });
                frame.DispatchCommand(CMD_PRINT_PREVIEW);
            },
            YearlyQuarterFormat)();
        return image;
    };
}

// A dialog of a senior-high screen, pictured as the command opens it.
std::function<QImage()> SeniorDialogShot(int screenCommand, int dialogId, std::function<void(CMainFrame&)> open) {
    return [screenCommand, dialogId, open] {
        QImage image;
        SeniorScreenShot(screenCommand, [&](CMainFrame& frame) {
            ShotDialogs dialogs;
            dialogs.Picture(dialogId);
            open(frame);
            image = dialogs.Image();
        })();
        return image;
    };
}

// The first three students of the demo choose both lessons of the science group (理科選択), whose
// members take the same slots: their choices collide and the pair has a count.
constexpr int kScienceGroup = 1;
void ChooseBothSciences() {
    ElectiveGroupRec physics{}, biology{};
    if (GetElectiveGroupMember(kScienceGroup, 1, physics) < 0 || GetElectiveGroupMember(kScienceGroup, 2, biology) < 0) return;
    const std::vector<int> lessons = ElectiveLessonRows();
    for (int n = 1; n <= 3; ++n) {
        const int head = GetStudentHeadIndex(n);
        for (std::size_t row = 0; row < lessons.size(); ++row) {
            const char* code = g_store.g_lessons[std::size_t(lessons[row])].code;
            const bool science = std::memcmp(code, physics.lessonCode, 10) == 0 || std::memcmp(code, biology.lessonCode, 10) == 0;
            if (science && StudentChoiceOf(head, code) == 0) (void)ToggleStudentChoice(head, int(row));
        }
    }
}

// After the choices of ChooseBothSciences, the screen of a command on the science group or the
// first student.
std::function<void(CMainFrame&)> WithBothSciences(int command) {
    return [command](CMainFrame& frame) {
        ChooseBothSciences();
        g_seniorHigh.g_selElectiveGroup = kScienceGroup;
        g_seniorHigh.g_selStudent = GetStudentHeadIndex(1);
        frame.DispatchCommand(command);
        for (int k = 0; k < 3; ++k) QApplication::processEvents();
    };
}

// ---- Editing by hand ----

// The manual exchange screen after automatic creation without optimisation: a piece parked, a piece
// in the hand with its hint row, and the advice box for the cell under the mouse.
class ExchangeShot {
public:
    ExchangeShot() : shot_(true, true) {
        if (!shot_.Frame()) return;
        shot_.Frame()->DispatchCommand(CMD_CREATE_SWAP);
        QApplication::processEvents();
        child_ = shot_.Frame()->ActiveChild();
        if (!child_ || child_->Screen() != SCREEN_MANUAL_SWAP) return;
        child_->resize(980, 600);
        QApplication::processEvents();
        view_ = dynamic_cast<CScr370v*>(child_->View());
        if (!view_) return;
        ManualExchange& exchange = view_->Exchange();
        exchange.DoubleClickCell(1, 1, 2);
        exchange.DoubleClickSlot(0);
        exchange.DoubleClickCell(2, 2, 3);
        view_->RefreshFromStore();
        // The remaining pieces of the held piece's class, and the advice on a cell in violation.
        view_->EntityCombo()->setCurrentIndex(1);
        emit view_->EntityCombo()->activated(1);
        MoveTo(view_->CellPoint(3, 1, 2));
    }
    void MoveTo(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view_->Canvas()->mapToGlobal(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view_->Canvas(), &move);
        QApplication::processEvents();
    }
    CChildFrame* Child() const { return view_ ? child_ : nullptr; }
    CScr370v* View() const { return view_; }

private:
    CreationShot shot_;
    CChildFrame* child_ = nullptr;
    CScr370v* view_ = nullptr;
};

QImage ManualExchangeShot() {
    ExchangeShot shot;
    return shot.Child() ? shot.Child()->grab().toImage() : QImage();
}

// The exchange screen after 縮小 twice: the combo boxes, the advice box and the parking row laid
// out for the smaller font at once.
QImage ManualExchangeZoomedShot() {
    ExchangeShot shot;
    if (!shot.Child()) return {};
    shot.View()->SlotPoint(kParkingSlots - 1);
    for (int i = 0; i < 2; ++i) shot.View()->OnScreenCommand(CMD_MANUAL_ZOOM_OUT);
    QApplication::processEvents();
    return shot.Child()->grab().toImage();
}

// The exchange screen made as low as its frame goes, its table scrolled to its last class with
// its bar: two rows of the table and the bar of its columns below them, inside the window.
QImage ManualExchangeLeastShot() {
    ExchangeShot shot;
    if (!shot.Child()) return {};
    shot.Child()->showNormal();
    shot.Child()->resize(980, 1);
    QApplication::processEvents();
    for (QScrollBar* bar : shot.View()->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->orientation() == Qt::Vertical) bar->setValue(bar->maximum());
    QApplication::processEvents();
    return shot.Child()->grab().toImage();
}

// The condition popup of a cell, opened by a right click on the exchange screen.
QImage CellPopupShot() {
    ExchangeShot shot;
    if (!shot.View()) return {};
    const QPoint at = shot.View()->CellPoint(3, 1, 2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(shot.View()->Canvas()->mapToGlobal(at)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(shot.View()->Canvas(), &press);
    QApplication::processEvents();
    CCellAttributePopup* popup = shot.View()->Popup();
    if (!popup) return {};
    QApplication::processEvents();
    return popup->grab().toImage();
}

// A copy of a demo as a cycle of eleven days (6 + 5), the second week's slots as the first's.
void ElevenDayCycle(const fs::path& folder) {
    SetBasicSettingsLines(folder, {{20, "   1"}, {27, "   1"}});
    std::error_code ec;
    fs::copy_file(folder / "KLMATRB0.DAT", folder / "KLMATRB2.DAT", ec);
}

// The manual creation screen of an eleven-day cycle after automatic placement, on the first class:
// both weeks side by side, days 7 to 11 the second week's.
QImage ManualCreationCycleShot() {
    StartedProgram program("demo-jhs", ElevenDayCycle);
    CMainFrame* frame = program.Frame();
    if (!frame) return {};
    frame->showNormal();
    frame->resize(1280, 860);
    frame->DispatchCommand(CMD_CREATE);
    QApplication::processEvents();
    {
        ShotDialogs dialogs;
        dialogs.Press(CAutoCreateDlg::kDialogId, CAutoCreateDlg::kExecuteButton);
        frame->DispatchCommand(CMD_CREATE_AUTO);
        QApplication::processEvents();
    }
    frame->DispatchCommand(CMD_CREATE_MANUAL);
    QApplication::processEvents();
    CChildFrame* child = frame->ActiveChild();
    if (!child || child->Screen() != SCREEN_MANUAL) return {};
    child->showMaximized();
    QApplication::processEvents();
    auto* view = dynamic_cast<CScr350v*>(child->View());
    if (!view) return {};
    view->ChooseEntity(1);
    QApplication::processEvents();
    return child->grab().toImage();
}

// The manual creation screen on the first class, three of its pieces taken out again.
QImage ManualCreationShot() {
    CreationShot shot(true, true);
    if (!shot.Frame()) return {};
    shot.Frame()->DispatchCommand(CMD_CREATE_MANUAL);
    QApplication::processEvents();
    CChildFrame* child = shot.Frame()->ActiveChild();
    if (!child || child->Screen() != SCREEN_MANUAL) return {};
    child->resize(820, 620);
    QApplication::processEvents();
    auto* view = dynamic_cast<CScr350v*>(child->View());
    if (!view) return {};
    view->ChooseEntity(1);
    view->Model().TakeOut(1, 1, 1, false);
    view->Model().TakeOut(1, 2, 3, false);
    view->Model().TakeOut(1, 3, 2, true);
    view->RefreshFromStore();
    QApplication::processEvents();
    return child->grab().toImage();
}

const std::map<std::string, std::function<QImage()>>& Shots() {
    static const std::map<std::string, std::function<QImage()>> shots = [] {
      std::map<std::string, std::function<QImage()>> all{
        {"main-window", MainWindowShot},
        {"main-window-screen-menu", MainWindowScreenMenuShot},
        // The program's ファイル menu in the file-group mode (モード変更 checked), and the 作成 menu.
        {"main-window-file-menu",
         [] {
             return MainWindowMenuShot(0, CMD_FILE_GROUP_MODE, [](CMainFrame& frame) {
                 g_settings.g_fileGroupMode = 1;
                 frame.UpdateCommandUi();
             });
         }},
        {"main-window-creation-menu", [] { return MainWindowMenuShot(3, CMD_CREATION_CONDITIONS); }},
        // The ファイル menu while 時間割作成 is the active screen: its own entries stand first.
        {"main-window-creation-screen-file-menu",
         [] {
             return MainWindowMenuShot(0, CMD_SCREEN_TIMETABLE_LOAD,
                                       [](CMainFrame& frame) { frame.DispatchCommand(CMD_CREATE); });
         }},
        {"room-list-print-question", RoomListPrintQuestionShot},
        {"output-refusal", OutputRefusalShot},
        // A character that Shift-JIS cannot hold in the second line of a file in UTF-8.
        {"name-file-character-refusal", [] { return NameFileRefusalShot("山田　花子\r\n𠮷野　一郎\r\n"); }},
        {"name-file-long-line-refusal",
         [] { return NameFileRefusalShot("山田　花子\r\n" + std::string(40, 'x') + "\r\n"); }},
        {"name-file-blank-line-refusal", [] { return NameFileRefusalShot("山田　花子\r\n\r\n佐藤　一郎\r\n"); }},
        {"name-file-utf16-refusal", [] { return NameFileRefusalShot(std::string("\xFF\xFE" "A\0B\0\r\0\n\0", 10)); }},
        {"name-file-no-names", [] { return NameFileRefusalShot(""); }},
        // A Mac's file whose semi-voiced mark composes with nothing: the mark on a dotted circle.
        {"name-file-combining-mark-refusal", [] { return NameFileRefusalShot("図書室\r\nア\xE3\x82\x9A\r\n"); }},
        // Japanese in UTF-8 and a line that reads as ﾐｶ in Shift-JIS and as ж in UTF-8.
        {"name-file-two-readings-refusal", [] { return NameFileRefusalShot("図書室\r\n\xD0\xB6\r\n体育館\r\n"); }},
        // 名称書出's file read back: the names longer than a record's 8 bytes, each with what was kept.
        {"name-file-shortened-names",
         [] { return NameFileRefusalShot(S("山本　浩二\r\n石田　学  \r\n渡辺　健一\r\nｺﾝﾋﾟｭｰﾀ室\r\n")); }},
        // 全クラス時間割's 書き出し to a file whose name holds a line break.
        {"output-control-character-refusal", [] { return AllClassesExportBoxShot(false, [] { return ScratchRoot() / "x\ny.csv"; }); }},
        {"timetable-save-blank-refusal", [] { return TimetableSaveBoxShot(QStringLiteral("期末 案"), true); }},
        {"timetable-save-character-refusal", [] { return TimetableSaveBoxShot(QStringLiteral("𠮷"), false); }},
        {"timetable-save-program-file-refusal", [] { return TimetableSaveBoxShot(QStringLiteral("KLMCODB0"), true); }},
        {"timetable-save-overwrite-question", [] { return TimetableSaveBoxShot(QStringLiteral("本番"), true); }},
        // 時間割保存 of 二学期案 where the data folder's file system takes no name outside ASCII (a FAT
        // stick): its question answered はい, the box that follows.
        {"timetable-save-name-the-file-system-cannot-hold", [] {
             TestFileFaults().onlyAsciiNames = true;
             const QImage image = TimetableSaveBoxShot(QStringLiteral("二学期案"), true, CMD_TIMETABLE_SAVE, HonbanSaved, 1);
             TestFileFaults().onlyAsciiNames = false;
             return image;
         }},
        {"basic-data-save-changed-elsewhere", [] { return ChangedElsewhereBoxShot(); }},
        {"basic-data-save-over-question", [] { return SaveOverChangesQuestionShot(); }},
        {"settings-changed-elsewhere", SettingsChangedElsewhereBoxShot},
        {"timetable-save-as-copy-question", [] { return SaveAsCopyQuestionShot(); }},
        {"term-settings-changed-elsewhere", [] { return TermSettingsChangedElsewhereShot(); }},
        {"period-change-drops-unsaved-tables-question", [] { return PeriodChangeDropsUnsavedTablesShot(); }},
        {"layout-set-save-working-name-refusal",
         [] { return TimetableSaveBoxShot(QStringLiteral("TEMP9999"), true, CMD_PLD_SAVE); }},
        {"second-week-file-missing", SecondWeekMissingShot},
        {"basic-data-save-finished-at-start", [] { return TableSaveCutShortShot(true); }},
        {"basic-data-save-undone-at-start", [] { return TableSaveCutShortShot(false); }},
        {"data-folder-held-by-another-program", FolderHeldByAnotherProgramShot},
        {"data-folder-lock-name-is-a-folder", LockNameIsAFolderShot},
        {"data-folder-without-byte-locks", FolderWithoutByteLocksShot},
        {"data-folder-held-at-start", FolderHeldAtStartShot},
        {"data-folder-lock-lost-before-a-commit", FolderLockLostShot},
        {"data-folder-held-by-a-remover", FolderHeldByARemoverShot},
        {"quit-with-nothing-to-write-while-held", QuitWithNothingToWriteWhileHeldShot},
        {"timetable-lines-not-placed", LinesNotPlacedShot},
        {"timetable-work-lines-not-placed", WorkLinesNotPlacedShot},
        {"timetable-work-lines-passed-over-by-change", WorkLinesPassedOverByChangeShot},
        {"second-week-set-aside", SecondWeekSetAsideShot},
        {"layout-work-left-unsaved", LayoutWorkLeftUnsavedShot},
        {"timetable-weekly-save-over-two-weeks", WeeklySaveOverATwoWeekNameShot},
        {"lesson-saturday-preferences-cleared", [] { return SaturdayPreferencesShot(false, false); }},
        {"lesson-saturday-preferences-restored", [] { return SaturdayPreferencesShot(true, false); }},
        {"special-subject-saturday-preferences-cleared", [] { return SaturdayPreferencesShot(false, true); }},
        {"special-subject-saturday-preferences-restored", [] { return SaturdayPreferencesShot(true, true); }},
        {"timetable-lessons-left-out", LessonsLeftOutShot},
        {"timetable-lessons-left-out-of-period", LessonsLeftOutOfPeriodShot},
        {"timetable-save-in-an-old-shape", SaveInAnOldShapeShot},
        {"period-picked-again-in-a-changed-shape", PeriodPickedAgainInAChangedShapeShot},
        {"period-picked-again-lessons-named", [] { return PeriodPickedAgainLessonsNamedShot(); }},
        {"period-picked-again-second-week-named", [] { return PeriodPickedAgainLessonsNamedShot(WeeklyShapeUnderTwoWeekWork); }},
        {"print-tool-no-timetable", PrintToolNoTimetableShot},
        {"print-tool-save-dialog", PrintToolSaveDialogShot},
        {"print-tool-save-empty-question", PrintToolSaveEmptyQuestionShot},
        {"period-picked-again-save-dialog", PeriodPickedAgainSaveDialogShot},
        {"timetable-work-of-old-shape-kept", WorkOfOldShapeKeptShot},
        {"timetable-second-week-written-empty", SecondWeekWrittenEmptyShot},
        {"timetable-earlier-left-out-kept", EarlierLeftOutKeptShot},
        {"picked-timetable-missing", PickedTimetableMissingShot},
        {"xml-style-sheet-name-refusal", XmlStyleSheetNameShot},
        {"navigation-panel", NavigationPanelShot},
        {"startup-dialog", StartupDialogShot},
        {"startup-dialog-honban", StartupDialogHonbanShot},
        {"title-dialog", TitleDialogShot},
        {"timetable-file-dialog", TimetableFileDialogShot},
        {"timetable-file-dialog-twins", TimetableFileTwinsShot},
        {"layout-set-delete-dialog-twins",
         [] { return SetTwinsShot(TFM_PLD_DELETE, "期末～案.PLD", {".PLD", ".PL1", ".PL2", ".BPD", ".BP1"}); }},
        {"exam-delete-dialog-twins",
         [] { return SetTwinsShot(TFM_EXAM_DELETE, "期末～案.SKN", {".SKN", ".SKD", ".BKN", ".BKD"}); }},
        {"timetable-file-dialog-period-spelling", TimetableFilePeriodSpellingShot},
        {"splash", SplashShot},
        {"about-dialog", AboutShot},
        {"file-progress", FileProgressShot}, {"progress", ProgressShot},   {"input-cells", InputCellsShot},
        {"cell-grid", CellGridShot},         {"drawn-controls", DrawnControlsShot},
        {"list-table", ListTableShot},
        {"slot-attribute-dialog", SlotAttributeDialogShot},
        {"selection-dialog", SelectionDialogShot},
        {"matrix-table", MatrixTableShot},
        {"numeric-keypad", NumericKeypadShot},
        {"month-calendar", MonthCalendarShot},
        {"band-list", BandListShot},
        {"creation-screen", CreationScreenShot},
        // The run dialogs of the two-week mode, with their week choice.
        {"auto-create-dialog",
         [] { return CreationDialogShot(CMD_CREATE_AUTO, CAutoCreateDlg::kDialogId, false, false, true); }},
        {"optimise-dialog", [] { return CreationDialogShot(CMD_CREATE_OPTIMISE, COptimiseDlg::kDialogId); }},
        {"initialise-dialog",
         [] { return CreationDialogShot(CMD_CREATE_INITIALISE, CPieceInitDlg::kDialogId, true, false, true); }},
        {"fix-dialog", [] { return CreationDialogShot(CMD_CREATE_FIX, CPieceFixDlg::kDialogId, true, false, true); }},
        {"violation-list",
         [] { return CreationDialogShot(CMD_CREATE_VIOLATIONS, CAbnormalPieceListDlg::kDialogId, true, true); }},
        {"creation-conditions", [] { return CreationMenuShot(CMD_CREATION_CONDITIONS, {}); }},
        {"inter-subject-rules", [] { return CreationMenuShot(CMD_SUBJECT_CONDITIONS, MakeTwoRules); }},
        {"subject-pair-dialog",
         [] {
             return CreationMenuShot(
                 CMD_SUBJECT_CONDITIONS,
                 [](QWidget& d, ShotDialogs&) { static_cast<CSubjectPairDlg&>(d).ClickRow(2); },
                 CSubjectPairDlg::kDialogId);
         }},
        {"piece-order",
         [] {
             return CreationMenuShot(CMD_LESSON_ORDER, [](QWidget& view, ShotDialogs&) {
                 if (auto* screen = dynamic_cast<CScr3g0v*>(&view))
                     for (int position : {2, 3, 7}) screen->ClickPosition(position);
             });
         }},
        {"piece-order-dialog", [] { return CreationMenuShot(CMD_LESSON_ORDER, {}, CPieceOrderDlg::kDialogId); }},
        {"screen-408-partial-fix", PartialFixShot},
        {"screen-407-allocation", [] { return AllocationShot(false); }},
        {"allocation-dialog", [] { return AllocationShot(true); }},
        {"screen-101-subject-names", ScreenShot(32768)},
        {"screen-202-subject-areas", ScreenShot(32802)},
        {"screen-203-school-duties", ScreenShot(32804)},
        {"screen-204-meetings", ScreenShot(32773)},
        {"screen-205-grades", ScreenShot(32774)},
        {"screen-206-classes", ScreenShot(32806)},
        {"screen-207-rooms", ScreenShot(32776)},
        {"screen-208-teachers", ScreenShot(32777)},
        {"screen-208-teachers-name-after-refusal", TeacherNameAfterRefusalShot},
        {"screen-208-teachers-name-pasted", TeacherNamePastedShot},
        {"screen-208-teachers-name-pasted-cell", [] { return TeacherCellPasteShot(1, QStringLiteral("田中\n一\r\n")); }},
        {"screen-208-teachers-name-bell-refusal", [] { return TeacherCellPasteShot(1, QStringLiteral("田中\a")); }},
        {"screen-208-teachers-block-paste-refusal", [] { return TeacherCellPasteShot(10, QStringLiteral("123")); }},
        {"screen-701-supervisor-search", ScreenShot(32805)},
        {"screen-702-exam-timetable", ScreenShot(32807, {}, FillExamDemo)},
        {"exam-slot-name-dialog", ExamSlotNameShot},
        {"exam-conditions-dialog", ExamConditionsShot},
        {"exam-display-dialog", ExamDisplayShot},
        {"supervision-count-dialog", SupervisionCountShot},
        {"free-teacher-dialog", FreeTeacherShot},
        {"free-teacher-dialog-end", FreeTeacherEndShot},
        {"screen-209-lessons", ScreenShot(32778)},
        {"screen-102-other-names", ScreenShot(32769)},
        {"screen-201-school-info", ScreenShot(32770)},
        {"screen-201-school-info-fixed", ScreenShot(32770, FixedTwoWeekDemo)},
        {"school-info-dialog", SchoolInfoDialogShot},
        {"period-list", [] { return PeriodListShot(CPeriodListDlg::kDialogId); }},
        {"period-dates-dialog",
         [] {
             return PeriodListShot(
                 CPeriodDatesDlg::kDialogId,
                 [](CPeriodListDlg& list) {
                     list.Select(2);
                     ClickDlgButton(&list, CPeriodListDlg::kChangeId);
                 });
         }},
        {"period-mode-dialog",
         [] {
             return PeriodListShot(CPeriodModeDlg::kDialogId,
                                   [](CPeriodListDlg& list) { ClickDlgButton(&list, CPeriodListDlg::kChangeId); });
         }},
        {"period-split-dialog", PeriodSplitShot},
        {"period-entry-dialog", PeriodEntryShot},
        {"new-data-dialog", NewDataShot},
        {"standard-class-dialog", StandardClassShot},
        {"import-export-dialog", ImportExportShot},
        {"wizard-00", [] { return WizardShot(0); }}, {"wizard-01", [] { return WizardShot(1); }},
        {"wizard-02", [] { return WizardShot(2); }}, {"wizard-03", [] { return WizardShot(3); }},
        {"wizard-04", [] { return WizardShot(4); }}, {"wizard-05", [] { return WizardShot(5); }},
        {"wizard-06", [] { return WizardShot(6); }}, {"wizard-07", [] { return WizardShot(7); }},
        {"wizard-08", [] { return WizardShot(8); }}, {"wizard-09", [] { return WizardShot(9); }},
        {"wizard-10", [] { return WizardShot(10); }}, {"wizard-11", [] { return WizardShot(11); }},
        {"new-school-00-data-setting", [] { return NewSchoolShot(0); }},
        {"new-school-01-school-info", [] { return NewSchoolShot(1); }},
        {"new-school-05-classes", [] { return NewSchoolShot(5); }},
        {"new-school-08-pieces", [] { return NewSchoolShot(8); }},
        {"new-school-09-timetable", [] { return NewSchoolShot(9); }},
        {"new-school-11-all-teachers", [] { return NewSchoolShot(11); }},
        {"env-settings-dialog", EnvSettingsDialogShot},
        {"subject-picker-dialog", SubjectPickerShot},
        {"subject-attribute-dialog", SubjectAttributeShot},
        {"sort-key-dialog", SortKeyShot},
        {"code-name-dialog", CodeNameShot},
        {"other-name-dialog", OtherNameShot},
        {"screen-302-lessons-by-teacher", PieceScreenShot(CMD_LESSONS_BY_TEACHER)},
        {"screen-303-lessons-by-class", PieceScreenShot(CMD_LESSONS_BY_CLASS)},
        {"screen-304-lessons-by-room", PieceScreenShot(CMD_LESSONS_BY_ROOM)},
        {"screen-308-teacher-pieces", PieceScreenShot(CMD_LESSONS_BY_TEACHER, OpenDetail(-1))},
        {"screen-309-class-pieces", PieceScreenShot(CMD_LESSONS_BY_CLASS, OpenDetail(0, true))},
        {"screen-310-room-pieces", PieceScreenShot(CMD_LESSONS_BY_ROOM, OpenDetail(0))},
        {"add-lesson-dialog", AddLessonDialogShot},
        {"screen-301-special-subjects", PieceScreenShot(CMD_SPECIAL_SUBJECTS)},
        {"screen-306-special-subject-detail",
         PieceScreenShot(CMD_SPECIAL_SUBJECTS,
                         [](CMainFrame& frame) {
                             CChildFrame* child = frame.ActiveChild();
                             if (auto* list = child ? dynamic_cast<CScr260v*>(child->View()) : nullptr)
                                 list->OnCellDoubleClick(0, 2);
                         })},
        {"screen-305-piece-links",
         PieceScreenShot(CMD_LESSON_LINKS,
                         [](CMainFrame& frame) {
                             MakeTwoPairs(frame);
                             CChildFrame* child = frame.ActiveChild();
                             if (auto* links = child ? dynamic_cast<CScr290v*>(child->View()) : nullptr)
                                 links->OnInitialUpdate();
                         })},
        {"piece-link-dialog",
         [] {
             QImage image;
             PieceScreenShot(CMD_LESSON_LINKS, [&image](CMainFrame& frame) {
                 ShotDialogs dialogs;
                 dialogs.Picture(CPieceLinkDlg::kDialogId, [](QDialog& d) {
                     auto& link = static_cast<CPieceLinkDlg&>(d);
                     link.ChooseClass(0, 1);
                     link.ChoosePiece(0, 0);
                     link.ChooseClass(1, 2);
                     link.ChoosePiece(1, 1);
                 });
                 frame.DispatchCommand(CMD_NEW_RECORD);
                 image = dialogs.Image();
             })();
             return image;
         }},
        {"special-subject-dialog",
         [] {
             QImage image;
             PieceScreenShot(CMD_SPECIAL_SUBJECTS, [&image](CMainFrame& frame) {
                 CChildFrame* child = frame.ActiveChild();
                 if (auto* list = child ? dynamic_cast<CScr260v*>(child->View()) : nullptr) list->OnCellDoubleClick(0, 2);
                 for (int k = 0; k < 3; ++k) QApplication::processEvents();
                 ShotDialogs dialogs;
                 dialogs.Picture(CSpecialSubjectDlg::kDialogId);
                 frame.DispatchCommand(CMD_CHANGE_SPECIAL_SUBJECT);
                 image = dialogs.Image();
             })();
             return image;
         }},
        {"help-window", [] { return HelpWindowShot(CMD_HELP); }},
        {"help-contents", [] { return HelpWindowShot(CMD_HELP_CONTENTS); }},
        {"screen-401-piece-check", PieceScreenShot(CMD_LESSON_CHECK, {}, UnknownTeacherDemo)},
        {"piece-consistency-dialog", PieceCheckDialogShot(0, CScr390v::kConsistencyDialog)},
        {"teacher-hours-dialog", PieceCheckDialogShot(1, CScr390v::kTeacherHoursDialog)},
        {"slot-teachers-dialog", PieceCheckDialogShot(2, CScr390v::kSlotTeachersDialog)},
        {"class-day-dialog", PieceCheckDialogShot(3, CScr390v::kClassDayDialog)},
        {"student-selection-check-dialog",
         [] {
             QImage image;
             SeniorScreenShot(CMD_LESSON_CHECK,
                              [&image](CMainFrame& frame) {
                                  auto* screen = ActiveView<CScr390v>(frame);
                                  if (!screen) return;
                                  ShotDialogs dialogs;
                                  dialogs.Picture(CStudentSelectionCheckDlg::kDialogId);
                                  screen->Show(4);
                                  image = dialogs.Image();
                              },
                              ConflictingStudentsDemo)();
             return image;
         }},
        {"screen-210-events",
         SeniorScreenShot(CMD_EVENTS,
                          [](CMainFrame& frame) {
                              if (auto* view = ActiveView<CScr170v>(frame)) view->ClickDay(7);
                          })},
        {"event-list-dialog", EventDialogShot(CEventListDlg::kDialogId, [](CScr170v& view) { view.OnRefer(); })},
        {"event-target-dialog",
         EventDialogShot(CEventTargetDlg::kDialogId,
                         [](CScr170v& view) {
                             view.ClickDay(7);
                             (void)view.OnScreenCommand(CScr170v::kChangeCommand);
                             view.ClickTarget(kEventTargetClasses);
                         })},
        {"event-print-select-dialog",
         EventDialogShot(CEventPrintSelectDlg::kPrintDialogId, [](CScr170v& view) { (void)view.OnScreenCommand(CMD_PRINT); })},
        {"event-yearly-page", EventPageShot(0)},
        {"event-monthly-page", EventPageShot(1)},
        {"event-list-page", EventPageShot(2)},
        {"screen-604-courses", SeniorScreenShot(32861)},
        {"screen-605-students", SeniorScreenShot(32862)},
        {"screen-606-elective-groups", SeniorScreenShot(CMD_ELECTIVE_GROUPS)},
        {"screen-806-course-detail", SeniorScreenShot(CMD_COURSE_DETAIL)},
        // The pointer on 科目追加: its prompt in the status bar.
        {"screen-806-course-add-prompt", SeniorScreenShot(CMD_COURSE_DETAIL,
                                                          [](CMainFrame& frame) {
                                                              auto* view = ActiveView<CScrCourse>(frame);
                                                              QWidget* add = view ? GetDlgItem(view, CScrCourse::kAddSubjectId) : nullptr;
                                                              if (add) frame.statusBar()->showMessage(add->statusTip());
                                                          })},
        {"screen-807-student-subjects", SeniorScreenShot(CMD_ELECTIVE_GROUPS, WithBothSciences(CMD_STUDENT_SUBJECTS))},
        {"screen-808-elective-group-detail", SeniorScreenShot(CMD_ELECTIVE_GROUPS, WithBothSciences(194))},
        {"screen-809-subject-selection", SeniorScreenShot(CMD_ELECTIVE_GROUPS, WithBothSciences(CMD_SUBJECT_SELECTION))},
        {"course-name-dialog",
         SeniorDialogShot(CMD_COURSE_DETAIL, CCourseNameDlg::kDialogId,
                          [](CMainFrame& frame) { frame.DispatchCommand(CScrCourse::kRenameCommand); })},
        {"elective-group-dialog",
         SeniorDialogShot(194, CElectiveGroupDlg::kDialogId,
                          [](CMainFrame& frame) { frame.DispatchCommand(CScr800s::kChangeCommand); })},
        {"selected-students-dialog",
         SeniorDialogShot(CMD_ELECTIVE_GROUPS, CSelectedStudentsDlg::kDialogId,
                          [](CMainFrame& frame) {
                              WithBothSciences(CMD_SUBJECT_SELECTION)(frame);
                              auto* view = ActiveView<WLsSelect>(frame);
                              if (!view) return;
                              const std::vector<std::vector<int>> counts = SubjectSelectionCounts(kScienceGroup);
                              for (std::size_t r = 0; r < counts.size(); ++r)
                                  for (std::size_t c = r + 1; c < counts.size(); ++c)
                                      if (counts[r][c] > 0) {
                                          view->DoubleClickCell(int(r), int(c));
                                          return;
                                      }
                          })},
        {"screen-406-hour-count", HourCountShot},
        {"screen-801-teaching-units", TeachingUnitShot},
        {"term-settings-dialog", TermSettingsShot},
        {"screen-802-curriculum", [] { return CurriculumShot(CMD_CURRICULUM, false); }},
        {"screen-804-curriculum-results", [] { return CurriculumShot(CMD_CURRICULUM_RESULTS, true); }},
        {"target-class-dialog",
         [] { return CurriculumShot(CMD_CURRICULUM, false, CTargetClassDlg::kDialogId, CCurriculumView::kTargetCommand); }},
        {"target-class-dialog-print", TargetClassPrintShot},
        {"curriculum-format-paper",
         [] { return CurriculumShot(CMD_CURRICULUM, false, CCurriculumFormatSheet::kDialogId,
                                    CCurriculumView::kFormatCommand, 0); }},
        {"curriculum-format-sheet",
         [] { return CurriculumShot(CMD_CURRICULUM_RESULTS, true, CCurriculumFormatSheet::kDialogId,
                                    CCurriculumView::kResultsFormatCommand); }},
        {"screen-803-lesson-records", [] { return LessonRecordsShot(); }},
        {"week-calendar-dialog", [] { return LessonRecordsShot(CWeekCalendarDlg::kDialogId); }},
        {"unit-breakdown-dialog", [] { return LessonRecordsShot(CUnitBreakdownDlg::kDialogId); }},
        {"screen-805-term-results", TermResultsShot},
        {"screen-805-term-results-low", TermResultsLowShot},
        {"print-805-term-results", TermResultsPrintedShot},
      };
      all.insert({{"screen-409-manual-exchange", ManualExchangeShot},
                  {"screen-409-manual-exchange-zoomed-out", ManualExchangeZoomedShot},
                  {"screen-409-manual-exchange-least", ManualExchangeLeastShot},
                  {"screen-410-manual-creation", ManualCreationShot},
                  {"screen-410-manual-creation-cycle", ManualCreationCycleShot},
                  {"cell-attribute-popup", CellPopupShot}});
      AddDisplayShots(all, FindSample, ScratchRoot());
      return all;
    }();
    return shots;
}
}  // namespace

namespace {
// --check-fit: every label, button and window title painted while a picture is taken is measured
// at the font it is drawn with; a text that does not fit its widget, or a line of a message that
// its box wraps, is reported with the picture's name ("cut: ..."), once per picture.
class FitChecker : public QObject {
public:
    void Begin(const std::string& shot) {
        shot_ = shot;
        seen_.clear();
    }
    int Cuts() const { return cuts_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object->isWidgetType()) Check(*static_cast<QWidget*>(object));
        return false;
    }

private:
    static QString Shown(QString text) {
        // The access key's "&" is not drawn; "&&" is one "&".
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        return text;
    }
    static int WidestLine(const QFontMetrics& fm, const QString& text) {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
        return widest;
    }
    void Report(const QWidget& w, const QString& text, int needs, int has) {
        const std::string key = std::string(w.metaObject()->className()) + "|" + text.toStdString();
        if (!seen_.insert(key).second) return;
        ++cuts_;
        std::printf("cut: %s: %s \"%s\" needs %d pixels, has %d\n", shot_.c_str(), w.metaObject()->className(),
                    text.toUtf8().constData(), needs, has);
    }
    void Check(QWidget& w) {
        if (!w.isVisible()) return;
        if (w.isWindow() && qobject_cast<QDialog*>(&w) && !w.windowTitle().isEmpty()) {
            // The title bar holds the caption beside the window's icon and its close button.
            const QString title = w.windowTitle();
            const int needs = CaptionWidth(title);
            if (w.width() < needs) Report(w, title, needs, w.width());
        }
        if (auto* label = qobject_cast<QLabel*>(&w)) {
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
                return;
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
            const QFontMetrics fm = label->fontMetrics();
            const QString text = label->buddy() ? Shown(label->text()) : label->text();
            if (label->wordWrap()) {
                // A message box wraps a line longer than it may be wide wherever a Japanese line
                // may break, inside a word too: its lines are the message's own.
                if (qobject_cast<QMessageBox*>(label->window()) && WidestLine(fm, text) > room.width()) {
                    Report(w, text, WidestLine(fm, text), room.width());
                    return;
                }
                const int needs = label->heightForWidth(label->width());
                if (needs > label->height()) Report(w, text, needs, label->height());
                return;
            }
            const int needs = WidestLine(fm, text) + std::max(label->indent(), 0);
            if (needs > room.width()) Report(w, text, needs, room.width());
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
            const QString text = Shown(button->text());
            if (text.isEmpty()) return;
            int needs = WidestLine(button->fontMetrics(), text);
            if (qobject_cast<QCheckBox*>(&w) || qobject_cast<QRadioButton*>(&w)) needs = button->sizeHint().width();
            else if (qobject_cast<QPushButton*>(&w)) needs += kButtonEdges;
            if (needs > button->width()) Report(w, text, needs, button->width());
            return;
        }
        if (auto* form = qobject_cast<CellDialogForm*>(&w)) {
            // The drawn labels: each line (split at "&") in the form's characters inside the bevel.
            for (const CLabelBox& label : form->labels) {
                std::string text = label.GetText();
                // The blanks at its end show nothing.
                while (text.ends_with(' ') || text.ends_with("\x81\x40")) text.resize(text.size() - (text.back() == ' ' ? 1 : 2));
                std::size_t widest = 0, start = 0;
                for (std::size_t end; (end = text.find('&', start)) != std::string::npos; start = end + 1)
                    widest = std::max(widest, end - start);
                widest = std::max(widest, text.size() - start);
                const int needs = int(widest) * g_frameFonts.g_charWidth + 2;
                if (needs > label.width) Report(w, QString::fromStdString(SjisToUtf8(text)), needs, label.width);
            }
            return;
        }
        if (auto* group = qobject_cast<QGroupBox*>(&w)) {
            const int needs = WidestLine(group->fontMetrics(), Shown(group->title())) + kButtonEdges;
            if (!group->title().isEmpty() && needs > group->width()) Report(w, group->title(), needs, group->width());
        }
    }

    // Pixels of a push button's frame around its text.
    static constexpr int kButtonEdges = 4;
    std::string shot_;
    std::set<std::string> seen_;
    int cuts_ = 0;
};

int Usage(std::FILE* out, int status) {
    std::fprintf(out,
                 "usage: kelmor-shots [--check-fit] [--scratch FOLDER] OUTDIR [names...]\n"
                 "       kelmor-shots --help\n"
                 "--check-fit reports every label, button or window title whose text does not fit it,\n"
                 "and every line of a message box that the box wraps (\"cut: ...\"); it ends with\n"
                 "status 3 when there is one.\n"
                 "--scratch copies the demo data into FOLDER/kelmor-shots, not into the temporary\n"
                 "folder's; a run waits only for another run given the same folder.\n"
                 "Renders controls offscreen into OUTDIR/<name>.png (every control when no name is given).\n"
                 "A name or folder that starts with \"-\" follows \"--\".\nnames:");
    for (const auto& [name, shot] : Shots()) std::fprintf(out, " %s", name.c_str());
    std::fprintf(out, "\n");
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    StartProgram();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The arguments are read before anything is drawn or written: an option is never taken for the
    // output folder, and a name that is no control writes nothing.
    std::vector<std::string> operands;
    bool optionsEnd = false;
    bool checkFit = false;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (arg == "--help" || arg == "-h")) {
            return Usage(stdout, 0);
        } else if (!optionsEnd && arg == "--check-fit") {
            checkFit = true;
        } else if (!optionsEnd && arg == "--scratch") {
            if (k + 1 == argc || std::string(argv[k + 1]).empty()) {
                std::fprintf(stderr, "kelmor-shots: --scratch needs a folder\n");
                return Usage(stderr, 2);
            }
            std::error_code ec;
            ScratchParent() = fs::absolute(argv[++k], ec);
        } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "kelmor-shots: unknown option %s\n", arg.c_str());
            return Usage(stderr, 2);
        } else {
            operands.push_back(arg);
        }
    }
    if (operands.empty()) return Usage(stderr, 2);
    for (std::size_t k = 1; k < operands.size(); ++k)
        if (Shots().find(operands[k]) == Shots().end()) {
            std::fprintf(stderr, "kelmor-shots: no control named %s\n", operands[k].c_str());
            return Usage(stderr, 2);
        }
    QApplication app(argc, argv);
    SetupApplicationFont(app);
    InstallQtTranslations(app);
    std::error_code ec;
    const fs::path out = fs::absolute(operands[0], ec);
    fs::create_directories(out, ec);
    fs::create_directories(ScratchRoot().parent_path(), ec);
    QLockFile scratchLock(QString::fromStdString((ScratchRoot().parent_path() / "kelmor-shots.lock").string()));
    if (!scratchLock.lock()) {
        std::fprintf(stderr, "kelmor-shots: cannot lock the scratch folder %s\n", ScratchRoot().string().c_str());
        return 1;
    }
    std::vector<std::string> names(operands.begin() + 1, operands.end());
    if (names.empty())
        for (const auto& [name, shot] : Shots()) names.push_back(name);
    FitChecker fit;
    if (checkFit) app.installEventFilter(&fit);
    int failures = 0;
    for (const std::string& name : names) {
        auto it = Shots().find(name);
        if (it == Shots().end()) {
            std::fprintf(stderr, "kelmor-shots: no control named %s\n", name.c_str());
            ++failures;
            continue;
        }
        FreshState();
        fit.Begin(name);
        const QImage image = it->second();
        Settle();
        if (!Save(image, out / (name + ".png"))) ++failures;
    }
    fs::remove_all(ScratchRoot(), ec);
    if (failures != 0) return 1;
    return fit.Cuts() == 0 ? 0 : 3;
}
