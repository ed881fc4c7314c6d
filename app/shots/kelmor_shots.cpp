// Renders controls offscreen into PNG files, to look at them without a display:
//   kelmor-shots OUTDIR [names...]
// With no names every control is rendered. Each file is OUTDIR/<name>.png.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "data/state.h"
#include "data/styled_line.h"
#include "platform/application_font.h"
#include "platform/qt_draw_context.h"
#include "platform/sjis_codec.h"
#include "ui/cell_grid.h"
#include "ui/drawn_controls.h"
#include "ui/frame_fonts.h"
#include "ui/input_cell_form.h"
#include "ui/input_cells.h"
#include "ui/layout.h"
#include "ui/progress_dialogs.h"

namespace fs = std::filesystem;

namespace {
// The literals here are UTF-8, while the drawn controls and font names are given Shift_JIS. The
// progress box in ProgressShot gets its text unconverted.
std::string S(const char* utf8) { return Utf8ToSjis(utf8); }

// The standard fonts as the frame makes them on this screen, and the layout unit from them.
void SetUpFonts() {
    CreatePointFont(nullptr, &g_frameFonts.g_displayFont, S("ＭＳ ゴシック"), 12);
    CreatePointFont(nullptr, &g_frameFonts.g_smallFont, S("ＭＳ ゴシック"), 9);
    // Measuring needs something to paint on but draws nothing that is kept, so one pixel is
    // enough.
    QImage probe(1, 1, QImage::Format_RGB32);
    QtDrawContext dc(&probe);
    MeasureDisplayFont(dc);
    // Comes after the measuring because it builds on the measured line height: 16 gives a row of
    // 18.
    g_frameFonts.g_rowHeight = g_frameFonts.g_lineHeight + 2;
}

// Written paths go to standard output and failures to standard error, so the list of files can be
// piped on. A null image also ends up as a failure, since QImage refuses to save one.
bool Save(const QImage& image, const fs::path& file) {
    if (!image.save(QString::fromStdString(file.string()), "PNG")) {
        std::fprintf(stderr, "kelmor-shots: cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
}

// Events are run between showing and grabbing so that pending layout and paint work is done first.
// The result is a copy and outlives the widget, which the callers keep on their own stack.
QImage Grab(QWidget& widget) {
    widget.show();
    QApplication::processEvents();
    return widget.grab().toImage();
}

// Step count and mode are set before Create, and the step is reported once the dialog is shown; 13
// of 20 leaves it part way through.
QImage FileProgressShot() {
    CFileProgressDlg dialog;
    dialog.steps = 20;
    dialog.mode = FILE_PROGRESS_DATA_READ;
    dialog.Create();
    dialog.show();
    dialog.OnProgressStep(13);
    return Grab(dialog);
}

// The owner is declared before the box so that it is destroyed after it, and it is never shown
// itself. The image is taken before Close.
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

// Positions are multiples of the measured character width and line height, so SetUpFonts must have
// run. With a width of 8, the name label spans 8 to 55 and its cell starts at 64.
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
    // Ownership passes to the form; the reference is only for setting the cell up.
    CInputCell& name = form.AddCell(std::make_unique<CInputCell>());
    name.SetRect(8 * c, l / 2, 28 * c + 1, l / 2 + l + 5);
    name.SetAttr(9, 20);
    name.SetText(S("山田　太郎"));
    CInputCell& hours = form.AddCell(std::make_unique<CInputCell>());
    hours.SetRect(38 * c, l / 2, 42 * c + 1, l / 2 + l + 5);
    hours.SetAttr(8, 1);
    hours.SetAttr(9, 3);
    hours.SetAttr(12, 24);
    CInputCell& start = form.AddCell(std::make_unique<CInputCell>());
    start.SetRect(44 * c, l / 2, 50 * c + 1, l / 2 + l + 5);
    start.SetAttr(9, 5);
    start.SetText(S("4月"));
    form.Redraw();
    form.show();
    form.BeginCellEdit(2);
    {
        // The labels are not among the form's cells, so they are drawn here by hand. The block
        // ends the context before the form is grabbed.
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
    // Whole-number arithmetic: a line height of 16 gives 35 for the header row and 19 for the
    // others.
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
        // Column comes before row in the grid's calls. The sum makes neighbouring cells differ:
        // column 1 of row 1 shows 2, column 2 shows 3.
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
    // Row heights are rounded down before they are multiplied, as they were when set: five rows of
    // 19 make 95, where 5 * 16 * 12 / 10 would give 96 and leave a stray pixel.
    grid.resize(w, l * 22 / 10 + (rows - 1) * (l * 12 / 10));
    grid.Select(2, 1);
    return Grab(grid);
}

// These controls are no widgets: each is painted once into the view through a display context and
// is gone at the end of the block. The view must therefore be shown, and its first paint handled,
// before they are drawn. That is why Grab, which shows and runs events last, is not used here.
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
        // Leaves half a character free at either side: with a width of 8 the frame runs from 4 to
        // 315 in a view of 320.
        frame.SetRect(c / 2, l / 2, 40 * c - c / 2 - 1, 8 * l - l / 2);
        frame.SetText(S("学期の区分"));
        frame.Draw(*dc);
        CLabelBox header;
        header.SetRect(2 * c, 2 * l, 12 * c, 2 * l + 2 * l + 3);
        header.SetAttr(5, 2);
        header.SetText(S("第1&学期"));
        header.Draw(*dc);
        CLabelBox sunken;
        sunken.SetRect(14 * c, 2 * l, 24 * c, 3 * l + 3);
        sunken.SetAttr(6, 1);
        sunken.SetColor(10, RGB(255, 255, 255));
        sunken.SetText(S("時数 12"));
        sunken.Draw(*dc);
        CRadioBox on, off;
        on.SetRect(2 * c, 5 * l, 18 * c, 6 * l);
        on.SetAttr(11, 1);
        on.SetText(S("週ごと"));
        on.Draw(*dc);
        off.SetRect(20 * c, 5 * l, 36 * c, 6 * l);
        off.SetText(S("隔週"));
        off.Draw(*dc);
    }
    return view.grab().toImage();
}

// The map is ordered by name, so the usage text and a run without names both go alphabetically,
// from cell-grid to progress. Nothing is rendered until an entry is called. A new picture needs
// only an entry here.
const std::map<std::string, std::function<QImage()>>& Shots() {
    static const std::map<std::string, std::function<QImage()>> shots{
        {"file-progress", FileProgressShot}, {"progress", ProgressShot},   {"input-cells", InputCellsShot},
        {"cell-grid", CellGridShot},         {"drawn-controls", DrawnControlsShot},
    };
    return shots;
}
}  // namespace

