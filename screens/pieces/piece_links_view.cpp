/*
 * Shows the linked pairs of pieces and lets the user link two more, reverse the order rule of a
 * pair or take one apart. The screen holds no rows of its own: LayOut asks the model for the
 * number of pairs and Paint for their cells. The dialog keeps, for each of its two halves, the
 * pieces of the chosen class in the same order as the combo box, and registering turns the box
 * index back into a piece number. Each new pair is reported through onLinkAdded, so the list grows
 * while the dialog stays open. Pairs and class rows count from 1, table rows and box indexes from
 * 0.
 */
#include "screens/pieces/piece_links_view.h"

#include <array>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/cell_text.h"
#include "models/pieces/piece_links.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/table_scroll_bar.h"
#include "screens/common/list_commands.h"
#include "screens/common/list_surface.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
constexpr int kScrollBarId = 456;
constexpr int kDialogChars = 44;
constexpr int kDialogLines = 14;

// The models deliver Shift-JIS, which has to go through UTF-8 before Qt can show it.
QString Text(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }
}  // namespace

// ---- The pair dialog (201) ----

CPieceLinkDlg::CPieceLinkDlg(QWidget* owner) : QDialog(owner) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("コマ間属性設定"));
    const std::array<int, 2> classIds = {kFirstClassId, kSecondClassId};
    const std::array<int, 2> pieceIds = {kFirstPieceId, kSecondPieceId};
    // Index 0 is the upper class and piece, index 1 the lower; classBoxes_, pieceBoxes_ and
    // pieces_ share it.
    for (int which = 0; which < 2; ++which) {
        classBoxes_[std::size_t(which)] = new QComboBox(this);
        pieceBoxes_[std::size_t(which)] = new QComboBox(this);
        SetDlgCtrlID(classBoxes_[std::size_t(which)], classIds[std::size_t(which)]);
        SetDlgCtrlID(pieceBoxes_[std::size_t(which)], pieceIds[std::size_t(which)]);
        // The activated signal comes from the user's choice and not from setCurrentIndex, so
        // ChooseClass and OnRegister can move the selection without setting this off. Index 0 is
        // class row 1.
        connect(classBoxes_[std::size_t(which)], QOverload<int>::of(&QComboBox::activated), this,
                [this, which](int index) { ChooseClass(which, index + 1); });
    }
    register_ = MakeDialogButton(this, "登 録(&E)", kRegisterId);
    close_ = MakeDialogButton(this, "終 了(&X)", kCloseId);
    connect(register_, &QPushButton::clicked, this, [this] { OnRegister(); });
    // Closing has nothing left to store, since each pair was made when it was registered; the
    // screen does not look at the result.
    connect(close_, &QPushButton::clicked, this, [this] { done(IDOK); });
}

CPieceLinkDlg::~CPieceLinkDlg() = default;

// Filling happens on each run before the dialog shows, so the sizes follow the current font and
// the boxes the current classes.
int CPieceLinkDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CPieceLinkDlg::InitDialog() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    setFixedSize(kDialogChars * c, kDialogLines * l);
    const std::array<const char*, 5> captions = {"クラス", "科　目", "↓↑", "クラス", "科　目"};
    const std::array<int, 5> rows = {0, 1, 2, 3, 4};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto* label = new QLabel(QString::fromUtf8(captions[i]), this);
        // The five captions take the ids 109 to 113; the font call finds each label by its id, so
        // the id must be set first.
        SetDlgCtrlID(label, 109 + int(i));
        SetDisplayFont(this, 109 + int(i));
        // Rows are two line heights apart: with a line of 16 the captions stand at 16, 48, 80, 112
        // and 144.
        label->setGeometry(2 * c, l + rows[i] * 2 * l, 8 * c, 3 * l / 2);
    }
    for (int which = 0; which < 2; ++which) {
        QComboBox* classes = classBoxes_[std::size_t(which)];
        classes->clear();
        // The classes are added in table order without gaps, because the box index plus one is
        // taken as the class row.
        for (int k = 0; k < g_store.g_classCount; ++k) {
            std::array<char, 20> name{};
            LookupCodeName(g_store.g_classes[std::size_t(k)].code, name);
            classes->addItem(Text(FieldHead(name.data(), 10, 10)));
        }
        // A combo box selects its first item by itself when it is filled; this undoes that, so
        // that no class counts as chosen until the user picks one.
        classes->setCurrentIndex(-1);
        pieceBoxes_[std::size_t(which)]->clear();
        // Puts the boxes beside their captions. With a line of 16 the first class and piece are at
        // 16 and 48, the second at 112 and 144.
        const int y = l + (which == 0 ? 0 : 3) * 2 * l;
        classes->setGeometry(11 * c, y, 14 * c, 3 * l / 2);
        pieceBoxes_[std::size_t(which)]->setGeometry(11 * c, y + 2 * l, 31 * c, 3 * l / 2);
    }
    PlaceBottomButton(this, close_, 0, 2, 0);
    PlaceBottomButton(this, register_, 1, 2, 0);
    CenterWindowHigh(this);
}

// Loads the pieces of a class, given by its row from 1, into one half of the dialog. It also sets
// the class box, which a call from code would otherwise leave on another class.
void CPieceLinkDlg::ChooseClass(int which, int classRow) {
    QComboBox* box = pieceBoxes_[std::size_t(which)];
    box->clear();
    classBoxes_[std::size_t(which)]->setCurrentIndex(classRow - 1);
    // The box items are added from this vector in its order, so an index in the box is also an
    // index here. Changing one without the other would link the wrong pieces.
    pieces_[std::size_t(which)] = ClassPieces(classRow);
    for (int piece : pieces_[std::size_t(which)]) box->addItem(Text(ClassPieceText(piece, classRow)));
    box->setCurrentIndex(-1);
}

