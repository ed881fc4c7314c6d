#pragma once
// The one edit control that a host lends to its input cells for in-place editing: hidden at rest,
// put over a cell while it is edited. Texts are Shift-JIS bytes; positions are byte offsets.
#include <string>
#include <string_view>

#include "data/host/draw_context.h"

class ICellEditor {
public:
    virtual ~ICellEditor() = default;
    virtual void ShowEditor(bool show) = 0;
    virtual void MoveEditor(int x, int y, int width, int height) = 0;
    // The longest text the user may type, in bytes.
    virtual void SetLimitText(int bytes) = 0;
    virtual void SetEditorText(std::string_view sjis) = 0;
    // The text, at most maxBytes of it, cut on a character boundary.
    virtual std::string GetEditorText(int maxBytes) = 0;
    virtual void SetEditorFont(const LOGFONTA& font) = 0;
    virtual void SetEditorFocus() = 0;
    // Selects from start to end (end -1: to the end of the text).
    virtual void SetSelection(int start, int end) = 0;
    // The selection; start == end when nothing is selected.
    virtual void GetSelection(int* start, int* end) = 0;
    // Number cells take digits: the input method goes off; text cells turn it on.
    virtual void SetNumberInput(bool number) = 0;
};
