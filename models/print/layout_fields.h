#pragma once
// The numbers of a print layout (a template or a view's display settings) and the ranges they may
// take: one table, read by the layout files when they are read (a value outside its range is
// refused and the field keeps the value it had) and by every print, preview, filing and export
// before it starts (a record outside the table is refused with the field named). The ranges are
// those the print format dialog holds its fields in; with every value inside them the page and
// cell arithmetic stays far inside the range of an int.
#include <string>
#include <vector>

#include "data/host/display_layout.h"
#include "models/print/layout_file.h"

// One field of the table: its key in the layout file (without the blanks after it), the label the
// format dialog gives it (the key where the dialog has none), and its range.
struct LayoutField {
    const char* key;
    const char* label;
    int min;
    int max;
    long long (*value)(const DisplayLayoutRec&, const PrintFormatRec&);
};
const std::vector<LayoutField>& LayoutFieldTable();

// A field found outside its range: which, the value, and (when read from a file) its line.
struct LayoutFieldIssue {
    std::string key;
    std::string label;
    long long value = 0;
    int min = 0;
    int max = 0;
    int line = 0;  // 1-based line of the file; 0 when not read from one
    bool operator==(const LayoutFieldIssue&) const = default;
};

// ReadLayoutFile with the table: a line that sets a field to a value outside its range is
// refused (the field keeps what it had) and added to refused, when given, with its line.
[[nodiscard]] int ReadCheckedLayoutFile(const fs::path& folder, const std::string& baseName, DisplayLayoutRec& layout,
                                        PrintFormatRec& format, std::vector<LayoutFieldIssue>* refused = nullptr);

// The fields of the table outside their ranges, in table order.
std::vector<LayoutFieldIssue> LayoutFieldsOutOfRange(const DisplayLayoutRec& layout, const PrintFormatRec& format);

// What an output of the records needs beyond the table: a start day inside the printed week and,
// on paper, margins that leave 10 mm of the paper on each axis and gaps between grids that fit
// the paper. The first failure, or nothing.
std::vector<LayoutFieldIssue> LayoutPageIssues(const DisplayLayoutRec& layout, const PrintFormatRec& format, int week,
                                               bool onPaper);

// The message that names the field: "「項目の長さ」(mm) の値 0 が範囲（1～20）を外れています。",
// with the file and line in front when the value was read from a file.
std::string LayoutFieldMessage(const LayoutFieldIssue& issue, const std::string& fileName = std::string());

// Checks the records before a print, preview, filing or export: the values refused when the file
// fileName was read (refused), then the table, then (onPaper: a print or preview) the page. 0 when
// the output can run; 1 after the message of the first failure (caption "書式設定") when messages
// is true.
int CheckPrintLayout(const DisplayLayoutRec& layout, const PrintFormatRec& format, int week, bool onPaper,
                     const std::vector<LayoutFieldIssue>& refused = {}, const std::string& fileName = std::string(),
                     bool messages = true);