void CPieceLinkDlg::ChoosePiece(int which, int index) { pieceBoxes_[std::size_t(which)]->setCurrentIndex(index); }

int CPieceLinkDlg::PieceCount(int which) const { return int(pieces_[std::size_t(which)].size()); }

// Collects one piece from each half and asks the model to pair them. A half without a valid choice
// hands over 0, and the model decides; unless it answers 1 the selections stay, so the user can go
// on from them.
int CPieceLinkDlg::OnRegister() {
    std::array<int, 2> chosen{};
    for (int which = 0; which < 2; ++which) {
        const int index = pieceBoxes_[std::size_t(which)]->currentIndex();
        // After a registration the piece box still holds its old items while the class box is
        // blank, so a piece counts only when a class is chosen too.
        const bool classChosen = classBoxes_[std::size_t(which)]->currentIndex() >= 0;
        if (classChosen && index >= 0 && index < PieceCount(which))
            chosen[std::size_t(which)] = pieces_[std::size_t(which)][std::size_t(index)];
    }
    const int made = CreatePiecePair(chosen[0], chosen[1]);
    if (made != 1) return 0;
    // Calling an empty std::function throws, hence the test.
    if (onLinkAdded) onLinkAdded(WM_PIECE_LINK_ADDED);
    for (int which = 0; which < 2; ++which) {
        // Clears the selections but not the items, ready for the next pair.
        classBoxes_[std::size_t(which)]->setCurrentIndex(-1);
        pieceBoxes_[std::size_t(which)]->setCurrentIndex(-1);
    }
    activateWindow();
    return 1;
}

void CPieceLinkDlg::keyPressEvent(QKeyEvent* event) {
    // QDialog answers Enter by pressing its default button; swallowing the key means a pair is not
    // registered, nor the dialog closed, by that route. Other keys, Escape among them, keep their
    // usual effect.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

// ---- The pair list (305) ----

CScr290v::CScr290v(IScreenFrame& frame) : CDrawnScreenView(frame) {
    bar_ = AttachListTable(this, *canvas_, list_, kScrollBarId);
    canvas_->onDoubleClick = [this](int x, int y) { OnLButtonDblClk(x, y); };
    AddCommands();
}

CScr290v::~CScr290v() = default;

void CScr290v::OnInitialUpdate() {
    list_.SetProp(11, LIST_SELECT_ROW);
    // Must precede LayOut, which takes the list's size from the canvas.
    canvas_->setGeometry(rect());
    LayOut();
}

// Has to run after each change in the number of pairs, because the table learns its row count
// here.
void CScr290v::LayOut() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    LayOutListTable(list_, *canvas_, bar_, PiecePairWidths(), Utf8ToSjis(PiecePairHeader()), PiecePairCount(),
                    {2 * c, l, canvas_->width() - 2 * c, canvas_->height() - l});
    canvas_->Redraw();
}

std::vector<std::vector<std::string>> CScr290v::ShownRows() const {
    std::vector<std::vector<std::string>> rows;
    // Pair n appears in table row n - 1.
    for (int n = 1; n <= PiecePairCount(); ++n) rows.push_back(PiecePairCells(n));
    return rows;
}

void CScr290v::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    list_.DrawFrame(dc);
    DrawListCells(list_, dc, ShownRows());
    dc.SelectFont(previous);
}

// A double click outside the rows gives a negative row and is ignored. Reversing the order leaves
// the number of pairs as it was, so a redraw is enough and no new layout is needed.
void CScr290v::OnLButtonDblClk(int x, int y) {
    const int row = list_.HitTest(x, y);
    if (row < 0) return;
    TogglePiecePairOrder(row + 1);
    canvas_->Redraw();
}

void CScr290v::SelectRow(int row) {
    const DrawPoint p = ListCellPoint(list_, bar_, row);
    if (list_.HitTest(p.x, p.y) >= 0) canvas_->Redraw();
}

// Goes through the same handler as the mouse, from a point computed for the row.
void CScr290v::DoubleClickRow(int row) {
    const DrawPoint p = ListCellPoint(list_, bar_, row);
    OnLButtonDblClk(p.x, p.y);
}

void CScr290v::AddCommands() {
    commands_.Add(CMD_NEW_RECORD, [this] {
        CPieceLinkDlg dialog(this);
        // Runs during DoModal, while the dialog is still on screen.
        dialog.onLinkAdded = [this](int) { LayOut(); };
        dialog.DoModal();
    });
    commands_.Add(CMD_DELETE_RECORD, [this] {
        if (ShowMessage("削除してもよろしいですか。", kPieceLinksTitle, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES)
            (void)DeletePiecePair(list_.selectedRow + 1);  // 1 only says whether a kind changed
        // Runs after a refusal as well, where it just draws the same pairs again.
        LayOut();
    }, [] { return CommandUiState{PiecePairCount() > 0}; });
}

namespace {
const ScreenViewRegistration kPieceLinks{SCREEN_LESSON_LINKS,
                                         [](IScreenFrame& frame) -> QWidget* { return new CScr290v(frame); }};
}  // namespace
