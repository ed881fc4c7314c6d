/*
 * Shows rows of centred text and lets a cell be edited by a control laid over it. Texts are passed
 * in and out as Shift-JIS and held as Unicode. OpenEditor or OpenChoice puts a text field or a
 * combo on the viewport; an end key or a loss of focus comes back through ReportEditorKey as the
 * listKey signal. Reading the entry, storing it with SetItemText and calling CloseEditors are left
 * to the signal's receiver. editRow_ and editColumn_ name the cell being edited, and keyEnded in
 * both controls keeps one ending from being reported twice.
 */
#include "ui/report_list.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/application_font.h"
#include "platform/dialog_items.h"
#include "platform/logical_font.h"
#include "platform/sjis_codec.h"
#include "ui/frame_fonts.h"

namespace {
QString FromSjis(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

bool IsEndKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape; }
// Enter of the keypad is the list's Enter.
int ListKeyOf(int key) { return key == Qt::Key_Enter ? Qt::Key_Return : key; }

constexpr int kChoiceExtraHeight = 150;
constexpr int kTextPadding = 12;
}  // namespace

const QColor CReportListCtrl::kAlternateRowColor = QColor(204, 255, 204);

// ---- The choice ----

class CInPlaceCombo : public QComboBox {
public:
    static constexpr int kControlId = 51433;

    // A child of the viewport, so cell rectangles serve as its geometry without conversion. The
    // view gets a filter because keys go to it, not to the combo, while the list is dropped down.
    explicit CInPlaceCombo(CReportListCtrl& list) : QComboBox(list.viewport()), list_(list) {
        SetDlgCtrlID(this, kControlId);
        setFont(QFont(MapFontFace(QString::fromUtf8("ＭＳ Ｐゴシック")), 9));
        setFocusPolicy(Qt::StrongFocus);
        view()->installEventFilter(this);
    }

    // Set when an end key is reported; the loss of focus that follows clears it instead of
    // reporting Return as well.
    bool keyEnded = false;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (IsEndKey(event->key())) {
            End(event->key());
            return;
        }
        QComboBox::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QComboBox::focusOutEvent(event);
        // The drop-down list taking the keyboard is not a loss of focus of the choice: neither as
        // it opens nor while it is shown (its list takes the focus once more as it settles).
        if (event->reason() == Qt::PopupFocusReason || view()->isVisible()) return;
        if (keyEnded) {
            keyEnded = false;
            return;
        }
        if (isVisible()) list_.ReportEditorKey(Qt::Key_Return);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view() && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (IsEndKey(key->key())) {
                // Return takes the highlighted entry, which is not yet the combo's current one;
                // Escape leaves the earlier choice. The drop-down is closed before the key is
                // reported, since the receiver may take the combo away.
                if (key->key() != Qt::Key_Escape && view()->currentIndex().isValid())
                    setCurrentIndex(view()->currentIndex().row());
                hidePopup();
                End(key->key());
                return true;
            }
        }
        return QComboBox::eventFilter(watched, event);
    }

private:
    void End(int key) {
        // Set before the report, because a receiver that closes the combo moves the focus while
        // this call is still running.
        keyEnded = true;
        list_.ReportEditorKey(key);
    }

    CReportListCtrl& list_;
};

// ---- The editor ----

CInPlaceEdit::CInPlaceEdit(CReportListCtrl& list) : SjisLineEdit(list.viewport()), list_(list) {
    SetDlgCtrlID(this, kControlId);
    hide();
}

bool CInPlaceEdit::event(QEvent* event) {
    // Tab stays in the editor: it does not move to the next control.
    if (event->type() == QEvent::KeyPress) {
        // Caught here because QWidget::event turns Tab into a change of focus before keyPressEvent
        // would see it.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            event->accept();
            return true;
        }
    }
    return SjisLineEdit::event(event);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
    if (IsEndKey(event->key())) {
        keyEnded = true;
        list_.ReportEditorKey(event->key());
        return;
    }
    SjisLineEdit::keyPressEvent(event);
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event) {
    SjisLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason) return;  // its own context menu
    if (SayingRefusal()) return;                           // its own refusal box: the edit goes on
    if (keyEnded) {
        keyEnded = false;
        return;
    }
    // Leaving the cell commits it.
    if (isVisible()) list_.ReportEditorKey(Qt::Key_Return);
}

