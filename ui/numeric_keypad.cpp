/*
 * Lets the user enter one whole number by buttons or keyboard and leaves it in the dialog's value
 * field. DoModal runs OnInitDialog, which places the window and resets the entry, and then the
 * modal loop. Button clicks reach EnterKey through connected lambdas, while key presses are caught
 * by an event filter and translated by HandleKey, so both routes change value and negativeEntry by
 * the same rules. EnterKey then redraws the display from value. The limits, the sign permission
 * and the point must be set before DoModal, because OnInitDialog reads them.
 */
#include "ui/numeric_keypad.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "data/host/message_service.h"
#include "platform/dialog_items.h"
#include "platform/logical_font.h"
#include "platform/modal_dialog.h"
#include "ui/frame_fonts.h"

namespace {
const char* const kFullWidthDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
constexpr char kFullWidthBlank[] = "　";
constexpr char kFullWidthMinus[] = "－";
constexpr char kInvalidMark[] = "Ｅ";
constexpr int kDisplayChars = 5;
constexpr int kMaxDigits = 4;
constexpr int kScreenMargin = 10;

// The digit of a key of the main row or the numeric pad; -1 for another key.
int DigitOfKey(int key) { return key >= Qt::Key_0 && key <= Qt::Key_9 ? key - Qt::Key_0 : -1; }
}  // namespace

// Digit 0 needs its own case because the sign button's id, 128, lies between 0 (127) and 1 (129).
// Digit 7 gives 129 + 7 - 1 = 135.
int NumberInputDigitId(int digit) { return digit == 0 ? IDC_NUMBER_0 : IDC_NUMBER_1 + digit - 1; }

std::string NumberInputDisplayText(int value, int lowerLimit) {
    std::vector<std::string> places(kDisplayChars, kFullWidthBlank);
    if (value < lowerLimit) {
        places[3] = kInvalidMark;
    } else {
        // Widened before the absolute value is taken, since the lowest int has no positive
        // counterpart in int.
        long long rest = std::llabs((long long)value);
        int place = kDisplayChars - 1;
        for (int n = 0; n < kMaxDigits; ++n) {
            places[std::size_t(place--)] = kFullWidthDigits[rest % 10];
            rest /= 10;
            // Tested after a digit is written, so 0 still shows one digit. For -12 the loop fills
            // places 4 and 3 and leaves place at 2 for the minus; after four digits place is 0,
            // still inside the display.
            if (rest == 0) break;
        }
        if (value < 0) places[std::size_t(place)] = kFullWidthMinus;
    }
    std::string text;
    for (const std::string& p : places) text += p;
    return text;
}

std::string NumberInputRangeText(int lowerLimit, int upperLimit) {
    char text[64];
    std::snprintf(text, sizeof text, "入力範囲　%d ～ %d ", lowerLimit, upperLimit);
    return text;
}

DrawPoint NumberInputPosition(int x, int y, DrawSize dialog, DrawSize screen, int charWidth) {
    int left;
    if (x > 0) {
        left = x + 8 * charWidth;
        // On a 1024-pixel screen with 8-pixel characters, x = 900 gives left = 964; a dialog 192
        // wide would end at 1156, past 1014, so left becomes 1024 - 192 - 10 = 822.
        if (left + dialog.cx > screen.cx - kScreenMargin) left = screen.cx - dialog.cx - kScreenMargin;
    } else {
        left = -x - dialog.cx - 2 * charWidth;
    }
    int top = y;
    if (y + dialog.cy > screen.cy - kScreenMargin) top = screen.cy - dialog.cy - kScreenMargin;
    return {left, top};
}

