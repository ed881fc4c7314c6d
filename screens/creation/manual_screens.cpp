#include "screens/creation/manual_screens.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <array>

#include "data/files/settings_file.h"
#include "data/host/display_layout.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "engine/cell_contents.h"
#include "models/creation/creation_commands.h"
#include "models/display/display_env.h"
#include "models/print/layout_file.h"
#include "platform/modal_dialog.h"
#include "platform/qt_draw_context.h"
#include "platform/sjis_codec.h"
#include "screens/common/display_dialogs.h"
#include "screens/common/display_font.h"
#include "shell/screen_frame.h"
#include "shell/shell.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {

constexpr char kFontCaption[] = "表示フォント";

// The line styles of the dialog go into the layout in use and into the screen's own layout file
// (read afresh, its other keys kept), so that the screen finds them when it opens again.
void KeepLineStyles(const ManualSheetCommandTarget& target) {
    DisplayLayoutRec own = *target.layout;
    PrintFormatRec format;
    (void)ReadLayoutFile(g_settings.g_dataFolder, target.layoutFile, own, format);
    const DisplayLayoutRec& l = *target.layout;
    own.kei1 = l.kei1, own.kei2 = l.kei2, own.kei3 = l.kei3, own.kei4 = l.kei4, own.kei5 = l.kei5;
    own.kei6 = l.kei6, own.kei7 = l.kei7, own.kei8 = l.kei8, own.kei9 = l.kei9;
    if (WriteLayoutFile(g_settings.g_dataFolder, target.layoutFile, own, format) == LAYOUT_FILE_WRITE_ERROR)
        ShowMessage("ファイルの作成に失敗しました。", "罫線変更", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

}  // namespace

CManualCanvas::CManualCanvas(QWidget* parent) : DrawnView(parent) { setMouseTracking(true); }

CManualCanvas::~CManualCanvas() = default;

void CManualCanvas::OnDraw(IDrawContext& dc) {
    if (onDraw) onDraw(dc);
}

void CManualCanvas::SetDragImage(const QImage& image, const QRect& where, const QRect& marker) {
    const QRect before = dragRect_.united(marker_);
    dragImage_ = image;
    dragRect_ = where;
    marker_ = marker;
    update(before.united(where).united(marker).adjusted(-2, -2, 2, 2));
}

void CManualCanvas::ClearDragImage() {
    const QRect before = dragRect_.united(marker_);
    dragImage_ = QImage();
    dragRect_ = marker_ = QRect();
    update(before.adjusted(-2, -2, 2, 2));
}

void CManualCanvas::paintEvent(QPaintEvent* event) {
    DrawnView::paintEvent(event);
    if (dragImage_.isNull()) return;
    QPainter painter(this);
    if (!marker_.isNull()) painter.fillRect(marker_.adjusted(2, 2, -2, -2), QColor(128, 128, 128));
    painter.drawImage(dragRect_.topLeft(), dragImage_);
    painter.setPen(Qt::black);
    painter.drawRect(dragRect_.adjusted(0, 0, -1, -1));
}

void CManualCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) secondPress_.reset();
    if (onPress) onPress(event);
}

void CManualCanvas::PressAsDrag() {
    // The second press begins a drag where it went down, as a press after a pause does.
    const std::unique_ptr<QMouseEvent> second = std::move(secondPress_);
    QMouseEvent press(QEvent::MouseButtonPress, second->position(), second->scenePosition(), second->globalPosition(),
                      second->button(), second->buttons(), second->modifiers(), second->pointingDevice());
    press.setTimestamp(second->timestamp());
    if (onPress) onPress(&press);
}

void CManualCanvas::mouseMoveEvent(QMouseEvent* event) {
    // The hand moved with the button down: a drag.
    if (secondPress_ && (event->buttons() & secondPress_->button()) &&
        (event->position() - secondPress_->position()).manhattanLength() >= QApplication::startDragDistance())
        PressAsDrag();
    if (onMove) onMove(event);
}

void CManualCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (secondPress_ && event->button() == secondPress_->button()) {
        const QPoint down = secondPress_->position().toPoint(), up = event->position().toPoint();
        const bool samePlaceUp = samePlace ? samePlace(down, up)
                                           : (up - down).manhattanLength() < QApplication::startDragDistance();
        if (samePlaceUp) {
            // Up where it went down: the double click, at the place of its second press.
            const std::unique_ptr<QMouseEvent> second = std::move(secondPress_);
            if (onDoubleClick) onDoubleClick(second.get());
        } else {
            // Up in another place with no move told between (a busy machine bunches them): the
            // drag the hand made, from the press to the release, as a slow hand's.
            PressAsDrag();
            QMouseEvent moved(QEvent::MouseMove, event->position(), event->scenePosition(), event->globalPosition(),
                              Qt::NoButton, event->buttons() | event->button(), event->modifiers(),
                              event->pointingDevice());
            moved.setTimestamp(event->timestamp());
            if (onMove) onMove(&moved);
        }
    }
    if (onRelease) onRelease(event);
}

void CManualCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    // Without a double-click action the second press is a press like any other (a drag begun at
    // once after a click).
    if (!onDoubleClick) {
        if (onPress) onPress(event);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        onDoubleClick(event);
        return;
    }
    // A double click, or a drag begun soon after a click: the hand tells which before the button
    // comes up.
    secondPress_.reset(event->clone());
}