// ---- The list ----

CReportListCtrl::CReportListCtrl(QWidget* parent) : QTableWidget(parent) {
    // The table's own cell editing stays off; the controls laid over the viewport take its place.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setSortingEnabled(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setFont(QFontOfLogFont(g_frameFonts.g_smallFont, this));
    horizontalHeader()->setFont(font());
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { emit columnClick(column); });
    editor_ = new CInPlaceEdit(*this);
}

CReportListCtrl::~CReportListCtrl() {
    // The editors lose the focus as the list goes: nothing is reported any more.
    blockSignals(true);
    editor_->keyEnded = true;
    if (choice_) static_cast<CInPlaceCombo*>(choice_.data())->keyEnded = true;
}

void CReportListCtrl::SetColumns(const std::vector<Column>& columns) {
    // Closed first, because the cell being edited loses its meaning once the rows and columns are
    // replaced.
    CloseEditors();
    setRowCount(0);
    setColumnCount(int(columns.size()));
    minimumWidths_.clear();
    for (int c = 0; c < int(columns.size()); ++c) {
        auto* header = new QTableWidgetItem(columns[std::size_t(c)].heading);
        header->setTextAlignment(Qt::AlignCenter);
        setHorizontalHeaderItem(c, header);
        minimumWidths_.push_back(columns[std::size_t(c)].width);
        setColumnWidth(c, columns[std::size_t(c)].width);
    }
    FitColumnsToTexts();
}

void CReportListCtrl::SetAlternateRowColors(bool on) {
    setAlternatingRowColors(on);
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, kAlternateRowColor);
    setPalette(p);
}

void CReportListCtrl::DeleteAllItems() {
    CloseEditors();
    setRowCount(0);
}

int CReportListCtrl::AppendItem(const std::vector<std::string>& cells) {
    const int row = AppendEmptyItem();
    // Surplus cells are dropped. Missing ones stay without an item, which GetItemText reads as an
    // empty string.
    for (int c = 0; c < int(cells.size()) && c < columnCount(); ++c) SetItemText(row, c, cells[std::size_t(c)]);
    return row;
}

int CReportListCtrl::AppendEmptyItem() {
    const int row = rowCount();
    insertRow(row);
    return row;
}

void CReportListCtrl::SetItemText(int row, int column, const std::string& sjis) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    auto* cell = item(row, column);
    // The item is made with the first text and reused afterwards, so later texts keep its
    // alignment and flags. The table owns it from setItem on.
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignCenter);
        cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setItem(row, column, cell);
    }
    cell->setText(FromSjis(sjis));
}

std::string CReportListCtrl::GetItemText(int row, int column) const {
    const auto* cell = item(row, column);
    return cell ? Utf8ToSjis(cell->text().toStdString()) : std::string();
}

void CReportListCtrl::FitColumnsToTexts() {
    const QFontMetrics headerMetrics(horizontalHeader()->font());
    const QFontMetrics cellMetrics(font());
    for (int c = 0; c < columnCount(); ++c) {
        // Starting from the width given to SetColumns lets a column shrink again, but not below
        // that width. With 60 given, a heading 50 wide asks for 50 + 24 = 74 and a text 70 wide
        // for 70 + 12 = 82, so the column becomes 82. Adding rows does not call this method, so it
        // has to be run after filling.
        int width = c < int(minimumWidths_.size()) ? minimumWidths_[std::size_t(c)] : 0;
        if (const auto* header = horizontalHeaderItem(c))
            width = std::max(width, headerMetrics.horizontalAdvance(header->text()) + 2 * kTextPadding);
        for (int r = 0; r < rowCount(); ++r)
            if (const auto* cell = item(r, c))
                width = std::max(width, cellMetrics.horizontalAdvance(cell->text()) + kTextPadding);
        setColumnWidth(c, width);
    }
}