CNumberInputDlg::CNumberInputDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("数値入力"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    const QFont displayFont = QFontOfLogFont(g_frameFonts.g_displayFont, this);
    const QFont smallFont = QFontOfLogFont(g_frameFonts.g_smallFont, this);

    // Five full-width characters in the fixed-pitch display font, sunken, centred over the keys.
    display_ = new QLabel(this);
    SetDlgCtrlID(display_, IDC_NUMBER_DISPLAY);
    display_->setFont(displayFont);
    display_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    display_->setAlignment(Qt::AlignCenter);
    display_->setAutoFillBackground(true);
    QPalette palette = display_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    display_->setPalette(palette);
    display_->setGeometry(5 * c, l / 2, 14 * c, l + 8);

    range_ = new QLabel(this);
    SetDlgCtrlID(range_, IDC_NUMBER_RANGE);
    range_->setFont(smallFont);
    range_->setAlignment(Qt::AlignCenter);
    range_->setGeometry(2 * c, 2 * l + 4, 20 * c, l + 2);

    // Keys in rows 7 8 9 / 4 5 6 / 1 2 3 / 0 +/- ＣＬ, 6 characters wide with a character between.
    const int keyTop = 3 * l + 12;
    const int keyHeight = l + 12;
    const int keyStep = l + 16;
    auto place = [&](QPushButton* b, int row, int column) {
        b->setGeometry(2 * c + column * 7 * c, keyTop + row * keyStep, 6 * c, keyHeight);
    };
    for (int d = 1; d <= 9; ++d) {
        QPushButton* b = AddButton(QString::fromUtf8(kFullWidthDigits[d]), NumberInputDigitId(d));
        b->setFont(displayFont);
        // Digits count upwards from the bottom row: d = 8 gives row 2 - 7 / 3 = 0 and column 7 % 3
        // = 1, while d = 1 gives row 2, column 0.
        place(b, 2 - (d - 1) / 3, (d - 1) % 3);
    }
    QPushButton* zero = AddButton(QString::fromUtf8(kFullWidthDigits[0]), IDC_NUMBER_0);
    zero->setFont(displayFont);
    place(zero, 3, 0);
    QPushButton* sign = AddButton(QStringLiteral("+/-"), IDC_NUMBER_SIGN);
    sign->setFont(displayFont);
    place(sign, 3, 1);
    QPushButton* clear = AddButton(QStringLiteral("ＣＬ"), IDC_NUMBER_CLEAR);
    clear->setFont(displayFont);
    place(clear, 3, 2);

    const int bottomTop = keyTop + 4 * keyStep + 4;
    ok_ = AddButton(QStringLiteral("確  定"), IDOK);
    ok_->setFont(smallFont);
    ok_->setGeometry(2 * c, bottomTop, 9 * c + c / 2, keyHeight);
    cancel_ = AddButton(QStringLiteral("取消"), IDCANCEL);
    cancel_->setFont(smallFont);
    cancel_->setGeometry(12 * c + c / 2, bottomTop, 9 * c + c / 2, keyHeight);
    setFixedSize(24 * c, bottomTop + keyHeight + l / 2 + 4);

    for (int d = 0; d <= 9; ++d)
        connect(qobject_cast<QPushButton*>(GetDlgItem(this, NumberInputDigitId(d))), &QPushButton::clicked, this,
                [this, d] { EnterKey(d); });
    // The button toggles on negativeEntry rather than on the sign of value, so it also works while
    // the entry is 0.
    connect(sign, &QPushButton::clicked, this, [this] { EnterKey(negativeEntry ? NIK_POSITIVE : NIK_NEGATIVE); });
    connect(clear, &QPushButton::clicked, this, [this] { EnterKey(NIK_CLEAR); });
    connect(ok_, &QPushButton::clicked, this, &CNumberInputDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &CNumberInputDlg::reject);
    installEventFilter(this);
}

QPushButton* CNumberInputDlg::AddButton(const QString& text, int id) {
    auto* button = new QPushButton(text, this);
    SetDlgCtrlID(button, id);
    // Enter belongs to the keypad's own keyboard handling, never to the button that has the focus.
    button->setAutoDefault(false);
    // The filter sees a key before the button does. A key that HandleKey leaves alone, such as
    // Space, still presses the focused button.
    button->installEventFilter(this);
    return button;
}

