#pragma once
// The one-line edit field of the screens and dialogs. Its text goes into Shift-JIS records, so its
// length limit counts Shift-JIS bytes (a kanji counts two), it takes no character that Shift-JIS
// cannot hold, and it says when it loses the focus so that its owner can take the text. Text cells
// switch the input method on for Japanese input; number cells switch it off.
//
// A text longer than the room left (pasted, dropped or converted) is cut to what fits at the last
// whole character, as typing stops at the limit; a number that long is refused whole.
//
// What a paste brings (all it put in, whatever the text it replaced) is tidied as every text a hand
// gives a record or a file name is (TidyEnteredText): its line breaks and tabs at either end are dropped (the one that ends a
// spreadsheet cell), a run of them inside becomes one blank, and an input that holds another
// control character (a bell) is refused. The field shows what it holds, which is what is stored.
//
// An input (typed, converted by the input method, pasted or dropped) that holds a character
// Shift-JIS cannot hold (𠮷, 한, 😀) is refused whole, so that no owner ever takes a text that lost
// a character, and the field says which character cannot be used. A number field says why it
// refuses a paste or a drop, quoting what came in (not a number, a blank inside it, more digits than
// it holds); a key typed past its digits is stopped without a word, as typing past a text's limit
// is. The refusal changes nothing but that input: the box that says it takes the focus while it
// waits, but the field is not left by it (its owner is told nothing, an edit in progress goes on)
// and has the focus back once the box is answered, with the text, cursor and selection it had.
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

    // True while the box that refuses an input is shown: the focus the box takes is no loss of
    // the field's.
    bool SayingRefusal() const { return sayingRefusal_; }

signals:
    // The field lost the keyboard focus while it was shown (not to its own refusal box).
    void focusLost();

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void NoteRejectedInput();
    void NoteSelection();
    void SayRefusedCharacter();

    class ByteValidator;
    ByteValidator* validator_ = nullptr;
    int byteLimit_ = 0;
    EditInputKind inputKind_ = EditInputKind::Text;
    int numberLow_ = 0;
    int numberHigh_ = -1;
    Qt::FocusReason lastFocusOutReason_ = Qt::OtherFocusReason;
    // Why the validator refused the input it last judged (the text of the box); empty when it
    // refuses without a word (a key typed past a number field's digits).
    std::string refusal_;
    // A key is being typed (not a paste by the keys).
    bool typing_ = false;
    // The text the field holds while the validator judges a change of it.
    QString textBefore_;
    // The selection (or the cursor, length 0) in that text, in characters: where an input goes.
    int selectionStartBefore_ = 0;
    int selectionLengthBefore_ = 0;
    // The refusal not yet said.
    std::string refused_;
    bool refusalUnsaid_ = false;
    bool sayingRefusal_ = false;
};
