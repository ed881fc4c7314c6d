#include "screens/creation/manual_screens.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include "data/files/settings_file.h"
#include "data/host/display_layout.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "engine/cell_contents.h"
#include "models/creation/creation_commands.h"
#include "models/display/display_env.h"
#include "platform/qt_draw_context.h"
#include "platform/sjis_codec.h"
#include "shell/screen_frame.h"
#include "shell/shell.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {

// "ＭＳ ゴシック", the face when the settings name none.
constexpr char kGothic[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

void MakeFont(QWidget* window, std::string face, int points) {
    if (face.empty()) face = kGothic;
    CreatePointFont(window, &g_frameFonts.g_displayFont, face, points);
    QImage probe(1, 1, QImage::Format_RGB32);
    QtDrawContext dc(&probe);
    MeasureDisplayFont(dc);
}

}  // namespace

CManualCanvas::CManualCanvas(QWidget* parent) : DrawnView(parent) { setMouseTracking(true); }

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
    if (onPress) onPress(event);
}

void CManualCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (onMove) onMove(event);
}

void CManualCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (onRelease) onRelease(event);
}

void CManualCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click is its own gesture: it is not also a second press.
    if (onDoubleClick) onDoubleClick(event);
}

void RefreshManualScreens() {
    IShell* shell = Shell();
    if (!shell) return;
    for (IScreenFrame* frame : shell->ScreenFrames())
        if (frame && !frame->Destroyed())
            if (auto* screen = dynamic_cast<IManualScreen*>(frame->View())) screen->RefreshFromStore();
}

bool OtherScreenOpen(int screen, const QWidget* view) {
    IShell* shell = Shell();
    if (!shell) return false;
    for (IScreenFrame* frame : shell->ScreenFrames())
        if (frame && !frame->Destroyed() && frame->Screen() == screen && frame->View() != view) return true;
    return false;
}

void UseManualDisplayFont(QWidget* window) {
    const auto& s = g_settings;
    std::string face = FontNameText(s.g_changedFontName);
    if (face.empty()) face = FontNameText(s.g_dispFontName);
    int points = s.g_changedFontSize;
    if (points <= 0) points = s.g_dispFontSize > 0 ? s.g_dispFontSize : 12;
    MakeFont(window, face, points);
}

void RestoreDisplayFont() {
    IShell* shell = Shell();
    if (shell) MakeFrameFonts(shell->MainWindow());
}

bool WriteWorkTimetableOnClose() {
    if (SaveWorkTimetableOnClose() == 0) return true;
    ShowMessage("TEMP9999が書き込めませんでした。", "終了", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return false;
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
