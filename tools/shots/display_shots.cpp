/*
 * Makes named pictures of the timetable screens, their dialogs and their printed pages.
 * AddDisplayShots fills a map from picture name to function, and a picture is made only when its
 * function is called. Pictures that need data build a DisplayShotApp, which copies the demo, runs
 * automatic creation on it, starts the program on the copy and removes it all at the end. Modal
 * dialogs are pictured from inside by a responder object, which has to be in place before the
 * command that opens the dialog. Settings, the timetable and the print tool's state are globals,
 * so pictures are taken one after another, each with an application object of its own where it
 * needs one.
 */
#include "tools/shots/display_shots.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "app/timetable_app.h"
#include "data/files/settings_file.h"
#include "data/files/timetable_file.h"
#include "data/host/clock.h"
#include "data/host/display_layout.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/creation_host.h"
#include "engine/creation_run.h"
#include "engine/placement.h"
#include "engine/timetable_load.h"
#include "models/display/all_sheet.h"
#include "models/display/comparison.h"
#include "models/display/display_views.h"
#include "models/print/clipboard_picture.h"
#include "models/print/content_edit.h"
#include "models/print/pld_file.h"
#include "models/print/timetable_pages.h"
#include "models/print/printer.h"
#include "models/print/page_bounds.h"
#include "models/print/print_tool.h"
#include "platform/clipboard.h"
#include "platform/modal_dialog.h"
#include "platform/qt_draw_context.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "models/basic/event_calendar.h"
#include "models/print/layout_file.h"
#include "platform/dialog_items.h"
#include "screens/common/display_dialogs.h"
#include "screens/common/event_print_format_dialog.h"
#include "screens/common/export_commands.h"
#include "screens/common/print_target_dialog.h"
#include "screens/common/screen_printing.h"
#include "screens/display/display_view.h"
#include "screens/display/entity_timetable_view.h"
#include "screens/display/print_format_dialog.h"
#include "screens/display/template_manager_dialog.h"
#include "screens/display/template_save_dialog.h"
#include "screens/print/print_content_edit_dialog.h"
#include "ui/cell_edit_field.h"
#include "screens/screen_view.h"
#include "shell/screen_table.h"

namespace {
// The saved draft the comparison pictures compare with.
constexpr char kDraftName[] = "DRAFT1";

// The events are run between showing and grabbing so that pending layout and paint work is done
// before the picture is taken. The widget stays shown afterwards.
QImage Grab(QWidget& widget) {
    widget.show();
    QApplication::processEvents();
    return widget.grab().toImage();
}

// Exchanges the pieces of two cells of a class (a draft differs from the final timetable so).
void SwapCells(int classRow, int dayA, int periodA, int dayB, int periodB) {
    // Each piece number is read before anything moves, because the removals below empty the cells
    // they are read from.
    const int a = GetClassCellPiece(classRow, dayA, periodA), b = GetClassCellPiece(classRow, dayB, periodB);
    // An empty cell has no piece to exchange, and one piece filling both cells would only be
    // exchanged with itself; the timetable then stays as it is.
    if (a <= 0 || b <= 0 || a == b) return;
    // Both pieces are taken out before either is put back, so each goes into a slot that the other
    // has already left.
    RemovePiece(nullptr, a, dayA, periodA, 0);
    RemovePiece(nullptr, b, dayB, periodB, 0);
    PlacePiece(nullptr, a, dayB, periodB, 0, 0);
    PlacePiece(nullptr, b, dayA, periodA, 0, 0);
}

// A copy of the junior-high demo with the timetable of automatic creation as the working
// timetable TEMP9999 and a draft of it, with a few lessons elsewhere, saved as DRAFT1.
bool PrepareDemo(const fs::path& source, const fs::path& folder) {
    // The old copy goes first: a recursive copy without an overwrite option reports an error on a
    // file that already exists, and a run that was broken off may have left some.
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder.parent_path(), ec);
    fs::copy(source, folder, fs::copy_options::recursive, ec);
    // The code tested is that of the copy, since each filesystem call sets ec afresh.
    if (ec) return false;
    HeadlessCreationHost host(HeadlessCreationHost::StopPolicy::AlwaysYes);
    CreationRunOptions options;
    options.folder = folder;
    // A fixed seed, so that the creation run does not choose a different one each time and the
    // pictures can be compared between runs.
    options.seeded = true;
    options.seed = 1;
    options.optimise = OPTIMISE_ONCE;
    CreationRunReport report;
    if (RunCreationSequence(host, options, report) != CREATION_RUN_DONE) return false;
    g_settings.g_updateSetting = 1;
    // Saved before the swaps, so TEMP9999 holds the timetable as created, while the draft saved
    // below differs from it in the cells of two classes.
    if (SaveTimetableFiles(folder, kWorkTimetableName) != TIMETABLE_SAVED) return false;
    SwapCells(1, 1, 2, 2, 4);
    SwapCells(5, 2, 1, 1, 5);
    const bool saved = SaveTimetableFiles(folder, kDraftName) == TIMETABLE_SAVED;
    // The globals still hold the draft with its swapped lessons. They are cleared so that the
    // program starts from the saved files alone; the result of the save is therefore kept in a
    // local first.
    ResetAllState();
    return saved;
}

