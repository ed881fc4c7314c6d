#include "screens/display/display_view.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <QWheelEvent>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/timetable/grids.h"
#include "models/display/comparison.h"
#include "models/files/timetable_files.h"
#include "models/print/pld_file.h"
#include "models/print/print_templates.h"
#include "models/print/print_tool.h"
#include "models/print/printer.h"
#include "models/print/timetable_pages.h"
#include "models/print/view_print.h"
#include "platform/modal_dialog.h"
#include "platform/qt_draw_context.h"
#include "platform/sjis_codec.h"
#include "screens/common/display_dialogs.h"
#include "screens/common/display_font.h"
#include "screens/common/export_commands.h"
#include "screens/common/screen_printing.h"
#include "screens/display/print_format_dialog.h"
#include "screens/display/template_manager_dialog.h"
#include "shell/command_ids.h"
#include "shell/screen_frame.h"
#include "shell/screen_views.h"
#include "shell/shell.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"
#include "ui/selection_dialog.h"

namespace {
constexpr int kWeekBar = 303;
constexpr int kWeek1Command = 1009, kWeek2Command = 1006, kBothWeeksCommand = 1007;
// The format dialogs: 490 on copies, 489 and 491 in the menus of the one-entity and all-entity
// screens, all taken back on OK.
constexpr int kFormatCommands[] = {CMD_FORMAT, 489, 491};
constexpr char kDisplayCaption[] = "時間割表示";

int WeekOfCommand(int id) {
    switch (id) {
    case kWeek1Command: return 0;
    case kWeek2Command: return 1;
    case kBothWeeksCommand: return 2;
    default: return -1;
    }
}

// The scroll code of a slider action.
int ScrollCodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SCROLL_LINE_DOWN;
    case QAbstractSlider::SliderSingleStepSub: return SCROLL_LINE_UP;
    case QAbstractSlider::SliderPageStepAdd: return SCROLL_PAGE_DOWN;
    case QAbstractSlider::SliderPageStepSub: return SCROLL_PAGE_UP;
    case QAbstractSlider::SliderMove: return SCROLL_THUMB_TRACK;
    default: return SCROLL_END;
    }
}

// The print of a view: the template it shows, its week, the print-layout mode.
ViewPrintOptions PrintOptionsOf(int screen, int week, const std::string& templateName) {
    ViewPrintOptions options;
    options.screen = screen;
    options.week = week;
    options.templateName = templateName;
    options.printToolMode = g_gridWork.g_printToolMode == 1;
    return options;
}

bool PrintView(QWidget* owner, const ViewPrintOptions& options) {
    if (!ScreenOnPreparePrinting(owner)) return false;
    QtPrintJobHost host(owner);
    return PrintTimetableView(options, host) == PRINT_DONE;
}

void PreviewView(QWidget* owner, ViewPrintOptions options) {
    TimetablePrintRequest request;
    options.preview = true;
    if (PrepareViewPrint(options, request) != PRINT_DONE) return;
    options.preview = false;  // a print from the preview checks as a print
    ScreenPrintSource source;
    source.mode = ScreenOnPrepareDC(FormatDevMode(request.format.siz, request.format.ang, request.format.yln,
                                                  request.format.xln));
    source.begin = [request](IDrawContext&) {
        return CountTimetablePages(request.layout, request.format, request.screen, request.week, g_printer.g_screenDpiY);
    };
    source.drawPage = [request](IDrawContext& dc, int page) {
        DrawTemplatePage(request.layout, request.format, request.week, page, request.screen, dc,
                         g_printer.g_screenDpiX, g_printer.g_screenDpiY);
    };
    source.print = [owner, options] { return PrintView(owner, options); };
    ScreenOnFilePrintPreview(owner, source);
}

// A tooltip text as the window shows it: UTF-8, lines ended by line feeds.
QString TooltipText(const std::string& sjis) {
    QString text = QString::fromStdString(SjisToUtf8(sjis));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\t'), QStringLiteral("  "));
    return text;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// The canvas

CTimetableCanvas::CTimetableCanvas(QWidget* parent) : DrawnView(parent) {
    SetBackground(g_drawing.g_btnFaceColor);
    setMouseTracking(true);
}

void CTimetableCanvas::OnDraw(IDrawContext& dc) {
    tooltips.clear();
    DrawRect all{0, 0, width(), height()};
    dc.FillSolidRect(all, g_drawing.g_btnFaceColor);
    if (draw) draw(dc);
    if (drawn) drawn();
}

QString CTimetableCanvas::TooltipAt(int x, int y) const {
    for (const CellTooltipRect& tip : tooltips)
        if (x >= tip.rect.left && x < tip.rect.right && y >= tip.rect.top && y < tip.rect.bottom)
            return TooltipText(tip.text);
    return {};
}

bool CTimetableCanvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = TooltipAt(help->pos().x(), help->pos().y());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return DrawnView::event(event);
}

