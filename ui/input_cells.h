#pragma once
// Drawn cells that hold a text or a number and are edited in place with the host's edit control.
// The host draws them, hit-tests its clicks against them, begins the edit of the cell clicked
// (ending the edit of the cell edited before, which takes its text) and ends the edit when the edit
// control loses the focus or the form is registered.
#include <string>
#include <string_view>

#include "ui/cell_editor.h"
#include "ui/drawn_controls.h"

class CInputCell : public DrawnBox {
public:
    static constexpr int kTextSize = 30;
    // What EndEdit reads of the edit control at most.
    static constexpr int kEditReadSize = 127;

    // The numbers of SetAttr, GetAttr and SetColor.
    enum Attr : int {
        kTop = 1, kLeft = 2, kHeight = 3, kWidth = 4, kState = 6, kNumeric = 8, kFieldWidth = 9,
        kMaximum = 10, kMinimum = 11, kValue = 12
    };
    enum Colour : int { kTextColor = 7 };

    CInputCell() = default;
    virtual ~CInputCell() = default;

    // 1 top, 2 left, 3 height, 4 width, 6 state, 8 numeric, 9 field width, 10 maximum, 11 minimum,
    // 12 value (which also writes the value into the text, "%d", and makes the text length the
    // field width); other numbers are ignored. Returns 0.
    int SetAttr(int number, int value);
    // The value for 12; any other number comes back as it is.
    int GetAttr(int number) const;
    // 7 text colour; other numbers are ignored. Returns 0.
    int SetColor(int number, COLORREF color);
    // Clears the buffer and keeps the text, cut at 30 bytes on a character boundary.
    int SetText(std::string_view sjis);
    // Text-length bytes of the text.
    std::string GetText() const;

    // The cell in its state with its text, or with its value right-aligned in field-width
    // characters.
    virtual int Draw(IDrawContext& dc);
    // Sinks the cell and puts the edit control over it with the cell's text, all of it selected.
    virtual int BeginEdit(ICellEditor& editor, IDrawContext& dc);
    // Takes the edited text (a number only within minimum..maximum) and hides the edit control.
    virtual int EndEdit(ICellEditor& editor, IDrawContext& dc);

    // The most bytes a text cell takes from its editor: its field width, within its buffer.
    int TextLimit() const;

    int numeric = 0;
    int textLength = 0;
    int state = 0;   // 0 raised (at rest), 1 sunken (being edited), -1 no border
    COLORREF textColor = RGB(0, 0, 0);
    char text[kTextSize] = {};
    int value = 0;
    int fieldWidth = 30;
    int maximum = 999;
    int minimum = 0;

protected:
    // The fill and the bevel of the state.
    void DrawFrame(IDrawContext& dc) const;
    // Shows the edit control over the cell with a text, a limit and a font.
    void OpenEditor(ICellEditor& editor, std::string_view sjis, int limit, const LOGFONTA& font) const;
};

// An input cell with a longer text and a selection that can be captured when the edit ends. State
// 99 is a flat cell in the button-face colour, which editing leaves as it is.
class CWideInputCell : public CInputCell {
public:
    static constexpr int kWideTextSize = 110;
    static constexpr int kWideEditReadSize = 99;

    CWideInputCell() = default;

    // The wide text, cut at 110 bytes on a character boundary.
    int SetText(std::string_view sjis);
    std::string GetText() const;
    int Draw(IDrawContext& dc) override;
    // The same with a 12-pixel line.
    int DrawFixed(IDrawContext& dc);
    // Edits the wide text with the display font, or with the small font.
    int BeginEdit(ICellEditor& editor, IDrawContext& dc) override;
    int BeginEditAltFont(ICellEditor& editor, IDrawContext& dc);
    int EndEdit(ICellEditor& editor, IDrawContext& dc) override;
    // Ends the edit keeping the bytes the user had selected (GetSelectedText), then draws the cell
    // with the 12-pixel line.
    int EndEditKeepSelection(ICellEditor& editor, IDrawContext& dc);
    // The captured selection.
    std::string GetSelectedText() const;
    // Writes text over the wide text from byte position on (within the 110 bytes, cut on a character
    // boundary) and makes the bytes written the selection length; the wide text length stays.
    int PutTextAt(int position, std::string_view sjis);

    char wideText[kWideTextSize] = {};
    char selection[kWideTextSize] = {};
    int wideLength = 0;
    int selectionLength = 0;

private:
    int DrawWith(IDrawContext& dc, int lineHeight);
    int Begin(ICellEditor& editor, IDrawContext& dc, const LOGFONTA& font);
    // Reads the edit control's text into the wide text and hides the control.
    void TakeEditorText(ICellEditor& editor);
    int WideLimit() const;
};