void RefreshManualScreens() {
    IShell* shell = Shell();
    if (!shell) return;
    for (IScreenFrame* frame : shell->ScreenFrames())
        if (frame && !frame->Destroyed())
            if (auto* screen = dynamic_cast<IManualScreen*>(frame->View())) screen->RefreshFromStore();
}

void LayOutManualScreens() {
    IShell* shell = Shell();
    if (!shell) return;
    for (IScreenFrame* frame : shell->ScreenFrames())
        if (frame && !frame->Destroyed())
            if (auto* screen = dynamic_cast<IManualScreen*>(frame->View())) screen->LayOutAgain();
}

bool OtherScreenOpen(int screen, const QWidget* view) {
    IShell* shell = Shell();
    if (!shell) return false;
    for (IScreenFrame* frame : shell->ScreenFrames())
        if (frame && !frame->Destroyed() && frame->Screen() == screen && frame->View() != view) return true;
    return false;
}

void RestoreDisplayFont() {
    IShell* shell = Shell();
    if (shell) MakeFrameFonts(shell->MainWindow());
}

QString SjisText(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

std::string PieceLabelText(int piece) {
    if (piece <= 0) return {};
    DisplayLayoutRec layout{};
    InitGridLayoutPreset(LAYOUT_ALL_CLASSES, layout);
    layout.gout = 2;
    layout.gouc = 1;
    char subject[CELL_TEXT_BYTES + 1] = {}, teacher[CELL_TEXT_BYTES + 1] = {}, classText[CELL_TEXT_BYTES + 1] = {},
         room[CELL_TEXT_BYTES + 1] = {};
    FormatPieceCellTexts(piece, layout, subject, teacher, classText, room, 0);
    return FitText(classText, 8) + "\r\n" + FitText(subject, 8) + "\r\n" + FitText(teacher, 8);
}

void FillEntityCombo(QComboBox& combo, int kind) {
    combo.clear();
    for (int n = 1; n <= EntityCount(kind); ++n)
        combo.addItem(SjisText(TrimmedText(FitText(EntityName(kind, n, false), 9))), n);
    combo.setCurrentIndex(-1);
}

void PlaceScrollBar(QScrollBar& bar, int maximum, int page, int position, const QRect& where) {
    const QSignalBlocker block(&bar);
    bar.setRange(0, std::max(0, maximum));
    bar.setPageStep(std::max(page, 1));
    bar.setValue(position);
    bar.setGeometry(where.x(), where.y(), std::max(where.width(), 1), std::max(where.height(), 1));
}

QFont ControlFont() {
    QFont font = QApplication::font();
    font.setPixelSize(std::max(g_frameFonts.g_lineHeight - 2, 9));
    return font;
}

bool RunManualSheetCommand(QWidget* owner, int id, const ManualSheetCommandTarget& target) {
    DisplayLayoutRec& layout = *target.layout;
    switch (id) {
    case CMD_MANUAL_LINE_STYLES: {
        std::array<int, 9> styles = {layout.kei1, layout.kei2, layout.kei3, layout.kei4, layout.kei5,
                                     layout.kei6, layout.kei7, layout.kei8, layout.kei9};
        auto apply = [&layout, &styles] {
            std::int8_t* kei[] = {&layout.kei1, &layout.kei2, &layout.kei3, &layout.kei4, &layout.kei5,
                                  &layout.kei6, &layout.kei7, &layout.kei8, &layout.kei9};
            for (std::size_t i = 0; i < styles.size(); ++i) *kei[i] = std::int8_t(styles[i]);
            RefreshManualScreens();
        };
        CGridLineStyleDlg dialog(owner, styles, target.lineStyleMode, apply);
        RunModalDialog(dialog);
        apply();
        // Lines left as they were are not written again.
        if (dialog.IsChanged()) KeepLineStyles(target);
        return true;
    }
    case CMD_MANUAL_DISPLAY_MODE: {
        CDisplayModeDlg dialog(owner);
        dialog.SetLayout(layout, target.headingMode, target.excludedItem);
        if (RunModalDialog(dialog) != QDialog::Accepted) return true;
        layout = dialog.layout;
        RefreshManualScreens();
        return true;
    }
    case CMD_MANUAL_FONT: {
        CDisplayFontDlg dialog(owner);
        if (RunModalDialog(dialog) != QDialog::Accepted) return true;
        WriteDisplaySettings(kFontCaption);
        QImage probe(1, 1, QImage::Format_RGB32);
        QtDrawContext dc(&probe);
        MeasureDisplayFont(dc);
        LayOutManualScreens();
        return true;
    }
    case CMD_MANUAL_ZOOM_IN:
    case CMD_MANUAL_ZOOM_OUT:
        StepDisplayFontSize(owner, id == CMD_MANUAL_ZOOM_IN);
        // The combo boxes, the advice box and the parking row take their places for the new size.
        LayOutManualScreens();
        // Written after the change, so that the settings hold the size now shown.
        WriteDisplaySettings(kFontCaption);
        return true;
    default: return false;
    }
}

void AddManualSheetCommands(CommandTable& commands, QWidget* owner, const std::function<ManualSheetCommandTarget()>& target) {
    commands.Add({CMD_MANUAL_LINE_STYLES, CMD_MANUAL_DISPLAY_MODE, CMD_MANUAL_FONT, CMD_MANUAL_ZOOM_IN, CMD_MANUAL_ZOOM_OUT},
                 [owner, target](int id) { (void)RunManualSheetCommand(owner, id, target()); });
}