void CTimetableCanvas::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const int notches = delta.y() != 0 ? delta.y() : delta.x();
    if (notches == 0 || !wheel) {
        event->ignore();
        return;
    }
    // Three lines a notch, as the system sets it; at least one line however little it turned.
    int lines = -notches * QApplication::wheelScrollLines() / 120;
    if (lines == 0) lines = notches > 0 ? -1 : 1;
    wheel(lines);
    event->accept();
}

void CTimetableCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && click) click(int(event->position().x()), int(event->position().y()));
    DrawnView::mousePressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The view

CDisplayView::CDisplayView(IScreenFrame& frame) : CScreenView(frame) {
    info_ = FindDisplayScreen(Screen());
    if (!info_) info_ = FindDisplayScreen(501);
    canvas_ = new CTimetableCanvas(this);
    canvas_->draw = [this](IDrawContext& dc) {
        const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
        const int mode = dc.SetBkMode(TRANSPARENT);
        DrawView(dc);
        dc.SetBkMode(mode);
        dc.SelectFont(previous);
    };
    canvas_->click = [this](int x, int y) { OnCanvasClick(x, y); };
    canvas_->drawn = [this] { LayoutScrollBars(); };
    canvas_->wheel = [this](int lines) { OnWheel(lines); };
    for (auto* bar : {&vbar_, &hbar_}) {
        const bool vertical = bar == &vbar_;
        *bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, canvas_);
        QScrollBar* made = *bar;
        made->hide();
        connect(made, &QAbstractSlider::actionTriggered, this,
                [this, made, vertical](int action) { OnBarAction(made, vertical, action); });
        connect(made, &QAbstractSlider::valueChanged, this, [this, vertical](int value) {
            if (!placingBars_) OnScrolled(vertical, value);
        });
    }
    AddCommands();
}

