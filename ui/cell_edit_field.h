#pragma once
// The edit field a form lends to its input cells: a Shift-JIS edit field that is the cells' editor.
#include "platform/sjis_line_edit.h"
#include "ui/cell_editor.h"

class CellEditField : public SjisLineEdit, public ICellEditor {
    Q_OBJECT
public:
    explicit CellEditField(QWidget* parent = nullptr);

    void ShowEditor(bool show) override;
    void MoveEditor(int x, int y, int width, int height) override;
    void SetLimitText(int bytes) override;
    void SetEditorText(std::string_view sjis) override;
    std::string GetEditorText(int maxBytes) override;
    void SetEditorFont(const LOGFONTA& font) override;
    void SetEditorFocus() override;
    void SetSelection(int start, int end) override;
    void GetSelection(int* start, int* end) override;
    void SetNumberInput(bool number) override;
};
