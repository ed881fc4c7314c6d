#pragma once
// テンプレート保存 without its window: the templates the print kind already has (their titles,
// dates and times, for the user to see the titles in use), the checks of a new title, the next
// free file number, and the new user template written through the layout writer.
#include <string>
#include <vector>

#include "data/host/display_layout.h"
#include "models/print/layout_file.h"
#include "models/print/print_templates.h"

struct TemplateListRow {
    std::string title;  // Shift-JIS, trailing blanks cut
    std::string date;
    std::string time;
};

// Results of CTemplateSaveModel::Save.
inline constexpr int TEMPLATE_SAVED = 0;
inline constexpr int TEMPLATE_REFUSED = 1;      // the dialog stays open (message shown)
inline constexpr int TEMPLATE_NOT_SAVED = 2;    // the dialog closes with nothing written (message shown)

class CTemplateSaveModel {
public:
    // The kind of the screen (print-layout mode applied) and its templates in the data folder;
    // false for a screen without templates (message shown).
    bool Open(int screen, bool printToolMode);
    const std::vector<TemplateListRow>& Rows() const { return rows_; }
    // The base name the next template takes ("KLMPRN1-008"), "" when the numbers are used up.
    std::string NextBaseName() const;
    // The title as typed (Shift-JIS, blanks at both ends cut) checked and the layout and a copy of
    // the format written as a user template under the next name (resultName, without ".DAT").
    int Save(const std::string& typedTitle, const DisplayLayoutRec& layout, const PrintFormatRec& format,
             std::string& resultName);

private:
    CPrintTemplateModel kind_;
    std::vector<TemplateListRow> rows_;
    std::vector<std::string> titles_;
    std::vector<std::string> fileNames_;
};

// Characters of a Shift-JIS text, a double-byte character counted once.
int SjisCharacterCount(const std::string& sjis);
// The text without blanks (half-width) at either end, or at its end only.
std::string TrimBlanks(const std::string& text);
std::string TrimRightBlanks(std::string text);
