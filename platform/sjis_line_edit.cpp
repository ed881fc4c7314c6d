#include "platform/sjis_line_edit.h"

#include <algorithm>
#include <string>
#include <utility>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QSignalBlocker>
#include <QValidator>

#include "data/entered_text.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/sjis_fit.h"
#include "platform/sjis_codec.h"

namespace {
// What NumberFault says besides a count of digits.
constexpr int kNumberTaken = -1;
constexpr int kBlankInsideNumber = -2;

// Shift-JIS bytes of the first n characters (UTF-16 units) of text.
int SjisBytesBefore(const QString& text, int n) {
    return int(Utf8ToSjis(text.left(n).toStdString()).size());
}
}  // namespace

// Refuses an edit that would make the text longer than the limit or put a character into it that
// Shift-JIS has no code for; the field then keeps its text as it was. The character is noted for
// the field to name.
class SjisLineEdit::ByteValidator : public QValidator {
public:
    explicit ByteValidator(SjisLineEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int& pos) const override {
        edit_->refusal_.clear();
        if (!TidyWhatCameIn(input, pos)) return Invalid;
        if (edit_->inputKind_ == EditInputKind::Number) {
            if (const int digits = NumberFault(input); digits != kNumberTaken) {
                if (!edit_->typing_) {
                    const std::string came = WhatCameIn(input).toStdString();
                    edit_->refusal_ = digits == kBlankInsideNumber ? BlankInNumberText(came) : RefusedNumberText(came, digits);
                }
                return Invalid;
            }
        }
        bool ok = true;
        const std::string utf8 = input.toStdString();
        const std::string sjis = Utf8ToSjis(utf8, &ok);
        if (!ok) {
            edit_->refusal_ = UnusableCharacterText(FirstCharacterWithoutSjis(utf8));
            return Invalid;
        }
        if (edit_->byteLimit_ > 0 && int(sjis.size()) > edit_->byteLimit_) return CutToFit(input, pos, int(sjis.size()));
        return Acceptable;
    }

private:
    // An input longer than the field (a paste, a drop, a conversion) is cut to what fits, as typing
    // stops at the limit: the characters just before the cursor, the end of what came in, go one
    // by one until the text fits, so that no double-byte character is split. Nothing that came in
    // fitting, the input is refused and the field keeps its text (and its undo) as it was. A number
    // is never cut: its first digits are another number (1200 is not 120), so it is refused whole.
    State CutToFit(QString& input, int& pos, int bytes) const {
        if (edit_->inputKind_ == EditInputKind::Number) {
            if (!edit_->typing_) edit_->refusal_ = RefusedNumberText(WhatCameIn(input).toStdString(), edit_->byteLimit_);
            return Invalid;
        }
        QString cut = input;
        int at = std::clamp(pos, 0, int(cut.size()));
        while (bytes > edit_->byteLimit_ && at > 0) {
            const int length = at >= 2 && cut.at(at - 1).isLowSurrogate() && cut.at(at - 2).isHighSurrogate() ? 2 : 1;
            bytes -= SjisBytesBefore(cut.mid(at - length, length), length);
            cut.remove(at - length, length);
            at -= length;
        }
        if (bytes > edit_->byteLimit_ || cut == edit_->textBefore_) return Invalid;
        input = cut;
        pos = at;
        return Acceptable;
    }

    // What came into the text (a typed character, a paste, a drop), as [start, end): what the
    // input put where the selection (or the cursor) was, whatever the text it replaced. A paste of
    // 橋本<LF>彩花 over 橋本　彩花 brought all of it, though its ends are those of the old text. When
    // the input is no insertion at the selection (a key that deletes, a text set from elsewhere), the
    // part of input that differs from the text before.
    std::pair<int, int> ChangedPart(const QString& input) const {
        const QString& before = edit_->textBefore_;
        const int at = edit_->selectionStartBefore_, removed = edit_->selectionLengthBefore_;
        const int inserted = int(input.size()) - (int(before.size()) - removed);
        if (at >= 0 && removed >= 0 && at + removed <= int(before.size()) && inserted >= 0 &&
            QStringView(input).left(at) == QStringView(before).left(at) &&
            QStringView(input).mid(at + inserted) == QStringView(before).mid(at + removed))
            return {at, at + inserted};
        const int common = int(std::min(before.size(), input.size()));
        int start = 0;
        while (start < common && before.at(start) == input.at(start)) ++start;
        int tail = 0;
        while (tail < common - start && before.at(before.size() - 1 - tail) == input.at(input.size() - 1 - tail)) ++tail;
        return {start, int(input.size()) - tail};
    }
    QString WhatCameIn(const QString& input) const {
        const auto [start, end] = ChangedPart(input);
        return input.mid(start, end - start);
    }

    // The line breaks and tabs of what came in tidied as every text a hand gives is tidied (at its
    // ends dropped, a run inside one blank), the cursor after what is kept; false, with the
    // refusal noted, when it holds another control character.
    bool TidyWhatCameIn(QString& input, int& pos) const {
        const auto [start, end] = ChangedPart(input);
        const QString came = input.mid(start, end - start);
        if (std::none_of(came.begin(), came.end(), [](QChar c) { return c.unicode() < 0x80 && IsControlByte(static_cast<unsigned char>(c.unicode())); }))
            return true;
        const EnteredText tidy = TidyEnteredText(came.toStdString());
        if (tidy.refused >= 0) {
            edit_->refusal_ = ControlCharacterText(tidy.refused);
            return false;
        }
        const QString kept = QString::fromStdString(tidy.text);
        input = input.left(start) + kept + input.mid(end);
        pos = start + int(kept.size());
        return true;
    }