// Returns 2 when no folder is given, 1 when at least one picture failed and 0 otherwise.
int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform plugin when constructed. The final 0
    // keeps a value already set, so a run can still be sent to a real display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelmor-shots OUTDIR [names...]\nnames:");
        for (const auto& [name, shot] : Shots()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    QApplication app(argc, argv);
    SetupApplicationFont(app);
    // Needs the application for its fonts, and has to come before the pictures, which take their
    // sizes from the measured values.
    SetUpFonts();
    const fs::path out = argv[1];
    std::error_code ec;
    // The error code form keeps this from throwing; a folder that could not be made shows up below
    // as a failed save for each picture.
    fs::create_directories(out, ec);
    std::vector<std::string> names;
    for (int k = 2; k < argc; ++k) names.emplace_back(argv[k]);
    if (names.empty())
        for (const auto& [name, shot] : Shots()) names.push_back(name);
    int failures = 0;
    // An unknown name or a failed save is counted and the rest still run. A name given twice is
    // rendered twice into the same file.
    for (const std::string& name : names) {
        auto it = Shots().find(name);
        if (it == Shots().end()) {
            std::fprintf(stderr, "kelmor-shots: no control named %s\n", name.c_str());
            ++failures;
            continue;
        }
        if (!Save(it->second(), out / (name + ".png"))) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
