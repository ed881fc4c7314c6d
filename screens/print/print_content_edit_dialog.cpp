/*
 * Lets the user edit the printed text of one timetable cell and the ruled lines inside it. The
 * text lives as a block in edit_; FillLines copies a window of it into lines_, one of those lines
 * at a time is edited through the shared editor_, and WriteBack returns the lines to the block.
 * The offsets rowOffset_ and colOffset_ name the window wanted, while shown_ records the one the
 * lines were filled from. Whatever moves the window or changes the block from outside the lines
 * therefore calls EndLineEdit and WriteBack first and FillLines afterwards. Nothing works on the
 * block until InitDialog has opened it. The shell reaches the dialog through a function registered
 * at the end.
 */
#include "screens/print/print_content_edit_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/sjis_fit.h"
#include "data/state.h"
#include "models/print/print_tool.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "ui/cell_edit_field.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString FromSjis(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

// Indexed from 0 by the values in Styles(), whereas the ruled-line dialog counts its choices from
// 1: 基準通り is entry 0 here and style 1 there.
constexpr const char* kStyleNames[] = {"基準通り", "罫線なし", "実線", "点線", "太線", "二重線"};
constexpr const char* kStyleOptions[] = {"基準通り(&A)", "罫線なし(&B)", "実線(&C)", "点線(&D)", "太線(&E)", "二重線(&F)"};
constexpr int kAreaTop = 120, kAreaLeft = 12;
// The markers of the row boundaries stand left of the lines.
constexpr int kMarkerWidth = 24;
constexpr int kButtonSlot = 66;
}  // namespace

// ---------------------------------------------------------------------------------------------
// 罫線