void CDisplayView::OnInitialUpdate() {
    g_drawing.g_pageOutput = 0;
    UseZoomableDisplayFont(this);
    week_ = 0;
    g_displayViews.g_displayWeek = 0;
    // A template is named by its file name, as the selection file keeps it; a comparison keeps the
    // base name of its display settings file.
    const std::string read = LoadDisplayLayout(Screen(), layout_, format_);
    templateName_ = info_->comparison || read.empty() ? read : read + ".DAT";
    openedTemplateName_ = templateName_;
    layoutEdited_ = false;
    if (IShell* shell = Shell()) {
        shell->AddDialogBarCommand(kWeekBar, kWeek1Command, "１週目", true);
        shell->AddDialogBarCommand(kWeekBar, kWeek2Command, "２週目", true);
        shell->AddDialogBarCommand(kWeekBar, kBothWeeksCommand, "全部", true);
    }
    SetCaption();
    if (g_gridWork.g_printToolMode == 1 && PrintToolKindOfScreenCode(Screen()) > 0) {
        // The print-layout screen shows its kind's edits: the work set while they are unsaved,
        // else the layout set chosen last.
        if (LoadPrintToolKind(Screen()) == kPldLoadedPartly)
            ShowMessage(PldLoadProblemText(), "刷匠", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    }
}

void CDisplayView::EditPrintToolCell(int gridKind, int entity, int day, int period) {
    const auto& editor = RegisteredPrintContentEditor();
    if (!editor) {
        NotAvailable();
        return;
    }
    PrintContentEditRequest request;
    request.gridKind = gridKind;
    request.entity = entity;
    request.day = day;
    request.period = period;
    request.layout = layout_;
    // The sheet of every entity guides a copy in the guidance line.
    if (info_->allEntities && !info_->comparison)
        request.copyState = [this](int state, const std::string& copied) { OnCopyState(state, copied); };
    editor(this, request);
    RedrawView();
}

void CDisplayView::OnCopyState(int state, const std::string& copied) {
    const bool shown = guidance_ == kGuidanceCopyTarget;
    guidance_ = state == PRINT_EDIT_COPY_TARGET   ? kGuidanceCopyTarget
                : state == PRINT_EDIT_COPY_SOURCE ? kGuidanceCopySource
                                                  : kGuidanceIdle;
    IShell* shell = Shell();
    if (!shell) return;
    if (guidance_ == kGuidanceCopyTarget)
        shell->SetGuidanceText(QString::fromUtf8("複写先を指定してください［") +
                               QString::fromStdString(SjisToUtf8(copied)) + QString::fromUtf8("］"));
    else if (shown)
        shell->SetGuidanceText(QString());
}

void CDisplayView::resizeEvent(QResizeEvent* event) {
    CScreenView::resizeEvent(event);
    // The canvas draws itself at its new size and the bars follow its drawing.
    canvas_->setGeometry(0, 0, width(), height());
}

void CDisplayView::OnWheel(int lines) {
    QScrollBar* bar = vbar_->isVisible() ? vbar_ : hbar_->isVisible() ? hbar_ : nullptr;
    if (bar) bar->setValue(bar->value() + lines * bar->singleStep());
}

DisplayEnv CDisplayView::ScreenEnv(IDrawContext* dc, bool withTooltips) {
    DisplayEnv env;
    env.dc = dc;
    env.charW = g_frameFonts.g_charWidthF;
    env.lineH = g_frameFonts.g_lineHeightF;
    if (withTooltips && g_gridWork.g_printToolMode != 1) env.tooltips = &canvas_->tooltips;
    return env;
}

void CDisplayView::RedrawView() { canvas_->Redraw(); }

void CDisplayView::RedrawDisplayViews() {
    IShell* shell = Shell();
    if (!shell) return;
    for (IScreenFrame* frame : shell->ScreenFrames())
        if (auto* view = dynamic_cast<CDisplayView*>(frame->View())) view->RedrawView();
}

void CDisplayView::PlaceBar(QScrollBar* bar, int maximum, int position, int page, const QRect& where) {
    placingBars_ = true;
    const QSignalBlocker block(bar);
    bar->setRange(0, std::max(maximum, 0));
    bar->setPageStep(std::max(page, 1));
    bar->setValue(position);
    bar->setGeometry(where);
    bar->setVisible(maximum > 0 && where.width() > 0 && where.height() > 0);
    placingBars_ = false;
}

void CDisplayView::OnBarAction(QScrollBar* bar, bool /*vertical*/, int action) {
    const int code = ScrollCodeOf(action);
    if (code == SCROLL_END) return;
    bar->setSliderPosition(
        ScrollPosition(bar->value(), code, bar->sliderPosition(), bar->pageStep(), bar->maximum(), true));
}

void CDisplayView::SetCaption() {
    if (!info_->comparison) return;
    const std::string name = SjisToUtf8(ComparedTimetableName());
    QString caption = QString::fromUtf8(info_->title);
    if (!name.empty()) caption += QStringLiteral("：") + QString::fromStdString(name);
    Frame().Window().setWindowTitle(caption);
}

void CDisplayView::NotAvailable() const {
    ShowMessage(kFunctionNotAvailableText, kDisplayCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

void CDisplayView::AddCommands() {
    if (info_->comparison) commands_.Add(CMD_COMPARE, [this] { OnCompare(); });
    // The week buttons choose among the weeks of a two-week or cycle timetable only.
    commands_.Add({kWeek1Command, kWeek2Command, kBothWeeksCommand}, [this](int id) {
        week_ = WeekOfCommand(id);
        g_displayViews.g_displayWeek = week_;
        RedrawView();
    }, [this](int id) { return CommandUiState{g_settings.g_timetableMode > TT_MODE_WEEKLY, week_ == WeekOfCommand(id)}; });
    commands_.Add({CMD_LINE_STYLES_ALL, CMD_LINE_STYLES_ONE}, [this](int) { OnLineStyles(); });
    commands_.Add(CMD_FONT, [this] { OnDisplayFont(); });
    commands_.Add({CMD_ZOOM_IN, CMD_ZOOM_OUT}, [this](int id) { ZoomFont(id == CMD_ZOOM_IN); });
    // The rows are sorted in the print-layout mode only.
    commands_.Add(CMD_SORT, [this] { OnSort(); }, [] { return CommandUiState{g_gridWork.g_printToolMode == 1}; });
    commands_.Add(CMD_PRINT, [this] {
        const ViewPrintOptions options = PrintOptions();
        if (info_->comparison) {
            // A comparison asks before it prints, once its format passed the checks.
            TimetablePrintRequest request;
            if (PrepareViewPrint(options, request) != PRINT_DONE || !ConfirmPrint("時間割比較表示")) return;
            PrintView(this, options);
            return;
        }
        // The template manager prints by itself, with the template chosen in it.
        if (CheckDefaultPrinter(true)) OnTemplates(1);
    });
    if (!info_->comparison) commands_.Add(CMD_TEMPLATES, [this] { OnTemplates(0); });
    // The preview shows the pages 印刷 prints: the entities selected for printing, in table order.
    commands_.Add(CMD_PRINT_PREVIEW, [this] { PreviewView(this, PrintOptions()); });
    commands_.Add(CMD_EXPORT, [this] {
        if (info_->comparison)
            ShowMessage("比較時間割は書き出せません。", "書き出し", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        else
            ExportTimetableCommand(this, Screen(), layout_, format_, week_, ShownEntity());
    });
    for (int format : kFormatCommands) commands_.Add(format, [this] { OnFormat(); });
}

void CDisplayView::OnFormat() {
    if (!CheckDefaultPrinter(true)) return;
    CPrintTemplateModel margins;
    margins.MeasurePrinterMargins();
    PrintFormatSetup setup;
    setup.screen = Screen();
    setup.week = week_;
    setup.topOffset = margins.GetTopOffset();
    setup.bottomOffset = margins.GetBottomMargin();
    setup.leftOffset = margins.GetLeftOffset();
    setup.rightOffset = margins.GetRightMargin();
    // OK writes the file the view's layout lives in: its template, or a comparison's display
    // settings.
    setup.templateName = templateName_;
    setup.printToolMode = g_gridWork.g_printToolMode == 1;
    DisplayLayoutRec layout = layout_;
    if (info_->allEntities) layout.dx = layout.xds = layout.yds = 0;
    CPrintFormatDlg dialog(this, setup, layout, format_);
    if (RunModalDialog(dialog) == QDialog::Accepted) {
        layout_ = dialog.Layout();
        format_ = dialog.Format();
        layoutEdited_ = true;
    }
    RedrawView();
}

void CDisplayView::OnTemplates(int mode) {
    CTemplateManagerDlg dialog(this, Screen(), mode, templateName_, week_);
    if (!dialog.Opened()) return;
    // A view without a template of its own opens the dialog on the kind's default: closed without
    // another pick, the view keeps its own layout and nothing is written for it.
    const std::string opened = dialog.SelectedName();
    dialog.DoModal();
    if (templateName_.empty() && dialog.SelectedName() == opened) return;
    templateName_ = dialog.SelectedName();
    DisplayLayoutRec layout{};
    PrintFormatRec format;
    if (dialog.SelectedRecords(layout, format)) {
        layout_ = layout;
        format_ = format;
    }
    RedrawView();
}

void CDisplayView::OnLineStyles() {
    std::array<int, 9> styles = {layout_.kei1, layout_.kei2, layout_.kei3, layout_.kei4, layout_.kei5,
                                 layout_.kei6, layout_.kei7, layout_.kei8, layout_.kei9};
    auto apply = [this, &styles] {
        const int mode = LineStyleMode();
        layout_.kei1 = std::int8_t(styles[0]);
        layout_.kei2 = std::int8_t(styles[1]);
        layout_.kei3 = std::int8_t(styles[2]);
        layout_.kei4 = std::int8_t(styles[3]);
        if (mode != 1) {
            layout_.kei5 = std::int8_t(styles[4]);
            layout_.kei6 = std::int8_t(styles[5]);
            layout_.kei7 = std::int8_t(styles[6]);
        }
        layout_.kei8 = std::int8_t(styles[7]);
        layout_.kei9 = std::int8_t(styles[8]);
        RedrawView();
    };
    CGridLineStyleDlg dialog(this, styles, LineStyleMode(), apply);
    RunModalDialog(dialog);
    apply();
    if (!dialog.IsChanged()) return;
    layoutEdited_ = true;
    KeepLineStyles();
}

void CDisplayView::KeepLineStyles() {
    if (info_->comparison) {
        WriteComparisonSettings();
        return;
    }
    // A print-layout screen without a template of its own keeps only its work set.
    const int written = templateName_.empty()
                            ? 0
                            : WriteTemplateFile(g_settings.g_dataFolder, TemplateBaseName(templateName_), layout_, format_);
    switch (written) {
    case 1:
        // An auto-calculating template is made anew for the paper at every print: the lines stay
        // changed on the screen only.
        ShowMessage("本テンプレートは自動計算を行うテンプレートのため、編集することができません。\n"
                    "罫線を変更する場合は、変更可能なテンプレートをご使用ください。",
                    "翠環", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return;
    case 2:
        if (!WritingSwitchedOff())
            ShowMessage("テンプレートの書き込みに失敗しました。", LevelCaption(), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        break;
    default: break;
    }
    SavePrintToolWorkSet();
}

void CDisplayView::WriteComparisonSettings() {
    const int written = WriteLayoutFile(g_settings.g_dataFolder, templateName_, layout_, format_);
    if (written == LAYOUT_FILE_WRITTEN) layoutEdited_ = false;
    // A comparison's layout lives only in this file: a write that failed is told, or the change
    // would be lost without a word when the screen closes.
    if (written != LAYOUT_FILE_WRITTEN && !WritingSwitchedOff())
        ShowMessage("テンプレートの書き込みに失敗しました。", LevelCaption(), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

void CDisplayView::SavePrintToolWorkSet() {
    // The print-layout screen leaves its unsaved edits in the work set for its next opening.
    if (const int kind = PrintToolKindOfScreenCode(Screen()); kind > 0 && g_gridWork.g_printToolMode == 1)
        if (SavePrintToolWork(kind) == kPldWriteFailed)
            ShowMessage("ファイルが書き込めません。", "刷匠", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

ViewPrintOptions CDisplayView::PrintOptions() const {
    ViewPrintOptions options = PrintOptionsOf(Screen(), week_, templateName_);
    // A comparison has no template to print from: it prints the layout it shows.
    if (info_->comparison) options.own = ViewRecords{layout_, format_};
    return options;
}

void CDisplayView::OnDisplayFont() {
    CDisplayFontDlg dialog(this);
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    layoutEdited_ = true;
    WriteDisplaySettings(kDisplayCaption);
    QImage probe(1, 1, QImage::Format_RGB32);
    QtDrawContext dc(&probe);
    MeasureDisplayFont(dc);
    RedrawDisplayViews();
}

void CDisplayView::ZoomFont(bool larger) {
    layoutEdited_ = true;
    StepDisplayFontSize(this, larger);
    RedrawDisplayViews();
    // Written after the change, so that the settings hold the size now shown.
    WriteDisplaySettings(kDisplayCaption);
}

void CDisplayView::OnSort() {
    CSelectionListDlg dialog(this);
    dialog.listType = info_->kind - 1;
    dialog.workArea = info_->allEntities ? AllEntityWorkArea(info_->kind) : OneEntityWorkArea(info_->kind);
    dialog.checkMode = 0;
    dialog.DoModal();
    RedrawView();
}

void CDisplayView::OnCompare() {
    IShell* shell = Shell();
    const auto compared = g_periods.g_compareFileName;
    if (!shell || shell->RunTimetableFileDialog(this, TFM_ASSIGN_WHOLE_YEAR, true) != QDialog::Accepted) return;
    const std::string name(g_periods.g_compareFileName.data(), g_periods.g_compareFileName.size());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int loaded = LoadComparisonTimetable(CurrentPeriodFolder(), name, nullptr);
    QApplication::restoreOverrideCursor();
    // A comparison that did not load (its message box said why) left the compared timetable as it
    // was: the caption keeps naming that one.
    if (loaded != COMPARE_LOADED) g_periods.g_compareFileName = compared;
    SetCaption();
    RedrawView();
}

void CDisplayView::OnScreenDestroy() {
    // The view's layout outlives it: a comparison in its display settings file, the other screens
    // through the template they use, which the next opening and the next start take again.
    if (info_->comparison) {
        // A comparison looked at and closed writes nothing.
        if (layoutEdited_) WriteComparisonSettings();
    } else if (!templateName_.empty() && templateName_ != openedTemplateName_) {
        // Only a template picked here is written: a look at the screen writes nothing.
        const int written = WriteSelectedTemplateName(templateName_, Screen());
        if (written != SELECTED_TEMPLATE_WRITTEN)
            ShowMessage("選択テンプレート管理ファイルへの書き込みに失敗しました。", LevelCaption(),
                        MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    }
    SavePrintToolWorkSet();
    IShell* shell = Shell();
    if (!shell) return;
    for (IScreenFrame* frame : shell->ScreenFrames())
        if (frame != &Frame() && dynamic_cast<CDisplayView*>(frame->View())) return;
    // The last display screen gives the screens back the display font of the settings.
    MakeFrameFonts(shell->MainWindow());
}