// The program started on the prepared demo with its working timetable open.
class DisplayShotApp {
public:
    // The current folder is noted before anything else, for the destructor to go back to. Each
    // early return leaves started_ false, so a caller must ask Started() before it opens a screen;
    // the destructor cleans up in either case.
    DisplayShotApp(const fs::path& source, const fs::path& scratch) : folder_(scratch / "display" / "demo-jhs") {
        kept_ = fs::current_path(ec_);
        if (source.empty() || !PrepareDemo(source, folder_)) {
            std::fprintf(stderr, "kelmor-shots: the demo timetable could not be made\n");
            return;
        }
        StartupOptions options;
        options.folder = folder_;
        options.splash = false;
        // With no splash and the startup dialog accepted, the program comes up without anyone at
        // the keyboard. The lock file lies in the copied folder and goes away with it.
        options.acceptStartupDialog = true;
        options.lockFile = folder_ / "instance.lock";
        app_ = std::make_unique<CTimetableApp>(options);
        if (app_->InitInstance() == 0 || !app_->MainFrame()) return;
        // The working timetable is opened by name, because the draft saved after it lies in the
        // same folder.
        OpenTimetableByName(folder_, kWorkTimetableName, nullptr);
        CMainFrame* frame = app_->MainFrame();
        frame->showNormal();
        frame->resize(1280, 860);
        QApplication::processEvents();
        started_ = true;
    }
    // Order matters: the program exits and is destroyed, widgets queued for deletion are really
    // deleted, and only then is the folder removed. The current folder is changed back first,
    // since some platforms refuse to remove a folder that is in use as the current one. What is
    // removed is the whole "display" folder under scratch, so nothing else may be kept there.
    ~DisplayShotApp() {
        if (app_) app_->ExitInstance();
        app_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fs::current_path(kept_, ec_);
        fs::remove_all(folder_.parent_path(), ec_);
    }
    bool Started() const { return started_; }
    const fs::path& Folder() const { return folder_; }

    // Opens a screen as its command does, maximised in the main window; its view.
    CDisplayView* Open(int screen) {
        // The result is null when the screen got no frame, and also when its view is not a
        // CDisplayView; OpenView serves screens of other kinds.
        app_->OpenScreen(screen);
        CChildFrame* frame = app_->FrameOf(screen);
        if (!frame) return nullptr;
        frame->showMaximized();
        QApplication::processEvents();
        return dynamic_cast<CDisplayView*>(frame->View());
    }
    // Opens any screen as its command does; its view.
    CScreenView* OpenView(int screen) {
        // The same steps as Open with the wider view type, for callers that only send commands to
        // the view.
        app_->OpenScreen(screen);
        CChildFrame* frame = app_->FrameOf(screen);
        if (!frame) return nullptr;
        frame->showMaximized();
        QApplication::processEvents();
        return dynamic_cast<CScreenView*>(frame->View());
    }
    // Accepts a null view and gives a null image, so the result of Open can be passed on untested.
    // The redraw comes first because the entity may have been changed after the view was opened.
    QImage GrabScreen(CDisplayView* view) {
        if (!view) return {};
        view->RedrawView();
        QApplication::processEvents();
        return Grab(view->Frame().Window());
    }

private:
    std::error_code ec_;
    fs::path folder_;
    fs::path kept_;
    std::unique_ptr<CTimetableApp> app_;
    bool started_ = false;
};

// The entity shown first: the first whose dictionary name begins with name (UTF-8).
void ChooseByName(CDisplayView* view, const char* name) {
    auto* entityView = dynamic_cast<CEntityTimetableView*>(view);
    // A view without an entity list is left alone, so callers may pass whatever view they opened.
    if (!entityView) return;
    const std::vector<ComboEntity> entries = EntityComboEntries(view->Info().kind, view->Info().comparison);
    int item = 0;
    // Counts down so that the lowest matching index is the last one written: matches at 5 and 2
    // set item to 5 and then to 2. With no match it stays 0. An empty name matches each entry and
    // so also ends at 0.
    for (std::size_t k = entries.size(); k-- > 0;)
        if (SjisToUtf8(TrimmedText(entries[k].name)).rfind(name, 0) == 0) item = int(k);
    entityView->EntityCombo()->setCurrentIndex(item);
}

QImage ScreenShot(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch, int screen,
                  const char* entity = nullptr, bool compare = false) {
    // The application object lives until the return, so the picture is taken while the demo is
    // open; the copy is removed afterwards.
    DisplayShotApp app(findSample("demo-jhs"), scratch);
    if (!app.Started()) return {};
    if (compare) {
        // The draft is loaded before the screen is opened, so the view finds the comparison ready
        // when it first draws.
        if (LoadComparisonTimetable(app.Folder(), kDraftName, nullptr) != COMPARE_LOADED) return {};
        // Copies the six letters without the closing zero, because sizeof counts seven. The rest
        // of the array keeps what it held.
        std::copy_n(kDraftName, sizeof kDraftName - 1, g_periods.g_compareFileName.begin());
    }
    CDisplayView* view = app.Open(screen);
    if (entity) ChooseByName(view, entity);
    return app.GrabScreen(view);
}

