#pragma once
// The one-line edit field of the screens and dialogs. Its text goes into Shift-JIS records, so its
// length limit counts Shift-JIS bytes (a kanji counts two), it takes no character that Shift-JIS
// cannot hold, and it says when it loses the focus so that its owner can take the text. Text cells
// switch the input method on for Japanese input; number cells switch it off.
#include <string>
#include <string_view>

#include <QLineEdit>

enum class EditInputKind { Text, Number };

class SjisLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SjisLineEdit(QWidget* parent = nullptr);

    // The longest text in Shift-JIS bytes (0: no limit). A longer text already in the field is cut
    // to the limit at a character boundary.
    void SetByteLimit(int bytes);
    int ByteLimit() const { return byteLimit_; }

    // The text as Shift-JIS bytes.
    std::string SjisText() const;
    // Shows Shift-JIS text, cut to the byte limit without splitting a character.
    void SetSjisText(std::string_view sjis);
    // The selection as Shift-JIS byte offsets into SjisText(); start == end when nothing is
    // selected (both at the cursor).
    void GetSjisSelection(int* start, int* end) const;

    // Input method on (Japanese text) or off (digits). A number field takes digits only, and a
    // minus sign in front when its range goes below 0.
    void SetInputKind(EditInputKind kind);
    // The range of a number field (low > high: none): its digits are at most those of the range's
    // ends, a minus sign only when low is below 0. A number typed within that many digits but out
    // of the range is the owner's to refuse, with the field named.
    void SetNumberRange(int low, int high);
    EditInputKind InputKind() const { return inputKind_; }
    // Why the field last lost the focus (Tab, a click elsewhere, the window left ...).
    Qt::FocusReason LastFocusOutReason() const { return lastFocusOutReason_; }

signals:
    // The field lost the keyboard focus while it was shown.
    void focusLost();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    class ByteValidator;
    ByteValidator* validator_;
    int byteLimit_ = 0;
    EditInputKind inputKind_ = EditInputKind::Text;
    int numberLow_ = 0;
    int numberHigh_ = -1;
    Qt::FocusReason lastFocusOutReason_ = Qt::OtherFocusReason;
};
