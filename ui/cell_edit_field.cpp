/*
 * Adapts a Shift-JIS line edit to the editor interface that input cells use, forwarding the calls
 * to the widget. The frameless field stays hidden until ShowEditor. Offsets arrive as bytes while
 * Qt selects in UTF-16 units, so SetSelection converts them through CharsOfBytes.
 */
#include "ui/cell_edit_field.h"

#include "data/sjis_fit.h"
#include "platform/logical_font.h"
#include "platform/sjis_codec.h"

namespace {
// The number of characters (UTF-16 units) of the first bytes of Shift-JIS text.
int CharsOfBytes(const std::string& sjis, int bytes) {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    const std::string_view head = SjisFit(sjis, std::size_t(std::max(bytes, 0)));
    return int(QString::fromStdString(SjisToUtf8(head)).size());
}
}  // namespace

CellEditField::CellEditField(QWidget* parent) : SjisLineEdit(parent) {
    setFrame(false);
    hide();
}

void CellEditField::ShowEditor(bool show) { setVisible(show); }

void CellEditField::MoveEditor(int x, int y, int width, int height) { setGeometry(x, y, width, height); }

void CellEditField::SetLimitText(int bytes) { SetByteLimit(bytes); }

void CellEditField::SetEditorText(std::string_view sjis) { SetSjisText(sjis); }

std::string CellEditField::GetEditorText(int maxBytes) {
    std::string sjis = SjisText();
    sjis.resize(SjisFitLength(sjis, std::size_t(std::max(maxBytes, 0))));
    return sjis;
}

void CellEditField::SetEditorFont(const LOGFONTA& font) { setFont(QFontOfLogFont(font, this)); }

void CellEditField::SetEditorFocus() { setFocus(Qt::OtherFocusReason); }

void CellEditField::SetSelection(int start, int end) {
    const std::string sjis = SjisText();
    // For one double-byte character followed by "b", bytes 2 to 3 become from 1 and to 2: one unit
    // selected.
    const int from = CharsOfBytes(sjis, start);
    const int to = end < 0 ? int(text().size()) : CharsOfBytes(sjis, end);
    setSelection(from, to - from);
}

void CellEditField::GetSelection(int* start, int* end) { GetSjisSelection(start, end); }

void CellEditField::SetNumberInput(bool number) { SetInputKind(number ? EditInputKind::Number : EditInputKind::Text); }