// Takes the picture of the dialog of an id that a call opens, and closes it.
class DialogShot : public IDialogResponder {
public:
    // The responder that was active is remembered and put back by the destructor. Such objects
    // must therefore end in the reverse order of their making, which local variables do by
    // themselves.
    explicit DialogShot(int id) : id_(id) { before_ = SetDialogResponder(this); }
    ~DialogShot() override { SetDialogResponder(before_); }
    void Respond(int dialogId, QDialog& dialog) override {
        // Other dialogs pass by untouched. The test for a null image keeps the first picture if
        // the same dialog comes up again.
        if (dialogId == id_ && image_.isNull()) image_ = Grab(dialog);
    }
    QImage image_;

private:
    int id_;
    IDialogResponder* before_ = nullptr;
};

// The picture that take makes of the print preview a screen's 印刷ﾌﾟﾚﾋﾞｭｰ opens.
class PreviewShot : public IDialogResponder {
public:
    // Works as DialogShot does but leaves the picture to the caller's function, which can turn
    // pages, render or close the preview before it returns an image.
    explicit PreviewShot(std::function<QImage(CPrintPreviewDlg&)> take) : take_(std::move(take)) {
        before_ = SetDialogResponder(this);
    }
    ~PreviewShot() override { SetDialogResponder(before_); }
    void Respond(int dialogId, QDialog& dialog) override {
        auto* preview = dynamic_cast<CPrintPreviewDlg*>(&dialog);
        // The id and the type must both fit, since take_ is given the preview as its own class.
        // Once there is an image, a further preview is ignored.
        if (dialogId != CPrintPreviewDlg::kDialogId || !preview || !image_.isNull()) return;
        image_ = take_(*preview);
    }
    QImage image_;

private:
    std::function<QImage(CPrintPreviewDlg&)> take_;
    IDialogResponder* before_ = nullptr;
};

// The preview of a screen of the demo (in a main window of 1280 x 800 when asked), pictured by take.
QImage PreviewOfScreen(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch,
                       int screen, bool window, const std::function<QImage(CPrintPreviewDlg&)>& take) {
    // Declared before the application, so the clock is in force while the program starts and is
    // released only after the program has gone.
    const ShotClock clock;
    DisplayShotApp app(findSample("demo-jhs"), scratch);
    if (!app.Started()) return {};
    if (window) {
        // The constructor of DisplayShotApp has given the window another size; this one replaces
        // it before the screen is opened, so the screen is laid out for the smaller window.
        AppMainFrame()->resize(1280, 800);
        AppMainFrame()->move(0, 0);
    }
    CScreenView* view = app.OpenView(screen);
    if (!view) return {};
    // The responder must exist before the command below, which opens the preview; the preview's id
    // serves as the command number as well. When the command returns, the picture is already in
    // shot, or still null if no preview came up.
    PreviewShot shot(take);
    view->OnScreenCommand(CPrintPreviewDlg::kDialogId);
    return shot.image_;
}

QImage PrintPreviewShot(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch,
                        int screen, int page) {
    // The page is captured by value and turned to before the grab. The picture is of the whole
    // preview window with its controls, unlike that of PrintedPageShot.
    return PreviewOfScreen(findSample, scratch, screen, false, [page](CPrintPreviewDlg& preview) {
        preview.ShowPage(page);
        return Grab(preview);
    });
}