int CReportListCtrl::GetSelectedItem() const {
    const auto rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList{};
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CReportListCtrl::SelectItem(int row) {
    // A row outside the list clears the selection, which is also what happens when an editor is
    // opened for a row still to be added.
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    selectRow(row);
    setCurrentCell(row, 0, QItemSelectionModel::Rows | QItemSelectionModel::ClearAndSelect);
}

void CReportListCtrl::EnsureVisible(int row) {
    if (row < 0 || row >= rowCount()) return;
    executeDelayedItemsLayout();
    updateGeometries();
    scrollTo(model()->index(row, 0));
}

int CReportListCtrl::GetTopIndex() const {
    const int row = rowAt(0);
    return row < 0 ? 0 : row;
}

void CReportListCtrl::ScrollToTopIndex(int row) {
    if (rowCount() == 0) return;
    row = std::clamp(row, 0, rowCount() - 1);
    // The rows just filled are laid out first, so that the scroll range holds them.
    executeDelayedItemsLayout();
    updateGeometries();
    scrollTo(model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

CReportListCtrl::HitCell CReportListCtrl::SubItemHitTest(const QPoint& viewportPoint) const {
    HitCell hit;
    // Column and row are found separately, and each is -1 when the point misses it: a click below
    // the last row can still name a column.
    hit.column = columnAt(viewportPoint.x());
    hit.row = rowAt(viewportPoint.y());
    return hit;
}

QRect CReportListCtrl::EditorRect(int row, int column) const {
    QRect cell = visualRect(model()->index(row, column));
    if (row >= rowCount()) {
        // A row not yet in the list: where it will stand.
        const int top = rowCount() > 0 ? visualRect(model()->index(rowCount() - 1, column)).bottom() + 1 : 0;
        // The new row goes directly under the last one. QRect::bottom is the last pixel inside,
        // hence the + 1 above: a row ending at 99 gives a top of 100, and an empty list gives 0.
        cell = QRect(columnViewportPosition(column), top, columnWidth(column), verticalHeader()->defaultSectionSize());
    }
    // One pixel more above and three below make room for the control's border: a 20-pixel cell
    // gives a 24-pixel rectangle.
    return cell.adjusted(0, -1, 0, 3);
}

// Opens the text editor over a cell. A row equal to rowCount() is allowed: nothing is selected
// then, and EditorRect puts the editor beneath the last row. An existing row is scrolled into view
// before its rectangle is taken, because scrolling moves the cell.
void CReportListCtrl::OpenEditor(int row, int column, const EditorStart& start) {
    CloseEditors();
    editRow_ = row;
    editColumn_ = column;
    SelectItem(row);
    EnsureVisible(row);
    editor_->keyEnded = false;
    editor_->SetByteLimit(start.limitBytes);
    editor_->SetInputKind(start.number ? EditInputKind::Number : EditInputKind::Text);
    editor_->SetNumberRange(start.low, start.high);
    editor_->setFont(font());
    editor_->SetSjisText(start.text);
    editor_->setGeometry(EditorRect(row, column));
    editor_->show();
    editor_->selectAll();
    editor_->setFocus(Qt::OtherFocusReason);
}

void CReportListCtrl::OpenChoice(int row, int column, const std::vector<std::string>& entries, int selected) {
    CloseEditors();
    editRow_ = row;
    editColumn_ = column;
    SelectItem(row);
    EnsureVisible(row);
    auto* combo = new CInPlaceCombo(*this);
    for (const std::string& entry : entries) combo->addItem(FromSjis(entry));
    // The inner max keeps the upper bound at 0 when there are no entries, since std::clamp needs
    // its bounds in order.
    combo->setCurrentIndex(std::clamp(selected, 0, std::max(0, int(entries.size()) - 1)));
    const QRect cell = EditorRect(row, column);
    const QSize hint = combo->sizeHint();
    combo->setGeometry(cell.left(), cell.top(), std::max(cell.width(), hint.width()), hint.height());
    const int entryHeight = std::max(1, combo->fontMetrics().height());
    // Turns a height into a number of entries: a 24-pixel rectangle gives 174 pixels, which hold
    // 14 entries of 12 pixels. The outer max asks for at least one.
    combo->setMaxVisibleItems(std::max(1, (cell.height() + kChoiceExtraHeight) / entryHeight));
    combo->show();
    combo->setFocus(Qt::OtherFocusReason);
    choice_ = combo;
}

bool CReportListCtrl::IsEditing() const { return editRow_ >= 0 && editor_->isVisible(); }
bool CReportListCtrl::IsChoosing() const { return editRow_ >= 0 && choice_; }

std::string CReportListCtrl::EditorText() const { return editor_->SjisText(); }

int CReportListCtrl::ChoiceIndex() const { return choice_ ? choice_->currentIndex() : -1; }

std::string CReportListCtrl::ChoiceText() const {
    return choice_ ? Utf8ToSjis(choice_->currentText().toStdString()) : std::string();
}

QComboBox* CReportListCtrl::Choice() const { return choice_.data(); }

// Takes away an open editor or choice without reporting anything, and may be called when none is
// open. The focus is noted before anything is hidden, because hiding moves it; the list then takes
// it over. The edited row is selected again if it still exists.
void CReportListCtrl::CloseEditors() {
    const bool hadFocus = editor_->hasFocus() || (choice_ && choice_->hasFocus());
    if (choice_) {
        // The loss of focus of a choice that goes commits nothing.
        static_cast<CInPlaceCombo*>(choice_.data())->keyEnded = true;
        choice_->hide();
        // This may run inside the combo's own key or focus handler, by way of listKey, so deleting
        // it at once would destroy an object that is still executing.
        choice_->deleteLater();
        choice_ = nullptr;
    }
    if (editor_->isVisible()) {
        editor_->keyEnded = true;
        editor_->hide();
    }
    // Cleared even when hiding caused no loss of focus; otherwise the next real one would be
    // swallowed.
    editor_->keyEnded = false;
    if (hadFocus) setFocus(Qt::OtherFocusReason);
    const int row = editRow_;
    editRow_ = editColumn_ = -1;
    if (row >= 0 && row < rowCount() && GetSelectedItem() != row) SelectItem(row);
}

// Only reports the key. The control is still open when the signal goes out, so the receiver can
// read EditorText or ChoiceText before closing it.
void CReportListCtrl::ReportEditorKey(int key) { emit listKey(ListKeyOf(key)); }

void CReportListCtrl::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so the selection has been updated by the time cellClick arrives.
    QTableWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const HitCell hit = SubItemHitTest(event->position().toPoint());
    emit cellClick(hit.row, hit.column);
}

void CReportListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const HitCell hit = SubItemHitTest(event->position().toPoint());
    emit cellDoubleClick(hit.row, hit.column);
}

void CReportListCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // These keys are used up here, so Return or Escape does not travel on to a surrounding dialog
    // and end it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Delete) {
        emit listKey(ListKeyOf(key));
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void CReportListCtrl::scrollContentsBy(int dx, int dy) {
    // The rows move first, so that PlaceEditors measures the cell at its new position.
    QTableWidget::scrollContentsBy(dx, dy);
    PlaceEditors();
}

void CReportListCtrl::PlaceEditors() {
    if (editRow_ < 0) return;
    const QRect cell = EditorRect(editRow_, editColumn_);
    if (editor_->isVisible()) editor_->setGeometry(cell);
    // The choice is moved but not resized, because OpenChoice took its height from its size hint
    // and not from the cell.
    if (choice_) choice_->move(cell.topLeft());
}