CCellLineStyleDlg::CCellLineStyleDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("罫線"));
    auto* group = new QGroupBox(Q("線種"), this);
    group->setGeometry(10, 8, 200, 170);
    // The options are stored in style order, so style s is options_[s - 1]; OnRun and Option
    // depend on that. Sharing one group box as parent makes the radio buttons exclude each other.
    for (int s = 1; s <= 6; ++s) {
        auto* option = new QRadioButton(Q(kStyleOptions[s - 1]), group);
        option->setGeometry(14, 20 + (s - 1) * 24, 170, 22);
        options_.push_back(option);
    }
    rowBulk_ = new QCheckBox(Q("横線の一括変更する"), this);
    columnBulk_ = new QCheckBox(Q("縦線の一括変更する"), this);
    // Both check boxes take the same place, because InitDialog shows just the one that fits the
    // orientation.
    rowBulk_->setGeometry(14, 184, 200, 22);
    columnBulk_->setGeometry(14, 184, 200, 22);
    auto* run = new QPushButton(Q("実 行(&G)"), this);
    auto* cancel = new QPushButton(Q("取 消(&C)"), this);
    SetDlgCtrlID(run, kRunId);
    SetDlgCtrlID(cancel, kCancelId);
    run->setGeometry(14, 214, 92, 26);
    cancel->setGeometry(116, 214, 92, 26);
    setFixedSize(222, 252);
    connect(run, &QPushButton::clicked, this, [this] { OnRun(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Runs at each opening, so orientation must be set before DoModal. Clearing style here means that
// a close which does not pass through OnRun leaves 0, which the caller reads as no choice.
void CCellLineStyleDlg::InitDialog() {
    options_.front()->setChecked(true);
    bulk = 0;
    style = 0;
    rowBulk_->setChecked(false);
    columnBulk_->setChecked(false);
    rowBulk_->setVisible(orientation == 1);
    columnBulk_->setVisible(orientation != 1);
}

int CCellLineStyleDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CCellLineStyleDlg::OnRun() {
    style = 1;
    for (int s = 1; s <= 6; ++s)
        if (options_[std::size_t(s - 1)]->isChecked()) style = s;
    bulk = (orientation == 1 ? rowBulk_ : columnBulk_)->isChecked() ? 1 : 0;
    accept();
}

void CCellLineStyleDlg::OnCancel() {
    style = 0;
    reject();
}

// ---------------------------------------------------------------------------------------------
// 印字内容修正

CPrintContentEditDlg::CPrintContentEditDlg(QWidget* parent, const PrintContentEditRequest& request)
    : QDialog(parent), request_(request) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("印字内容修正"));
    setMinimumSize(kMinimumSize, kMinimumSize);
    resize(560, 440);
    header_ = new QLabel(this);
    header_->setFrameShape(QFrame::Box);
    scopeFrame_ = new QGroupBox(Q("変更種別選択"), this);
    const char* scopeNames[] = {"単独変更", "コマ単位", "科目単位"};
    for (int s = 1; s <= 3; ++s) {
        auto* option = new QRadioButton(Q(scopeNames[s - 1]), scopeFrame_);
        // The checks follow the model and not the click. Without auto exclusion, a click on the
        // option already chosen would uncheck it; the loop in the handler sets all three again
        // from ChosenScope. setChecked does not emit clicked, so the handler is not entered again.
        option->setAutoExclusive(false);
        connect(option, &QRadioButton::clicked, this, [this, s] {
            edit_.ChooseScope(s);
            for (int k = 1; k <= 3; ++k) scopes_[std::size_t(k - 1)]->setChecked(edit_.ChosenScope() == k);
        });
        scopes_.push_back(option);
    }
    area_ = new DrawnCanvas(this);
    area_->SetBackground(g_drawing.g_btnFaceColor);
    area_->onDraw = [this](IDrawContext& dc) { PaintArea(dc); };
    area_->onLeftPress = [this](int x, int y) { OnAreaClick(x, y); };
    editor_ = new CellEditField(area_);
    editor_->installEventFilter(this);
    connect(editor_, &SjisLineEdit::focusLost, this, [this] { OnEditorKillFocus(); });
    {
        // The lines are drawn and edited in the small font, a little taller than its text.
        std::unique_ptr<IDrawContext> dc = GetSmallFontDC(*area_);
        // A text height of 12 with no external leading gives lines of 16 pixels. The byte width is
        // kept at 1 or more because VisibleCols and OnAreaClick divide by it.
        const TEXTMETRICA tm = dc->GetTextMetrics();
        lineHeight_ = tm.tmHeight + tm.tmExternalLeading + 4;
        byteWidth_ = std::max(int(tm.tmAveCharWidth), 1);
    }
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) { ScrollTo(v, colOffset_); });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) { ScrollTo(rowOffset_, v); });
    copyLine_ = new QLabel(this);
    auto button = [this](const char* text, int id) {
        auto* b = new QPushButton(Q(text), this);
        SetDlgCtrlID(b, id);
        // An auto default button with the focus would be pressed by Enter. With this off, the key
        // goes up to keyPressEvent, which uses it to end the line's edit.
        b->setAutoDefault(false);
        return b;
    };
    register_ = button("登 録", kRegisterId);
    copy_ = button("複 写", kCopyId);
    reset_ = button("解 除", kResetId);
    cancel_ = button("取 消", kCancelId);
    endCopy_ = button("複写終了", kEndCopyId);
    connect(register_, &QPushButton::clicked, this, [this] { OnRegister(); });
    connect(copy_, &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(reset_, &QPushButton::clicked, this, [this] { OnReset(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(endCopy_, &QPushButton::clicked, this, [this] { OnEndCopy(); });
}

CPrintContentEditDlg::~CPrintContentEditDlg() = default;

QPushButton* CPrintContentEditDlg::Button(int id) const {
    for (QPushButton* b : {register_, copy_, reset_, cancel_, endCopy_})
        if (GetDlgCtrlID(b) == id) return b;
    return nullptr;
}

// Takes boundary numbers of the whole block, which do not change with scrolling, whereas
// OnBoundary takes numbers counted from the top or left of the window. A marker scrolled out of
// the window is hidden and gives nullptr, as does a number out of range.
QPushButton* CPrintContentEditDlg::BoundaryMarker(int boundary) const {
    if (boundary >= 1000) {
        const int j = boundary - 1000;
        return j >= 1 && j <= int(columnMarkers_.size()) && columnMarkers_[std::size_t(j - 1)]->isVisible()
                   ? columnMarkers_[std::size_t(j - 1)] : nullptr;
    }
    return boundary >= 1 && boundary <= int(rowMarkers_.size()) && rowMarkers_[std::size_t(boundary - 1)]->isVisible()
               ? rowMarkers_[std::size_t(boundary - 1)] : nullptr;
}

// A second call returns at once, so the markers are not created twice. When Open fails, opened_
// stays false and LayOut and WriteBack keep doing nothing.
bool CPrintContentEditDlg::InitDialog() {
    if (opened_) return true;
    rowOffset_ = colOffset_ = 0;
    copyMode_ = false;
    if (edit_.Open(request_.layout, request_.gridKind, request_.entity, request_.day, request_.period) != 0) return false;
    opened_ = true;
    const std::vector<std::string> header = edit_.HeaderLines();
    header_->setText(FromSjis(header[0]) + QStringLiteral("\n") + FromSjis(header[1]));
    for (int s = 1; s <= 3; ++s) scopes_[std::size_t(s - 1)]->setVisible(edit_.ScopeOffered(s));
    // One marker per boundary inside the cell; those of the window are shown.
    for (int i = 1; i < edit_.Rows(); ++i) {
        auto* marker = new QPushButton(Q("＞"), this);
        marker->setAutoDefault(false);
        // The offset is read at the click, not at creation: the marker of boundary 5 sends 2 when
        // the window starts at row offset 3.
        connect(marker, &QPushButton::clicked, this, [this, i] { OnBoundary(i - rowOffset_); });
        rowMarkers_.push_back(marker);
    }
    if (request_.gridKind > 3)
        for (int j = 1; j < edit_.Cols(); ++j) {
            auto* marker = new QPushButton(request_.layout.ml == 1 ? QStringLiteral("v") : Q("Ｖ"), this);
            marker->setAutoDefault(false);
            // Column boundaries are told from row boundaries by the added 1000. Boundary 3 at
            // column offset 1 sends 1002, and a marker that is shown sends at least 1001.
            connect(marker, &QPushButton::clicked, this, [this, j] { OnBoundary(1000 + j - colOffset_); });
            columnMarkers_.push_back(marker);
        }
    LayOut();
    return true;
}

// The result of the modal run is dropped: 1 means that the dialog was shown, whether the user
// registered, reset or cancelled.
int CPrintContentEditDlg::DoModal() {
    if (!InitDialog()) return 0;
    RunModalDialog(*this);
    return 1;
}

int CPrintContentEditDlg::LineHeight() const { return lineHeight_; }
int CPrintContentEditDlg::ByteWidth() const { return byteWidth_; }

int CPrintContentEditDlg::LineIndent() const { return request_.layout.ml == 2 ? 6 : request_.layout.ml == 1 ? 3 : 0; }

// Counts grid rows, each taking ksu editor lines. With a height of 440, a line height of 16 and
// ksu 2, (440 - 192) / 32 gives 7 rows. The array of 50 lines sets another limit, 50 / 3 = 16 rows
// at ksu 3, and at least one row is shown however small the dialog is.
int CPrintContentEditDlg::VisibleRows() const {
    const int ksu = std::clamp(request_.layout.ksu, 1, 3);
    const int fit = std::max((height() - 192) / (ksu * LineHeight()), 1);
    return std::clamp(std::min({edit_.Rows(), fit, int(kMaxEditorLines) / ksu}), 1, 36);
}

// The width is passed on as if a byte took 6 pixels: 560 pixels at a byte width of 7 become 480,
// which is the same 80 bytes in both measures.
int CPrintContentEditDlg::VisibleCols() const { return edit_.VisibleCols(width() * 6 / ByteWidth()); }

void CPrintContentEditDlg::LayOut() {
    if (!opened_) return;
    // What the lines show goes back into the block before the window changes.
    EndLineEdit();
    // ScrollTo has already stored the new offsets when it gets here. The text still lands in the
    // right place because WriteBack goes by shown_, which FillLines replaces only at the end of
    // this method.
    WriteBack();
    const int w = width(), h = height();
    scopeFrame_->setGeometry(12, 6, std::min(w - 24, 252), 48);
    int x = 8;
    for (QRadioButton* option : scopes_) {
        option->setGeometry(x, 20, 80, 22);
        // Asked relative to the frame, since the first layout runs before the dialog is on screen,
        // when isVisible would be false for every option. An option not offered leaves no gap: the
        // next one takes its place.
        if (option->isVisibleTo(scopeFrame_)) x += 82;
    }
    header_->setGeometry(6, 60, std::min(w - 12, 300), 42);

    const int rows = VisibleRows(), cols = VisibleCols();
    const int ksu = std::clamp(request_.layout.ksu, 1, 3);
    const int count = rows * ksu;
    const int bytes = edit_.EditorBytes(cols);
    const int lineWidth = bytes * ByteWidth() + 8;
    const int indent = LineIndent();
    area_->setGeometry(kAreaLeft + kMarkerWidth, kAreaTop, indent + lineWidth + 1, count * LineHeight());
    for (int i = 0; i < kMaxEditorLines; ++i) {
        CWideInputCell& line = lines_[std::size_t(i)];
        // The lines beyond the window lie outside the area, where no click reaches them.
        line.SetAttr(CInputCell::kTop, i < count ? i * LineHeight() : -2 * LineHeight());
        line.SetAttr(CInputCell::kLeft, indent);
        line.SetAttr(CInputCell::kHeight, LineHeight());
        line.SetAttr(CInputCell::kWidth, lineWidth);
        line.SetAttr(CInputCell::kFieldWidth, bytes);
        line.SetColor(CInputCell::kTextColor, RGB(0, 0, 0));
    }
    // Row markers left of the line that begins each further grid row of the window.
    for (std::size_t k = 0; k < rowMarkers_.size(); ++k) {
        // Marker index 4 stands for block boundary 5; at row offset 3 it is window boundary 2.
        // With ksu 2 and lines of 16 pixels that boundary lies at 120 + 64 = 184, and the marker,
        // 16 high, starts at 176 to be centred on it.
        const int r = int(k) + 1 - rowOffset_;  // row boundary of the window
        const bool shown = r >= 1 && r < rows;
        rowMarkers_[k]->setVisible(shown);
        if (shown) rowMarkers_[k]->setGeometry(kAreaLeft, kAreaTop + r * ksu * LineHeight() - 8, 22, 16);
    }
    // Pixels per grid column. OnAreaClick uses the same formula to turn a click back into a
    // column, so the two must change together or pasted text lands in another column than the
    // markers suggest.
    const int unit = std::max(request_.layout.mm + request_.layout.ml, 1) * ByteWidth();
    for (std::size_t k = 0; k < columnMarkers_.size(); ++k) {
        const int j = int(k) + 1 - colOffset_;
        const bool shown = j >= 1 && j < cols;
        columnMarkers_[k]->setVisible(shown);
        if (shown) columnMarkers_[k]->setGeometry(kAreaLeft + kMarkerWidth + indent + j * unit - 6, kAreaTop - 18, 20, 16);
    }
    const int areaBottom = kAreaTop + count * LineHeight();
    vbar_->setGeometry(kAreaLeft + kMarkerWidth + 4 + indent + lineWidth, kAreaTop, 16, std::max(count * LineHeight(), 16));
    // A taller window can lower the maximum below the bar's value. The bar then reduces its value
    // and signals it, and ScrollTo takes over the new offset and runs LayOut again inside this
    // call. That is how the offset follows when the dialog grows.
    vbar_->setRange(0, edit_.MaxRowOffset(rows));
    vbar_->setVisible(edit_.MaxRowOffset(rows) > 0);
    hbar_->setGeometry(kAreaLeft + kMarkerWidth + indent, areaBottom + 2, lineWidth, 16);
    hbar_->setRange(0, edit_.MaxColOffset(cols));
    hbar_->setVisible(edit_.MaxColOffset(cols) > 0);
    copyLine_->setGeometry(kAreaLeft, areaBottom + 22, w - 24, 20);
    ShowButtons();
    for (QPushButton* b : {register_, copy_, reset_, cancel_, endCopy_}) b->resize(kButtonSlot - 4, 26);
    std::vector<QPushButton*> order;  // from the right
    if (copyMode_) order = {endCopy_};
    else if (edit_.IsNew()) order = {cancel_, copy_, register_};
    else order = {cancel_, copy_, reset_, register_};
    // At a width of 560 the buttons start at 486, 420, 354 and so on towards the left. Leaving the
    // hidden 解除 button out of the order closes the gap it would make.
    for (std::size_t k = 0; k < order.size(); ++k) order[k]->move(w - 8 - int(k + 1) * kButtonSlot, h - 34);
    UpdateMarkers();
    FillLines();
}

// While copying, 複写終了 is the only button left. 解除 is withheld from a new edit.
void CPrintContentEditDlg::ShowButtons() {
    register_->setVisible(!copyMode_);
    copy_->setVisible(!copyMode_);
    cancel_->setVisible(!copyMode_);
    reset_->setVisible(!copyMode_ && !edit_.IsNew());
    endCopy_->setVisible(copyMode_);
    copyLine_->setText(copyMode_ ? Q("複写元:") + FromSjis(copyText_) : QString());
}

// Styles() holds the row boundaries first and the column boundaries after them. With 4 rows,
// entries 0 to 2 are row boundaries and column boundary 1 is entry 3. An entry beyond the end is
// named 基準通り.
void CPrintContentEditDlg::UpdateMarkers() {
    const std::vector<int>& styles = edit_.Styles();
    auto name = [&](int entry) {
        const int s = entry >= 0 && entry < int(styles.size()) ? std::clamp(styles[std::size_t(entry)], 0, 5) : 0;
        return Q(kStyleNames[s]);
    };
    for (std::size_t k = 0; k < rowMarkers_.size(); ++k) rowMarkers_[k]->setToolTip(name(int(k)));
    for (std::size_t k = 0; k < columnMarkers_.size(); ++k)
        columnMarkers_[k]->setToolTip(name(edit_.Rows() - 1 + int(k)));
}

void CPrintContentEditDlg::FillLines() {
    const Shown before = shown_;
    shown_.rowOffset = rowOffset_;
    shown_.colOffset = colOffset_;
    shown_.cols = VisibleCols();
    shown_.count = std::min(VisibleRows() * std::clamp(request_.layout.ksu, 1, 3), int(kMaxEditorLines));
    // Lines filled from another part of the block hold other text: no line is current any more,
    // and what was selected is gone with the text it was selected in.
    if (shown_.rowOffset != before.rowOffset || shown_.colOffset != before.colOffset || shown_.cols != before.cols ||
        shown_.count != before.count) {
        current_ = -1;
        keptSelection_ = {};
    }
    for (int i = 0; i < shown_.count; ++i) {
        // The trailing blanks of the block are not shown: the field takes typing up to its width,
        // and writing back pads the line again.
        std::string text = edit_.EditorText(i, shown_.rowOffset, shown_.colOffset, shown_.cols);
        // On a line of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
        // whole text is erased as wanted.
        text.erase(text.find_last_not_of(' ') + 1);
        lines_[std::size_t(i)].SetText(text);
    }
    if (current_ >= shown_.count) current_ = -1;
    area_->Redraw();
}

void CPrintContentEditDlg::WriteBack() {
    if (!opened_) return;
    // The lines go back where they were filled from; the line being edited with what the field holds.
    for (int i = 0; i < shown_.count; ++i) {
        const CWideInputCell& line = lines_[std::size_t(i)];
        // The cell gets the typed text only when its edit ends, so the field is read here. This
        // lets OnEditorKillFocus save the text in the middle of an edit.
        const std::string text = editing_ && i == current_ ? editor_->GetEditorText(line.fieldWidth) : line.GetText();
        edit_.WriteEditorText(i, shown_.rowOffset, shown_.colOffset, shown_.cols, text);
    }
}

// An index out of range, such as the -1 passed when there are no lines, is ignored and leaves a
// running edit alone. The old edit must end before current_ changes, because EndLineEdit works on
// current_.
void CPrintContentEditDlg::BeginLineEdit(int i) {
    if (i < 0 || i >= shown_.count) return;
    EndLineEdit();
    current_ = i;
    editing_ = true;
    // Cleared after EndLineEdit, which may just have stored the selection of the line being left;
    // 複写 would otherwise apply it to the new line.
    keptSelection_ = {};
    std::unique_ptr<IDrawContext> dc = GetSmallFontDC(*area_);
    lines_[std::size_t(i)].BeginEditAltFont(*editor_, *dc);
}

// Moves the text into the cell only, not into the block; callers that need the block up to date
// call WriteBack next. Does nothing when no edit is running, so it may be called at any time.
void CPrintContentEditDlg::EndLineEdit() {
    if (!editing_ || current_ < 0) return;
    // The line stays current with what was selected in it (Enter, then 複 写, copies that); a
    // selection the field lost with the focus before is the one it had.
    if (editor_->hasFocus()) {
        editor_->GetSelection(&keptSelection_.start, &keptSelection_.end);
        keptSelection_.kept = true;
    }
    // Cleared first: hiding the field moves the focus, which must not end the edit twice.
    editing_ = false;
    std::unique_ptr<IDrawContext> dc = GetSmallFontDC(*area_);
    lines_[std::size_t(current_)].EndEdit(*editor_, *dc);
}

void CPrintContentEditDlg::OnEditorKillFocus() {
    if (!editing_) return;
    WriteBack();
    const Qt::FocusReason reason = editor_->LastFocusOutReason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
        BeginLineEdit(shown_.count > 0 ? (current_ + 1) % shown_.count : -1);
}

void CPrintContentEditDlg::OnAreaClick(int x, int y) {
    for (int i = 0; i < shown_.count; ++i) {
        const CWideInputCell& line = lines_[std::size_t(i)];
        if (!line.HitTest(x, y)) continue;
        if (copyMode_) {
            const int unit = std::max(request_.layout.mm + request_.layout.ml, 1) * ByteWidth();
            // A click in the indent counts as column 0. With an indent of 3 and columns of 60
            // pixels, x = 130 gives 127 / 60 = column 2 of the window.
            PasteInto(i, std::max(0, x - LineIndent()) / unit);
        } else {
            BeginLineEdit(i);
        }
        return;
    }
}

void CPrintContentEditDlg::PaintArea(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, area_->width(), area_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_smallFont);
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < shown_.count; ++i) lines_[std::size_t(i)].Draw(dc);
    dc.SelectFont(previous);
}

void CPrintContentEditDlg::ScrollTo(int rowOffset, int colOffset) {
    rowOffset = std::clamp(rowOffset, 0, edit_.MaxRowOffset(VisibleRows()));
    colOffset = std::clamp(colOffset, 0, edit_.MaxColOffset(VisibleCols()));
    // Also stops the recursion: setValue below signals valueChanged, which calls back here, and
    // finds both offsets already stored. They must therefore be set before the bars.
    if (rowOffset == rowOffset_ && colOffset == colOffset_) return;
    rowOffset_ = rowOffset;
    colOffset_ = colOffset;
    vbar_->setValue(rowOffset_);
    hbar_->setValue(colOffset_);
    LayOut();
}

// The number counts from the window's edge, so the offsets go with it to SetBoundaryStyle. Typed
// text is saved before the style dialog opens and stays in the block even if that dialog is
// cancelled.
void CPrintContentEditDlg::OnBoundary(int boundary) {
    EndLineEdit();
    WriteBack();
    CCellLineStyleDlg dialog(this);
    dialog.orientation = boundary >= 1000 ? 0 : 1;
    if (dialog.DoModal() != QDialog::Accepted || dialog.style == 0) return;
    lastOrientation_ = dialog.orientation;
    lastStyle_ = dialog.style;
    lastBulk_ = dialog.bulk;
    edit_.SetBoundaryStyle(boundary, rowOffset_, colOffset_, dialog.style, dialog.bulk == 1);
    UpdateMarkers();
}

// Register works on the block, so text still in the field or the lines has to be written back
// first.
void CPrintContentEditDlg::OnRegister() {
    EndLineEdit();
    WriteBack();
    edit_.Register();
    accept();
}

// Unlike OnRegister, this does not collect the typed text, since the cell goes back to the
// standard display. Any answer but Yes leaves the dialog open.
void CPrintContentEditDlg::OnReset() {
    if (ShowMessage("標準のコマ表示に戻します、よろしいですか。", "解　除", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    edit_.Reset();
    accept();
}

// The text still goes back into the block, but Register is not called.
void CPrintContentEditDlg::OnCancel() {
    EndLineEdit();
    WriteBack();
    reject();
}

void CPrintContentEditDlg::OnCopy() {
    if (current_ < 0 || current_ >= shown_.count) {
        ShowMessage("複写元を選択してください。", "刷匠", MB_OK | MB_ICONINFORMATION);
        TellCopyState(PRINT_EDIT_COPY_SOURCE);
        return;
    }
    CWideInputCell& line = lines_[std::size_t(current_)];
    if (editing_) {
        // The line's edit ends keeping what was selected in it: that is the text to copy. A press
        // of 複 写 by the mouse or after another control took the focus finds the field without its
        // selection, which it dropped on losing the focus; it gets back the one it had then.
        if (keptSelection_.kept) editor_->SetSelection(keptSelection_.start, keptSelection_.end);
        WriteBack();
        // Cleared before the field is put away, for the reason given in EndLineEdit:
        // OnEditorKillFocus then returns at once.
        editing_ = false;
        std::unique_ptr<IDrawContext> dc = GetSmallFontDC(*area_);
        line.EndEditKeepSelection(*editor_, *dc);
        copyText_ = line.GetSelectedText();
    } else {
        // Enter ended the line's edit: the line holds the field's text, and the selection it had
        // then is the text to copy. The field is not read again.
        const std::string text = line.GetText();
        // The offsets are limited to the line's text. A kept selection of 3 to 9 on a text of 6
        // bytes copies bytes 3 to 5. Negative values are raised to 0 before the cast, which would
        // turn them into huge ones.
        const std::size_t start = std::min<std::size_t>(std::size_t(std::max(keptSelection_.start, 0)), text.size());
        const std::size_t end = std::clamp<std::size_t>(std::size_t(std::max(keptSelection_.end, 0)), start, text.size());
        copyText_ = keptSelection_.kept ? text.substr(start, end - start) : std::string();
    }
    // A Shift-JIS character may take two bytes, so the length comes from SjisFitLength instead of
    // a plain cut at 40.
    if (copyText_.size() > 40) copyText_.resize(SjisFitLength(copyText_, 40));
    // The text must be final by now, as TellCopyState hands it to the screen, and the mode must be
    // set before LayOut, which picks the buttons and the copy caption by it.
    copyMode_ = true;
    TellCopyState(PRINT_EDIT_COPY_TARGET);
    LayOut();
}

void CPrintContentEditDlg::OnEndCopy() {
    copyMode_ = false;
    copyText_.clear();
    TellCopyState(PRINT_EDIT_COPY_NONE);
    LayOut();
}

// Reports changes only: pressing 複写 repeatedly with no current line tells the screen once. The
// text goes along only with the target state, and a request without a callback is accepted.
void CPrintContentEditDlg::TellCopyState(int state) {
    if (state == copyState_) return;
    copyState_ = state;
    if (request_.copyState) request_.copyState(state, state == PRINT_EDIT_COPY_TARGET ? copyText_ : std::string());
}

// QDialog's accept and reject both end here, so one call covers registering, resetting and
// cancelling, even in the middle of a copy.
void CPrintContentEditDlg::done(int result) {
    // However the edit ends, nothing is left to copy.
    TellCopyState(PRINT_EDIT_COPY_NONE);
    QDialog::done(result);
}

// Typed text is written back first, because FillLines reloads every shown line from the block and
// would lose it. Copy mode stays on, so the same text can be pasted again until OnEndCopy.
void CPrintContentEditDlg::PasteInto(int i, int column) {
    if (!copyMode_) return;
    EndLineEdit();
    WriteBack();
    edit_.PasteAt(i, column, rowOffset_, colOffset_, VisibleCols(), copyText_);
    FillLines();
}

bool CPrintContentEditDlg::eventFilter(QObject* watched, QEvent* event) {
    // Seen before the field's own handling, which drops the selection as the focus leaves; back in
    // the field, the user selects anew.
    if (watched == editor_ && event->type() == QEvent::FocusOut && editing_) {
        // Reached only while editing_ is set. When EndLineEdit hides the field the flag is already
        // cleared, so the selection it has just stored is not overwritten by the focus loss that
        // follows.
        editor_->GetSelection(&keptSelection_.start, &keptSelection_.end);
        keptSelection_.kept = true;
    } else if (watched == editor_ && event->type() == QEvent::FocusIn) {
        keptSelection_ = {};
    }
    return QDialog::eventFilter(watched, event);
}

// Resizing ends a running line edit through LayOut. Before the block is open, LayOut returns
// without doing anything.
void CPrintContentEditDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

void CPrintContentEditDlg::keyPressEvent(QKeyEvent* event) {
    // Enter ends the edit of the current line only; the line stays current and the dialog stays.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        EndLineEdit();
        WriteBack();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape goes through OnCancel and not QDialog's own handling, so the line's edit is ended
        // properly. It also works while copying, when the 取消 button is hidden.
        OnCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {
// The display screens open the edit of a clicked cell through the shell.
struct EditorRegistration {
    // Runs during static initialization, so the shell finds the editor without naming this class.
    // The function returns true once the dialog was shown, even if the user cancelled, and false
    // when the edit could not be opened.
    EditorRegistration() {
        RegisteredPrintContentEditor() = [](QWidget* owner, const PrintContentEditRequest& request) {
            CPrintContentEditDlg dialog(owner, request);
            return dialog.DoModal() == 1;
        };
    }
} const kEditor;
}  // namespace
