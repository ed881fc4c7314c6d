#include "platform/sjis_line_edit.h"

#include <QFocusEvent>
#include <QValidator>

#include "data/sjis_fit.h"
#include "platform/sjis_codec.h"

namespace {
// Shift-JIS bytes of the first n characters (UTF-16 units) of text.
int SjisBytesBefore(const QString& text, int n) {
    return int(Utf8ToSjis(text.left(n).toStdString()).size());
}
}  // namespace

// Refuses an edit that would make the text longer than the limit or put a character into it that
// Shift-JIS has no code for; the field then keeps its text as it was.
class SjisLineEdit::ByteValidator : public QValidator {
public:
    explicit ByteValidator(SjisLineEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override {
        bool ok = true;
        const std::string sjis = Utf8ToSjis(input.toStdString(), &ok);
        if (!ok) return Invalid;
        if (edit_->byteLimit_ > 0 && int(sjis.size()) > edit_->byteLimit_) return Invalid;
        return Acceptable;
    }

private:
    SjisLineEdit* edit_;
};

SjisLineEdit::SjisLineEdit(QWidget* parent) : QLineEdit(parent), validator_(new ByteValidator(this)) {
    setValidator(validator_);
    SetInputKind(EditInputKind::Text);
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

void SjisLineEdit::focusOutEvent(QFocusEvent* event) {
    lastFocusOutReason_ = event->reason();
    QLineEdit::focusOutEvent(event);
    if (isVisible()) emit focusLost();
}
