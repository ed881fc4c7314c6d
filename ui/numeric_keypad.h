#pragma once
// The on-screen keypad "数値入力" for one whole number within a range, opened next to the point
// where the user clicked. Its buttons and the keyboard (main keys and numeric pad) enter digits,
// change the sign and clear; the entry is shown in five full-width characters, and an entry that
// leaves the range shows "Ｅ" and takes no further digits until it is cleared or its sign changes.
// The caller sets the limits, the sign permission and the point, runs DoModal and reads the value
// on IDOK.
#include <string>

#include <QDialog>

#include "data/host/draw_context.h"

class QLabel;
class QPushButton;
class QKeyEvent;

// The value of an invalid entry (outside the range, or the keypad cancelled).
inline constexpr int kNumberInputInvalid = -100;

// Keys of the keypad: the digits 0 to 9 as themselves, then clear and the two signs.
enum NumberInputKey : int { NIK_CLEAR = 10, NIK_POSITIVE = 11, NIK_NEGATIVE = 12 };

// Control ids of the keypad's items.
enum NumberInputItem : int {
    IDC_NUMBER_0 = 127,
    IDC_NUMBER_SIGN = 128,
    IDC_NUMBER_1 = 129,   // 1 to 9 follow on: 129 ... 137
    IDC_NUMBER_DISPLAY = 139,
    IDC_NUMBER_CLEAR = 141,
    IDC_NUMBER_RANGE = 142,
};

// The control id of the button of digit d (0 to 9).
int NumberInputDigitId(int digit);
// What the display shows (UTF-8, five full-width characters): "Ｅ" in the fourth place when the
// value lies below the lower limit (the invalid entry included); otherwise the digits of the value
// (its last four at most) right-aligned, with "－" before the first digit of a negative value.
std::string NumberInputDisplayText(int value, int lowerLimit);
// The text of the range item (UTF-8): "入力範囲　%d ～ %d " with the lower and upper limits.
std::string NumberInputRangeText(int lowerLimit, int upperLimit);
// The top-left corner of a dialog of the given size placed by the point (x, y) on a screen of the
// given size, with c-pixel characters: 8 characters right of x, or, for x <= 0, with its right edge
// 2 characters left of -x; top at y; kept 10 pixels inside the right and bottom screen edges.
DrawPoint NumberInputPosition(int x, int y, DrawSize dialog, DrawSize screen, int charWidth);

class CNumberInputDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 105;

    explicit CNumberInputDlg(QWidget* parent = nullptr);

    // Set by the caller before DoModal.
    int upperLimit = 0;
    int lowerLimit = 0;
    int signAllowed = 0;   // 1 enables the +/- button and the sign keys
    int pointX = 0;        // screen point to place the keypad by; x <= 0 places it left of -x
    int pointY = 0;
    // The entry; kNumberInputInvalid (-100) marks an invalid or cancelled one.
    int value = 0;
    // New digits are subtracted while it is set.
    int negativeEntry = 0;

    // Initialises and shows the keypad until it is ended: IDOK, or IDCANCEL (also when the entry
    // lay below the lower limit on 確定).
    int DoModal();
    // Places the keypad, starts the entry at 0, writes the range and enables the sign button.
    void OnInitDialog();
    // One key: a digit 0 to 9, NIK_CLEAR, NIK_POSITIVE or NIK_NEGATIVE.
    void EnterKey(int key);

    QString DisplayText() const;
    QString RangeText() const;

    // 確定: ends as IDOK, or as IDCANCEL when the value lies below the lower limit.
    void accept() override;
    // 取消, Escape and closing the window: the value becomes -100 and the keypad ends as IDCANCEL.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* AddButton(const QString& text, int id);
    // The keyboard as the keypad reads it; true when the key was used up.
    bool HandleKey(QKeyEvent* key);
    void FocusItem(int id);
    void ShowDisplay();

    QLabel* display_ = nullptr;
    QLabel* range_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