int CNumberInputDlg::DoModal() {
    OnInitDialog();
    return RunModalDialog(*this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CNumberInputDlg::OnInitDialog() {
    QScreen* screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen()
                                                                 : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const DrawPoint p = NumberInputPosition(pointX, pointY, {width(), height()}, {area.width(), area.height()},
                                            g_frameFonts.g_charWidth);
    // The computed point counts from the corner of the chosen screen, so that screen's origin is
    // added: on a screen starting at x = 1920, a left edge of 164 becomes 2084.
    move(area.x() + p.x, area.y() + p.y);
    value = 0;
    negativeEntry = 0;
    EnterKey(0);
    range_->setText(QString::fromStdString(NumberInputRangeText(lowerLimit, upperLimit)));
    GetDlgItem(this, IDC_NUMBER_SIGN)->setEnabled(signAllowed != 0);
}

// Applies one key to the entry, checks the result against both limits and redraws. With limits -50
// to 50, the keys 4 and 7 give 4 and then 47; a further 3 gives 473, which is stored as
// kNumberInputInvalid. The work is done in long long so that the multiplication by 10 cannot
// overflow before the check.
void CNumberInputDlg::EnterKey(int key) {
    long long v = value;
    switch (key) {
        case NIK_CLEAR:
            negativeEntry = 0;
            v = 0;
            break;
        case NIK_POSITIVE:
            negativeEntry = 0;
            if (v < 0) v = -v;
            break;
        case NIK_NEGATIVE:
            // At 0 this flag is the only trace of the sign: minus followed by 5 gives 0 * 10 - 5 =
            // -5.
            negativeEntry = 1;
            if (v > 0) v = -v;
            break;
        default:
            if (key < 0 || key > 9) return;
            // A negative entry grows away from zero by subtraction: -4 followed by 7 becomes -40 -
            // 7 = -47, where adding would give -33.
            if (lowerLimit <= v && v <= upperLimit) v = negativeEntry ? v * 10 - key : v * 10 + key;
            break;
    }
    value = v > upperLimit || v < lowerLimit ? kNumberInputInvalid : int(v);
    ShowDisplay();
}

void CNumberInputDlg::ShowDisplay() {
    display_->setText(QString::fromStdString(NumberInputDisplayText(value, lowerLimit)));
}

QString CNumberInputDlg::DisplayText() const { return display_->text(); }

QString CNumberInputDlg::RangeText() const { return range_->text(); }

// EnterKey has already replaced an entry above the upper limit by -100, so with limits 0 to 50 the
// single test against the lower limit turns that one away too.
void CNumberInputDlg::accept() { done(value < lowerLimit ? QDialog::Rejected : QDialog::Accepted); }

void CNumberInputDlg::reject() {
    // Set before the dialog ends, so a caller reading value after a cancel does not get the
    // half-typed number.
    value = kNumberInputInvalid;
    done(QDialog::Rejected);
}

void CNumberInputDlg::FocusItem(int id) {
    if (QWidget* item = GetDlgItem(this, id); item && item->isEnabled()) item->setFocus(Qt::OtherFocusReason);
}

bool CNumberInputDlg::eventFilter(QObject* watched, QEvent* event) {
    // HandleKey's result is the filter's answer: true stops the key here, false lets it go on to
    // the widget it was sent to.
    if (event->type() == QEvent::KeyPress && (watched == this || watched->parent() == this))
        return HandleKey(static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

bool CNumberInputDlg::HandleKey(QKeyEvent* e) {
    const int key = e->key();
    const int digit = DigitOfKey(key);
    const bool pad = (e->modifiers() & Qt::KeypadModifier) != 0;
    // The sign keys set a definite sign, unlike the toggling button. Without sign permission
    // neither the focus nor the entry changes.
    auto sign = [this](int signKey) {
        if (signAllowed) {
            FocusItem(IDC_NUMBER_SIGN);
            EnterKey(signKey);
        }
    };
    // The numeric pad gives digits and its sign and decimal keys only with Num Lock on; with it off
    // its keys arrive as cursor keys and are left to the dialog.
    if (pad) {
        if (digit >= 0) {
            FocusItem(NumberInputDigitId(digit));
            EnterKey(digit);
            return true;
        }
        switch (key) {
            case Qt::Key_Plus: sign(NIK_POSITIVE); return true;
            case Qt::Key_Minus: sign(NIK_NEGATIVE); return true;
            case Qt::Key_Period:
            case Qt::Key_Comma:
                FocusItem(IDC_NUMBER_CLEAR);
                EnterKey(NIK_CLEAR);
                return true;
            // Enter on the pad carries the keypad modifier too; it leaves this switch and is
            // handled by the main one below.
            default: break;
        }
    }
    if (digit >= 0) {
        FocusItem(NumberInputDigitId(digit));
        EnterKey(digit);
        return true;
    }
    switch (key) {
        case Qt::Key_Plus:
            // Shift with the "+" key: the sign, then the key goes on as usual.
            sign(NIK_POSITIVE);
            return false;
        case Qt::Key_Minus: sign(NIK_NEGATIVE); return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            FocusItem(IDC_NUMBER_CLEAR);
            EnterKey(NIK_CLEAR);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            FocusItem(IDOK);
            accept();
            return true;
        case Qt::Key_Escape:
            FocusItem(IDCANCEL);
            reject();
            return true;
        default: return false;
    }
}