    // Digits, after a minus sign where the range allows one, no more of them than the range has;
    // the blanks that right-align a number in its field are no part of it, but a blank between its
    // characters parts two numbers. kNumberTaken for a number the field takes; 0 for something that
    // is no number; kBlankInsideNumber for a blank inside; else the most digits the field holds.
    int NumberFault(const QString& input) const {
        const bool ranged = edit_->numberLow_ <= edit_->numberHigh_;
        const bool signAllowed = ranged && edit_->numberLow_ < 0;
        int digits = 0;
        bool hasSign = false, blankAfter = false, blankInside = false;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c == u' ') {
                blankAfter = digits > 0 || hasSign;
                continue;
            }
            if (blankAfter) blankInside = true;
            if (c == u'-' && signAllowed && digits == 0 && !hasSign) {
                hasSign = true;
                continue;
            }
            if (c < u'0' || c > u'9') return 0;
            ++digits;
        }
        if (blankInside) return kBlankInsideNumber;
        if (!ranged) return -1;
        const auto width = [](int v) { return int(std::to_string(v < 0 ? -static_cast<long long>(v) : v).size()); };
        const int most = std::max(width(edit_->numberLow_), width(edit_->numberHigh_));
        return digits <= most ? kNumberTaken : most;
    }

    SjisLineEdit* edit_;
};

SjisLineEdit::SjisLineEdit(QWidget* parent) : QLineEdit(parent) {
    // Made once every member is set: adding it as a child sends the field an event already.
    validator_ = new ByteValidator(this);
    setValidator(validator_);
    SetInputKind(EditInputKind::Text);
    connect(this, &QLineEdit::inputRejected, this, [this] { NoteRejectedInput(); });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        textBefore_ = text;
        NoteSelection();
    });
    // The field tells a change of its cursor and selection after the validator has judged the
    // input that made it: what is noted is where the next input goes.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { NoteSelection(); });
    connect(this, &QLineEdit::selectionChanged, this, [this] { NoteSelection(); });
}

void SjisLineEdit::NoteSelection() {
    if (hasSelectedText()) {
        selectionStartBefore_ = selectionStart();
        selectionLengthBefore_ = int(selectedText().size());
    } else {
        selectionStartBefore_ = cursorPosition();
        selectionLengthBefore_ = 0;
    }
}

void SjisLineEdit::NoteRejectedInput() {
    if (refusal_.empty()) return;
    refused_ = refusal_;
    refusalUnsaid_ = true;
    // An input that came in no event of the field (a paste called from elsewhere) is told once the
    // event at hand is done.
    QMetaObject::invokeMethod(this, [this] { SayRefusedCharacter(); }, Qt::QueuedConnection);
}

void SjisLineEdit::SayRefusedCharacter() {
    if (!refusalUnsaid_) return;
    refusalUnsaid_ = false;
    const bool hadFocus = hasFocus();
    const QPointer<SjisLineEdit> alive(this);
    sayingRefusal_ = true;
    ShowMessage(refused_.c_str(), LevelCaption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    if (!alive) return;
    sayingRefusal_ = false;
    // The edit goes on where it was: the keys typed next come to the field again, in the window
    // that was active before the box.
    if (hadFocus && isVisible() && !hasFocus()) {
        if (!isActiveWindow()) activateWindow();
        setFocus(Qt::OtherFocusReason);
    }
}

bool SjisLineEdit::event(QEvent* event) {
    // The refusal is told once the field has put its text back, not from inside its own handling
    // of the key, the input method's text or the drop.
    // A key typed is refused as the field's limits stop typing, without a word; a paste by the
    // keys (Ctrl+V) is an input as a paste from the menu is.
    const bool typing = event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
    const QPointer<SjisLineEdit> alive(this);
    typing_ = typing;
    const bool handled = QLineEdit::event(event);
    if (!alive) return handled;
    typing_ = false;
    SayRefusedCharacter();
    return handled;
}

void SjisLineEdit::SetByteLimit(int bytes) {
    byteLimit_ = bytes > 0 ? bytes : 0;
    if (byteLimit_ > 0) {
        const std::string sjis = SjisText();
        if (int(sjis.size()) > byteLimit_) SetSjisText(sjis);
    }
}

std::string SjisLineEdit::SjisText() const { return Utf8ToSjis(text().toStdString()); }

void SjisLineEdit::SetSjisText(std::string_view sjis) {
    const std::string_view kept = byteLimit_ > 0 ? SjisFit(sjis, std::size_t(byteLimit_)) : sjis;
    setText(QString::fromStdString(SjisToUtf8(kept)));
}

void SjisLineEdit::GetSjisSelection(int* start, int* end) const {
    const QString current = text();
    int from = cursorPosition(), to = from;
    if (hasSelectedText()) {
        from = selectionStart();
        to = selectionEnd();
    }
    if (start) *start = SjisBytesBefore(current, from);
    if (end) *end = SjisBytesBefore(current, to);
}

void SjisLineEdit::SetInputKind(EditInputKind kind) {
    inputKind_ = kind;
    const bool text = kind == EditInputKind::Text;
    setAttribute(Qt::WA_InputMethodEnabled, text);
    setInputMethodHints(text ? Qt::ImhNone : Qt::ImhPreferNumbers);
}

void SjisLineEdit::SetNumberRange(int low, int high) {
    numberLow_ = low;
    numberHigh_ = high;
}

void SjisLineEdit::focusOutEvent(QFocusEvent* event) {
    if (sayingRefusal_) {
        // The field's own refusal box: not an end of the edit (no editingFinished either).
        const QSignalBlocker quiet(this);
        QLineEdit::focusOutEvent(event);
        return;
    }
    lastFocusOutReason_ = event->reason();
    QLineEdit::focusOutEvent(event);
    if (isVisible()) emit focusLost();
}