// The main window of 1280 x 800 with an all-entity sheet in the frame it opens in, as the user
// first sees it (or scrolled to the end of the week); the scroll ranges are written to standard
// output, so that the note beside the picture says how much of the sheet is reachable.
QImage SheetWindowShot(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch,
                       int screen, bool toEnd) {
    DisplayShotApp app(findSample("demo-jhs"), scratch);
    if (!app.Started()) return {};
    CMainFrame* main = AppMainFrame();
    main->resize(1280, 800);
    app.OpenView(screen);
    CChildFrame* frame = theApp ? theApp->FrameOf(screen) : nullptr;
    auto* view = frame ? dynamic_cast<CDisplayView*>(frame->View()) : nullptr;
    if (!view) return {};
    // OpenView has maximised the frame. It has to be made normal again before it can take the
    // place and size it opens with.
    frame->showNormal();
    const std::array<int, 4> rect = DefaultScreenRect(screen);
    // The rectangle holds left, top, right and bottom, while setGeometry wants a width and a
    // height: 10, 20, 650, 420 would become 640 by 400 at 10, 20.
    frame->setGeometry(rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
    // Lets the resize reach the view, so that the scroll bars read below have the ranges of the
    // new size.
    QApplication::processEvents();
    // The layout decides which bar moves through the slots of the week: the vertical one when ty
    // is 2, else the horizontal one.
    QScrollBar* slotBar = view->Layout().ty == 2 ? view->VerticalBar() : view->HorizontalBar();
    if (toEnd) slotBar->triggerAction(QAbstractSlider::SliderToMaximum);
    QApplication::processEvents();
    // A reference into the view, read after the scrolling, so the numbers are those of the
    // picture. Positions count from 0 and are printed from 1: sx 5 with xx 30 reads as columns 6
    // to 35. The row total is the furthest scroll position plus the rows in sight, so a maximum of
    // 4 with 20 rows shown gives 24.
    const DisplayLayoutRec& l = view->Layout();
    std::printf("screen %d in %dx%d: columns %d to %d of %d shown (slot bar 0..%d, page %d), rows %d to %d of %d\n",
                screen, main->width(), main->height(), l.sx + 1, l.sx + l.xx, SheetSlotCount(view->Week()),
                slotBar->maximum(), slotBar->pageStep(), l.sy + 1, l.sy + l.yy,
                view->VerticalBar()->maximum() + l.yy);
    return Grab(*main);
}

// The print preview of 501 over the main window of 1280 x 800: the whole screen where one is
// grabbed (an X server), else the preview window; its place is written to standard output.
QImage PreviewWindowShot(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch) {
    return PreviewOfScreen(findSample, scratch, 501, true, [](CPrintPreviewDlg& preview) {
        preview.show();
        // One round of events may not be enough for a new window to be placed and painted by the
        // window system, so several are run before its position is read.
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        const QRect available = preview.screen()->availableGeometry();
        std::printf("preview at %d,%d %dx%d (frame %dx%d) in the available %dx%d\n", preview.x(), preview.y(),
                    preview.width(), preview.height(), preview.frameGeometry().width(),
                    preview.frameGeometry().height(), available.width(), available.height());
        QImage image;
        // The offscreen platform has no real screen to take. Elsewhere screen grabbing can still
        // give a null picture, and then the preview window alone is used.
        if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
            image = preview.screen()->grabWindow(0).toImage();
        if (image.isNull()) image = preview.grab().toImage();
        // Closes the preview, which ends the modal call that the screen command is waiting in.
        preview.reject();
        return image;
    });
}

// The pictures of the README: the main window of 1280 x 800 with the sheet of every class, and
// the first page of its print as the paper shows it.
QImage MainWindowTimetableShot(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch) {
    DisplayShotApp app(findSample("demo-jhs"), scratch);
    if (!app.Started()) return {};
    CMainFrame* main = AppMainFrame();
    // Replaces the size set by the constructor of DisplayShotApp. The screen opened next is
    // maximised inside the main window, so the size is set first.
    main->resize(1280, 800);
    if (!app.Open(501)) return {};
    QApplication::processEvents();
    return Grab(*main);
}

QImage PrintedPageShot(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch) {
    return PreviewOfScreen(findSample, scratch, 501, false, [](CPrintPreviewDlg& preview) {
        // The page is drawn afresh by RenderPage rather than grabbed from the window, so no part
        // of the preview's own controls is in the picture.
        QImage page = preview.RenderPage(1, 110);
        preview.reject();
        return page;
    });
}

QImage PrintProgressShot() {
    // Drives the print host without printing: the box is pictured between BeginJob and EndJob, as
    // it belongs to a running job. A host without a box gives a null image.
    QtPrintJobHost host(nullptr);
    host.BeginJob();
    QImage image = host.Box() ? Grab(*host.Box()) : QImage();
    host.EndJob();
    // Objects marked with deleteLater normally wait for an event loop. They are deleted here so
    // that nothing of the box is left over for the next picture.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return image;
}

QImage ExportFormatDialogShot() {
    // Needs no demo: the dialog has no parent and gets its preset choice directly. The responder
    // comes after the dialog and before DoModal, and the picture is taken while DoModal runs.
    CExportFormatDlg dialog(nullptr);
    dialog.format = 0;
    DialogShot shot(CExportFormatDlg::kDialogId);
    dialog.DoModal();
    return shot.image_;
}

QImage FilingKindDialogShot() {
    CFilingKindDlg dialog(nullptr);
    // The object has to be named: an unnamed temporary would end with its statement and take the
    // responder away before the dialog opens.
    DialogShot shot(CFilingKindDlg::kDialogId);
    dialog.DoModal();
    return shot.image_;
}

QImage DisplayModeDialogShot() {
    DisplayLayoutRec layout;
    PrintFormatRec format;
    // The layout comes from the built-in defaults of screen 504, so no data folder has to be open.
    // The print format is filled by the same call and not used further.
    InitDisplayDefaults(504, layout, format);
    CDisplayModeDlg dialog;
    dialog.SetLayout(layout, 1, 3);
    DialogShot shot(CDisplayModeDlg::kDialogId);
    RunModalDialog(dialog);
    return shot.image_;
}

QImage LineStyleDialogShot() {
    // Sample values that mix several styles, so that the lines can be told apart in the picture.
    std::array<int, 9> styles = {3, 1, 4, 1, 2, 1, 4, 2, 1};
    CGridLineStyleDlg dialog(nullptr, styles, 0, {});
    DialogShot shot(CGridLineStyleDlg::kDialogId);
    RunModalDialog(dialog);
    return shot.image_;
}

QImage DisplayFontDialogShot() {
    // The dialog is made without arguments, so what it should show is put into the shared settings
    // before it is constructed. The font name is converted because the settings hold text in
    // Shift-JIS, while the source is in UTF-8.
    g_settings.g_dispFontMode = 1;
    g_settings.g_changedFontSize = 12;
    SetFontName(g_settings.g_changedFontName, Utf8ToSjis("ＭＳ ゴシック"));
    CDisplayFontDlg dialog;
    DialogShot shot(CDisplayFontDlg::kDialogId);
    RunModalDialog(dialog);
    return shot.image_;
}

// Answers the dialogs a command opens: take gets each and may press its buttons; the picture is
// what it keeps.
class ScriptShot : public IDialogResponder {
public:
    // Unlike DialogShot it does not filter by id: each dialog that opens reaches take, with the
    // image by reference. The function itself has to tell the dialogs apart and avoid overwriting
    // a picture already taken.
    explicit ScriptShot(std::function<void(int, QDialog&, QImage&)> take) : take_(std::move(take)) {
        before_ = SetDialogResponder(this);
    }
    ~ScriptShot() override { SetDialogResponder(before_); }
    void Respond(int dialogId, QDialog& dialog) override { take_(dialogId, dialog, image_); }
    QImage image_;

private:
    std::function<void(int, QDialog&, QImage&)> take_;
    IDialogResponder* before_ = nullptr;
};

// A dialog that a command of a display screen opens (through the dialogs before it, which path
// presses), pictured after arrange has worked on it.
QImage ViewDialogShot(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch,
                      int screen, int command, int dialogId, const std::function<void(int, QDialog&)>& path = {},
                      const std::function<void(QDialog&)>& arrange = {}) {
    DisplayShotApp app(findSample("demo-jhs"), scratch);
    if (!app.Started()) return {};
    CDisplayView* view = app.Open(screen);
    if (!view) return {};
    // The dialog wanted is arranged first and then pictured; the others go to path, which presses
    // the button leading onwards. After the picture is taken, a dialog with the wanted id goes to
    // path as well. Both functions may be empty and are tested, since calling an empty
    // std::function throws.
    ScriptShot shot([dialogId, path, arrange](int id, QDialog& dialog, QImage& image) {
        if (id == dialogId && image.isNull()) {
            if (arrange) arrange(dialog);
            image = Grab(dialog);
            return;
        }
        if (path) path(id, dialog);
    });
    // The dialogs open and close inside this call, nested ones included, so the picture is
    // complete when it returns.
    view->OnScreenCommand(command);
    return shot.image_;
}

// The event calendar's yearly print format on the demo school.
QImage EventFormatDialogShot(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch,
                             int mode) {
    DisplayShotApp app(findSample("demo-jhs"), scratch);
    if (!app.Started()) return {};
    EventPrintFormatRec format;
    // Mode 0 is the yearly format and 1 the monthly one. The file is picked by comparing with 0
    // and the defaults by comparing with kYearly, so the two agree only while kYearly is 0.
    SetDefaultEventPrintFormat(format, mode == CEventPrintFormatModel::kYearly);
    // Results above LAYOUT_FILE_READ count as failure. The defaults are then set a second time, so
    // that nothing a failed read may have put into the format reaches the dialog.
    if (ReadEventPrintFormatFile(app.Folder(), mode == 0 ? "KLMPRNEY" : "KLMPRNEM", format) > LAYOUT_FILE_READ)
        SetDefaultEventPrintFormat(format, mode == CEventPrintFormatModel::kYearly);
    DialogShot shot(CEventPrintFormatDlg::kDialogId);
    RunEventPrintFormatDialog(AppMainFrame(), format, mode);
    return shot.image_;
}

QImage DisplayFormatDialogShot() {
    // Starting values for the dialog. Nothing reads them afterwards, as only the picture matters.
    int abbreviation = 1, width = 8;
    DialogShot shot(CDisplayFormatDlg::kDialogId);
    RunDisplayFormatDialog(nullptr, true, abbreviation, width);
    return shot.image_;
}
}  // namespace

// The print-layout tool on the demo: the cell of class 1 on Monday, period 1 (and every cell of
// its piece) edited to read 試験監督 / （特別）, left in the work set as a closing screen leaves it.
void EditDemoCell(int screen) {
    // The tool mode is switched on first and is left on, because the screen opened after this call
    // is to come up as the print tool's.
    g_gridWork.g_printToolMode = 1;
    DisplayLayoutRec layout;
    PrintFormatRec format;
    LoadDisplayLayout(screen, layout, format);
    const int gridKind = PrintToolGridKind(PrintToolKindOfScreenCode(screen));
    PrintContentEdit edit;
    // Any result but 0 means that the cell was not opened for editing; the work set then stays as
    // it was.
    if (edit.Open(layout, gridKind, 1, 1, 1) != 0) return;
    // The scope is chosen before the text is written and registered, so that the edit reaches each
    // cell of the piece and not just the one opened.
    edit.ChooseScope(EDIT_SCOPE_PIECE);
    edit.WriteEditorText(0, 0, 0, edit.Cols(), Utf8ToSjis("試験監督"));
    edit.WriteEditorText(1, 0, 0, edit.Cols(), Utf8ToSjis("（特別）"));
    // The texts written above belong to the edit until they are registered; only then does saving
    // the work set take them along.
    edit.Register();
    // The result is dropped on purpose: if the save failed, the picture would show the sheet
    // without the edited text.
    static_cast<void>(SavePrintToolWork(PrintToolKindOfScreenCode(screen)));
}

QImage PrintToolScreenShot(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch,
                           int screen) {
    DisplayShotApp app(findSample("demo-jhs"), scratch);
    if (!app.Started()) return {};
    // Has to stand between the start and the opening: it needs the demo's timetable loaded, and
    // the screen must find the edited work set when it opens.
    EditDemoCell(screen);
    CDisplayView* view = app.Open(screen);
    // The class is the one whose cell was edited, so that the edit is in sight. The null test
    // guards the use of Info(); GrabScreen copes with a null view itself.
    if (view && view->Info().kind == SHEET_CLASSES) ChooseByName(view, "１年１組");
    return app.GrabScreen(view);
}

// The picture that ｸﾘｯﾌﾟﾎﾞｰﾄﾞ of the view's format dialog puts on the clipboard, at a fixed moment,
// the question answered Yes.
QImage ClipboardPictureShot(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch,
                            int screen) {
    // Draws the picture straight into an image with the same drawing function, so neither the
    // format dialog nor the system clipboard takes part.
    const ShotClock clock;
    DisplayShotApp app(findSample("demo-jhs"), scratch);
    if (!app.Started() || !app.OpenView(screen)) return {};
    DisplayLayoutRec layout;
    PrintFormatRec format;
    LoadDisplayLayout(screen, layout, format);
    // The size follows from the print format loaded just before, so a changed format changes the
    // picture's measurements too.
    const ClipboardPictureSize size = ClipboardPictureSizeOf(format);
    QImage picture = WhitePicture(size.width, size.height, kClipboardPixelsPerMm);
    if (picture.isNull()) return {};
    QtDrawContext dc(&picture);
    // Only the result 1 means a drawn picture. Any other gives a null image rather than a blank
    // white one.
    if (DrawClipboardPicture(dc, layout, format, screen, 0) != 1) return {};
    return picture;
}

// Page 1 of the all-class print on A4 landscape at the most lines the format dialog allows for the
// print font (measured on the picture, six pixels a millimetre).
QImage MostLinesPageShot(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch) {
    const ShotClock clock;
    DisplayShotApp app(findSample("demo-jhs"), scratch);
    if (!app.Started()) return {};
    DisplayLayoutRec layout;
    PrintFormatRec format;
    LoadDisplayLayout(501, layout, format);
    // Sets the paper to A4 landscape in the format itself: 210 mm high and 297 mm wide, whatever
    // the saved layout says.
    format.siz = 0;
    format.ang = 1;
    format.yln = 210;
    format.xln = 297;
    constexpr int kPixelsPerMm = 6;
    // The picture has 297 * 6 = 1782 by 210 * 6 = 1260 pixels, which is about 152 dots per inch.
    QImage picture = WhitePicture(format.xln * kPixelsPerMm, format.yln * kPixelsPerMm, kPixelsPerMm);
    if (picture.isNull()) return {};
    QtDrawContext dc(&picture);
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    // A copy is scaled from 96 dots per inch to those of the picture for measuring; format.font
    // keeps its own size for the drawing below.
    LOGFONTA font = format.font;
    ScaleSizeToDevice(font, 96, 96, dpi, dpi);
    const LOGFONTA before = dc.SelectFont(font);
    const TEXTMETRICA tm = dc.GetTextMetrics();
    // The earlier font is put back once the measures are taken, so the page drawing starts from an
    // unchanged context.
    dc.SelectFont(before);
    PageBounds bounds;
    ComputeLineBounds(format, PrinterMetrics{dpi, dpi, tm.tmAveCharWidth, tm.tmHeight + tm.tmExternalLeading}, false,
                      bounds);
    // The bounds are computed from the resolution and the measured character width and line
    // height, and their largest values become the format's own. They must be set before ysu is
    // derived from them.
    format.lin = bounds.linMax;
    format.col = bounds.colMax;
    InitSelectionArray(AllEntityWorkArea(SHEET_CLASSES), 0);
    layout.xsu = 1;
    // Four lines are taken off and the rest is divided by the lines of one row, rounding down: 61
    // lines with ksu 2 give 57 / 2 = 28 rows. The inner max prevents a division by zero, the outer
    // one keeps at least one row on a short page.
    layout.ysu = std::max(1, (format.lin - 4) / std::max(layout.ksu, 1));
    DrawTemplatePage(layout, format, 0, 1, 501, dc);
    return picture;
}

// The print content edit dialog on a two-period cell of the all-class table of the demo.
QImage PrintContentEditShot(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch) {
    DisplayShotApp app(findSample("demo-jhs"), scratch);
    if (!app.Started()) return {};
    // Set before the dialog is made, because the dialog works on the print tool's cells.
    g_gridWork.g_printToolMode = 1;
    PrintContentEditRequest request;
    PrintFormatRec format;
    LoadDisplayLayout(510, request.layout, format);
    request.gridKind = 4;
    // The first slot of class 1 whose cell spans more than one grid cell, else Monday 1.
    request.entity = 1;
    request.day = 1;
    request.period = 1;
    // The break leaves only the loop over the periods. The loop over the days ends through its own
    // condition, once the request no longer stands at day 1, period 1.
    for (int day = 1; day <= g_settings.g_cycleDays && request.period == 1 && request.day == 1; ++day)
        for (int period = 1; period <= g_settings.g_periodsPerDay; ++period) {
            // Set back to 1 for each slot, so that a slot for which no shape is filled in counts
            // as a single cell. A slot of 1 by 2 gives 2 and is taken.
            int rows = 1, cols = 1;
            PrintToolSlotShape(4, 1, day, period, rows, cols);
            if (rows * cols > 1) {
                request.day = day;
                request.period = period;
                break;
            }
        }
    CPrintContentEditDlg dialog(AppMainFrame(), request);
    // The dialog is initialised and shown but not run modally, so no responder is needed and
    // nothing waits for a button.
    if (!dialog.InitDialog()) return {};
    dialog.resize(560, 440);
    return Grab(dialog);
}

// Grabbing a widget leaves out the title bar that the window system draws, so a plain one is
// painted here. A client of 560 by 440 gives 562 by 464: a border of one pixel all round and 22
// for the bar. The client starts at row 23 and ends at 462, which leaves row 463 for the lower
// border.
QImage WithCaption(const QImage& client, const QString& title) {
    constexpr int kBar = 22;
    QImage framed(client.width() + 2, client.height() + kBar + 2, QImage::Format_RGB32);
    framed.fill(QColor(90, 90, 90));
    QPainter p(&framed);
    p.fillRect(1, 1, client.width(), kBar, QColor(210, 220, 235));
    p.setPen(Qt::black);
    p.drawText(QRect(8, 1, client.width() - 8, kBar), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.drawImage(1, kBar + 1, client);
    return framed;
}

// The main window of the print-layout tool while 印字内容修正 waits for the target of a copy: the
// edit over the sheet of every class, and the guidance line of the main window naming the text.
QImage CopyGuidanceShot(const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch) {
    DisplayShotApp app(findSample("demo-jhs"), scratch);
    if (!app.Started()) return {};
    // Must be set before screen 510 is opened, so that a click on its sheet leads to the content
    // edit dialog.
    g_gridWork.g_printToolMode = 1;
    CMainFrame* main = AppMainFrame();
    main->resize(1280, 800);
    CDisplayView* view = app.Open(510);
    if (!view) return {};
    // Installed before the clicks below, since the dialog opens within one of them. Those clicks
    // scan the canvas 8 pixels across and 4 down until one opens the dialog and the image is no
    // longer null.
    ScriptShot shot([main](int id, QDialog& dialog, QImage& image) {
        auto* edit = dynamic_cast<CPrintContentEditDlg*>(&dialog);
        if (id != CPrintContentEditDlg::kDialogId || !edit || !image.isNull()) return;
        // Opens the editor on the first line and selects its whole text, so that OnCopy has
        // something to copy and the guidance line names it. The editor may be null, hence the
        // test.
        edit->BeginLineEdit(0);
        if (edit->Editor()) edit->Editor()->selectAll();
        edit->OnCopy();
        // The place is given in the main window's coordinates and converted to the screen's,
        // because the dialog is a window of its own.
        edit->move(main->mapToGlobal(QPoint(360, 160)));
        QApplication::processEvents();
        // Grabbed after the copy and a round of events, so that the guidance line is already
        // painted. The grab of the main window does not contain the dialog, which is therefore
        // painted over it at the same place, with a caption.
        image = main->grab().toImage();
        QPainter painter(&image);
        painter.drawImage(main->mapFromGlobal(edit->pos()), WithCaption(edit->grab().toImage(), edit->windowTitle()));
    });
    // The first cell of the sheet.
    for (int y = 0; y < view->Canvas()->height() && shot.image_.isNull(); y += 4)
        for (int x = 0; x < view->Canvas()->width() && shot.image_.isNull(); x += 8) view->Canvas()->click(x, y);
    // Null when the scan covered the canvas without opening the dialog.
    return shot.image_;
}

QImage CellLineStyleShot() {
    CCellLineStyleDlg dialog(nullptr);
    // Chosen before InitDialog, which sets up the controls from the dialog's fields.
    dialog.orientation = 1;
    dialog.InitDialog();
    return Grab(dialog);
}

// Only registers: each entry captures the sample finder and the scratch folder by value, because
// it runs after this function has returned. A name used twice would silently replace the earlier
// entry, so the names must differ.
void AddDisplayShots(std::map<std::string, ShotFunction>& shots,
                     const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch) {
    const struct {
        const char* name;
        int screen;
        const char* entity;
        bool compare;
    } screens[] = {
        {"all-classes", 501, nullptr, false},      {"all-teachers", 503, nullptr, false},
        {"all-rooms", 505, nullptr, false},        {"class-timetable", 502, "１年１組", false},
        {"teacher-timetable", 504, "伊藤", false}, {"room-timetable", 506, "理科室", false},
        {"all-classes-compared", 551, nullptr, true}, {"class-compared", 552, "１年１組", true},
    };
    for (const auto& s : screens) {
        // The fields are copied into locals for the capture, as the table ends with this function.
        // The entity remains a pointer, which is fine for string literals but would not be for a
        // temporary string.
        const int screen = s.screen;
        // A null entity becomes an empty name. ChooseByName then picks the first entry, or does
        // nothing on a view without an entity list.
        const char* entity = s.entity ? s.entity : "";
        const bool compare = s.compare;
        shots[s.name] = [findSample, scratch, screen, entity, compare] {
            return ScreenShot(findSample, scratch, screen, entity, compare);
        };
    }
    // Page 2 of the sheet of every class, while the class list below is shown at its first page.
    shots["print-preview-all-classes"] = [findSample, scratch] { return PrintPreviewShot(findSample, scratch, 501, 2); };
    shots["print-preview-class-list"] = [findSample, scratch] { return PrintPreviewShot(findSample, scratch, 206, 1); };
    shots["window-all-classes"] = [findSample, scratch] { return SheetWindowShot(findSample, scratch, 501, false); };
    shots["window-all-classes-end"] = [findSample, scratch] { return SheetWindowShot(findSample, scratch, 501, true); };
    shots["window-all-teachers"] = [findSample, scratch] { return SheetWindowShot(findSample, scratch, 503, false); };
    shots["window-all-teachers-end"] = [findSample, scratch] { return SheetWindowShot(findSample, scratch, 503, true); };
    shots["window-print-preview"] = [findSample, scratch] { return PreviewWindowShot(findSample, scratch); };
    shots["main-window-timetable"] = [findSample, scratch] { return MainWindowTimetableShot(findSample, scratch); };
    shots["printed-page"] = [findSample, scratch] { return PrintedPageShot(findSample, scratch); };
    shots["printed-page-most-lines"] = [findSample, scratch] { return MostLinesPageShot(findSample, scratch); };
    // The pictures without a demo take no arguments and are stored as plain functions.
    shots["export-format-dialog"] = ExportFormatDialogShot;
    shots["filing-kind-dialog"] = FilingKindDialogShot;
    shots["print-progress"] = PrintProgressShot;
    shots["display-mode-dialog"] = DisplayModeDialogShot;
    shots["line-style-dialog"] = LineStyleDialogShot;
    shots["display-font-dialog"] = DisplayFontDialogShot;
    shots["display-format-dialog"] = DisplayFormatDialogShot;
    const struct {
        const char* name;
        int screen;
    } formats[] = {{"format-dialog-all-classes", 501}, {"format-dialog-all-teachers", 503},
                   {"format-dialog-class", 502},       {"format-dialog-room", 506},
                   {"format-dialog-compared", 551}};
    // Command 490 opens the print format dialog on each of these screens, with nothing in between,
    // so no path is given.
    for (const auto& f : formats) {
        const int screen = f.screen;
        shots[f.name] = [findSample, scratch, screen] {
            return ViewDialogShot(findSample, scratch, screen, 490, CPrintFormatDlg::kDialogId);
        };
    }
    // The target dialog lies behind the format dialog: the path presses kSelectUnits there, and
    // the dialog that this opens is the one pictured.
    shots["print-target-dialog"] = [findSample, scratch] {
        return ViewDialogShot(findSample, scratch, 501, 490, CPrintTargetDlg::kDialogId, [](int id, QDialog& d) {
            if (id == CPrintFormatDlg::kDialogId) ClickDlgButton(&d, CPrintFormatDlg::kSelectUnits);
        });
    };
    shots["template-save-dialog"] = [findSample, scratch] {
        return ViewDialogShot(findSample, scratch, 501, 490, CTemplateSaveDlg::kDialogId, [](int id, QDialog& d) {
            if (id != CPrintFormatDlg::kDialogId) return;
            // The list shows the templates' file times: one fixed moment gives the same picture.
            std::error_code ec;
            using namespace std::chrono;
            const sys_seconds fixed = sys_days{year{2026} / 4 / 6} + hours{8} + minutes{30};
            // The file functions count on file_clock, so the calendar moment has to be converted
            // before it can be set as a file time.
            const fs::file_time_type moment = file_clock::from_sys(fixed);
            for (const auto& entry : fs::directory_iterator(g_settings.g_dataFolder, ec))
                if (entry.path().filename().string().rfind("KLMPRN1-", 0) == 0) fs::last_write_time(entry.path(), moment, ec);
            // Pressed only after the times are set, because the dialog it opens reads them for its
            // list. The files touched are those of the demo copy, which is the data folder at that
            // moment.
            ClickDlgButton(&d, CPrintFormatDlg::kNewTemplate);
        });
    };
    shots["template-manager"] = [findSample, scratch] {
        return ViewDialogShot(findSample, scratch, 501, 32989, CTemplateManagerDlg::kDialogId);
    };
    // The first auto-calculating template shipped with the program, picked.
    shots["template-manager-auto"] = [findSample, scratch] {
        // The empty braces stand for the path, as no dialog comes in between. The button pressed
        // is the second strip, counted from kFirstStrip, and the picture is taken after the press.
        return ViewDialogShot(findSample, scratch, 501, 32989, CTemplateManagerDlg::kDialogId, {}, [](QDialog& d) {
            ClickDlgButton(&d, CTemplateManagerDlg::kFirstStrip + 1);
        });
    };
    shots["template-manager-class"] = [findSample, scratch] {
        return ViewDialogShot(findSample, scratch, 502, 32989, CTemplateManagerDlg::kDialogId);
    };
    // The last argument is the mode: 0 for the yearly format and 1 for the monthly one.
    shots["event-format-yearly"] = [findSample, scratch] { return EventFormatDialogShot(findSample, scratch, 0); };
    shots["event-format-monthly"] = [findSample, scratch] { return EventFormatDialogShot(findSample, scratch, 1); };
    // Both screens are given the same edited cell; for the class screen the edited class is picked
    // as well.
    shots["print-tool-all-classes"] = [findSample, scratch] { return PrintToolScreenShot(findSample, scratch, 510); };
    shots["print-tool-class"] = [findSample, scratch] { return PrintToolScreenShot(findSample, scratch, 516); };
    shots["clipboard-picture-all-classes"] = [findSample, scratch] { return ClipboardPictureShot(findSample, scratch, 501); };
    shots["clipboard-picture-class"] = [findSample, scratch] { return ClipboardPictureShot(findSample, scratch, 502); };
    shots["clipboard-picture-teacher"] = [findSample, scratch] { return ClipboardPictureShot(findSample, scratch, 504); };
    shots["print-content-edit-dialog"] = [findSample, scratch] { return PrintContentEditShot(findSample, scratch); };
    shots["cell-line-style-dialog"] = CellLineStyleShot;
    shots["print-tool-copy-guidance"] = [findSample, scratch] { return CopyGuidanceShot(findSample, scratch); };
}
