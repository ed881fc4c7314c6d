/*
 * Checks the numbers of a print layout against one table of ranges, kFields, whose entries each
 * carry a small function that fetches the value from the two records. The table serves twice: a
 * filter given to ReadLayoutFile turns away a line that leads out of range, and CheckPrintLayout
 * looks at the records before an output. That check takes lines refused earlier first, then the
 * table, then the page, and stops at the first failure. The page sums rely on the table having
 * passed. A failure travels as a LayoutFieldIssue and becomes text in LayoutFieldMessage.
 */
#include "models/print/layout_fields.h"

#include <algorithm>

#include "data/host/message_service.h"

namespace {
constexpr int kFreeMm = 10;  // paper kept free on each axis (as the format dialog keeps it)
constexpr char kCaption[] = "書式設定";

// #key makes the file key out of the member's own name, so the two cannot drift apart. The lambda
// captures nothing, which lets it convert to the plain function pointer in LayoutField.
#define LAYOUT_FIELD(key, label, min, max) \
    LayoutField { #key, label, min, max, [](const DisplayLayoutRec& l, const PrintFormatRec&) -> long long { return l.key; } }
#define FORMAT_FIELD(key, label, min, max) \
    LayoutField { #key, label, min, max, [](const DisplayLayoutRec&, const PrintFormatRec& f) -> long long { return f.key; } }
// The key is passed apart from the member because the two can differ: the height stands under FonS
// in the file but lives in lfHeight.
#define FONT_FIELD(key, member, label, min, max) \
    LayoutField { key, label, min, max, [](const DisplayLayoutRec&, const PrintFormatRec& f) -> long long { return f.font.member; } }

// Lengths on paper are whole millimetres up to a metre (the dialog's paper arrows wrap at 1000);
// counts of lines, columns and tables stay within the three digits a layout file holds.
const std::vector<LayoutField> kFields = {
    LAYOUT_FIELD(pat, "pat", 11, 24),
    LAYOUT_FIELD(mm, "項目の長さ", 1, 20),
    LAYOUT_FIELD(mc, "名前の長さ", 2, 8),
    LAYOUT_FIELD(ml, "罫線ﾊﾞｲﾄ数", 0, 2),
    LAYOUT_FIELD(ksu, "印字項目数", 1, 3),
    LAYOUT_FIELD(kno1, "印字項目1", 0, 4),
    LAYOUT_FIELD(kno2, "印字項目2", 0, 4),
    LAYOUT_FIELD(kno3, "印字項目3", 0, 4),
    LAYOUT_FIELD(gouc, "ｸﾗｽの合同", 0, 3),
    LAYOUT_FIELD(gout, "先生の合同", 0, 2),
    LAYOUT_FIELD(gour, "教室の合同", 0, 2),
    LAYOUT_FIELD(xx, "xx", 0, 999),
    LAYOUT_FIELD(yy, "yy", 0, 999),
    LAYOUT_FIELD(xsu, "横の表数", 0, 999),
    LAYOUT_FIELD(ysu, "縦の表数", 0, 999),
    LAYOUT_FIELD(xds, "横の表間隔", 0, 999),
    LAYOUT_FIELD(yds, "縦の表間隔", 0, 999),
    LAYOUT_FIELD(hou, "横書/縦書", 0, 2),
    LAYOUT_FIELD(ty, "ty", 0, 2),
    LAYOUT_FIELD(flgl, "科目の出力", 0, 2),
    LAYOUT_FIELD(flgt, "先生の出力", 0, 2),
    LAYOUT_FIELD(flgc, "ｸﾗｽの出力", 0, 2),
    LAYOUT_FIELD(flgr, "教室の出力", 0, 2),
    LAYOUT_FIELD(flgs, "生徒の出力", 0, 2),
    LAYOUT_FIELD(prn, "prn", 0, 255),
    LAYOUT_FIELD(mch, "mch", 0, 999),
    LAYOUT_FIELD(mcf, "mcf", 0, 31),
    LAYOUT_FIELD(sx, "sx", 0, 999),
    LAYOUT_FIELD(sy, "sy", 0, 999),
    LAYOUT_FIELD(dx, "開始曜日", 0, 999),
    LAYOUT_FIELD(dy, "dy", 0, 999),
    FORMAT_FIELD(siz, "用紙", 0, 4),
    FORMAT_FIELD(ang, "用紙の向き", 0, 1),
    FORMAT_FIELD(yln, "縦幅", 1, 999),
    FORMAT_FIELD(xln, "横幅", 1, 999),
    FORMAT_FIELD(lin, "行数", 1, 999),
    FORMAT_FIELD(col, "桁数", 1, 999),
    FORMAT_FIELD(uma, "上ﾏｰｼﾞﾝ", 0, 999),
    FORMAT_FIELD(dma, "下ﾏｰｼﾞﾝ", 0, 999),
    FORMAT_FIELD(lma, "左ﾏｰｼﾞﾝ", 0, 999),
    FORMAT_FIELD(rma, "右ﾏｰｼﾞﾝ", 0, 999),
    FORMAT_FIELD(fno, "fno", kLayoutValueMin, kLayoutValueMax),
    FORMAT_FIELD(fsz, "fsz", kLayoutValueMin, kLayoutValueMax),
    FORMAT_FIELD(til, "ﾀｲﾄﾙ出力", 0, 2),
    FORMAT_FIELD(type, "type", 0, 2),
    // Heights and widths of the print font in units of the screen (96 to the inch): up to about 150
    // points, a character still well inside a page.
    FONT_FIELD("FonS", lfHeight, "印刷ﾌｫﾝﾄの大きさ", -199, 199),
    FONT_FIELD("lfWidth", lfWidth, "印刷ﾌｫﾝﾄの幅", -199, 199),
    FONT_FIELD("lfEscapement", lfEscapement, "lfEscapement", kLayoutValueMin, kLayoutValueMax),
    FONT_FIELD("lfOrientation", lfOrientation, "lfOrientation", kLayoutValueMin, kLayoutValueMax),
    FONT_FIELD("lfWeight", lfWeight, "印刷ﾌｫﾝﾄの太さ", 0, 999),
};

#undef LAYOUT_FIELD
#undef FORMAT_FIELD
#undef FONT_FIELD

LayoutFieldIssue IssueOf(const LayoutField& field, long long value) {
    return {field.key, field.label, value, field.min, field.max, 0};
}

// The limits come from the caller, worked out from other values than the table's, and are small
// enough there for the narrowing to int to lose nothing.
LayoutFieldIssue PageIssue(const char* key, const char* label, long long value, long long min, long long max) {
    return {key, label, value, int(min), int(max), 0};
}
}  // namespace

const std::vector<LayoutField>& LayoutFieldTable() { return kFields; }

// The result is that of ReadLayoutFile and tells nothing of refused lines; a caller that needs
// them has to pass refused. Entries are added behind those the vector already holds.
int ReadCheckedLayoutFile(const fs::path& folder, const std::string& baseName, DisplayLayoutRec& layout,
                          PrintFormatRec& format, std::vector<LayoutFieldIssue>* refused) {
    // A line sets one field: the field it changed to a value outside its range is refused.
    return ReadLayoutFile(folder, baseName, layout, format,
                          [refused](const DisplayLayoutRec& before, const PrintFormatRec& beforeFormat,
                                    const DisplayLayoutRec& after, const PrintFormatRec& afterFormat, int line) {
                              for (const LayoutField& field : kFields) {
                                  const long long value = field.value(after, afterFormat);
                                  // Unchanged fields are passed over, so a bad value the record
                                  // held before does not get other lines refused. With mm at 0 on
                                  // entry, a line setting mc to 4 is still taken: mm is the same
                                  // on both sides, and 4 lies in 2 to 8.
                                  if (value == field.value(before, beforeFormat) || (value >= field.min && value <= field.max))
                                      continue;
                                  if (refused) refused->push_back({field.key, field.label, value, field.min, field.max, line});
                                  return false;
                              }
                              return true;
                          });
}

std::vector<LayoutFieldIssue> LayoutFieldsOutOfRange(const DisplayLayoutRec& layout, const PrintFormatRec& format) {
    std::vector<LayoutFieldIssue> issues;
    for (const LayoutField& field : kFields) {
        const long long v = field.value(layout, format);
        if (v < field.min || v > field.max) issues.push_back(IssueOf(field, v));
    }
    return issues;
}

// Returns at most one issue. The gaps come last because their upper limit is the paper left
// between margins that have already passed.
std::vector<LayoutFieldIssue> LayoutPageIssues(const DisplayLayoutRec& l, const PrintFormatRec& f, int week,
                                               bool onPaper) {
    // Called after the table passed: every sum below is of a few three-digit numbers.
    const int days = PrintedWeekDays(week);
    // Days count from 0: with five days printed, dx 5 fails and the range shown is 0 to 4. With no
    // days even 0 fails, and the maximum is held at 0 instead of -1.
    if (l.dx >= days) return {PageIssue("dx", "開始曜日", l.dx, 0, std::max(days - 1, 0))};
    if (!onPaper) return {};
    // Margins that leave less than 10 mm of paper: the larger of the two is named.
    if (f.uma + f.dma > f.yln - kFreeMm) {
        // With yln 297, uma 200 and dma 100, the sum 300 is over 287, so uma is named with the
        // range 0 to 187. On a tie the upper margin is named. A lower margin that alone uses up
        // the paper gives a maximum of 0.
        if (f.uma >= f.dma) return {PageIssue("uma", "上ﾏｰｼﾞﾝ", f.uma, 0, std::max(f.yln - kFreeMm - f.dma, 0))};
        return {PageIssue("dma", "下ﾏｰｼﾞﾝ", f.dma, 0, std::max(f.yln - kFreeMm - f.uma, 0))};
    }
    if (f.lma + f.rma > f.xln - kFreeMm) {
        if (f.lma >= f.rma) return {PageIssue("lma", "左ﾏｰｼﾞﾝ", f.lma, 0, std::max(f.xln - kFreeMm - f.rma, 0))};
        return {PageIssue("rma", "右ﾏｰｼﾞﾝ", f.rma, 0, std::max(f.xln - kFreeMm - f.lma, 0))};
    }
    // At least 10 mm remain here, so the limit is positive: paper 210 wide with margins of 10 and
    // 10 takes a gap up to 190.
    if (l.xds > f.xln - f.lma - f.rma) return {PageIssue("xds", "横の表間隔", l.xds, 0, f.xln - f.lma - f.rma)};
    if (l.yds > f.yln - f.uma - f.dma) return {PageIssue("yds", "縦の表間隔", l.yds, 0, f.yln - f.uma - f.dma)};
    return {};
}

std::string LayoutFieldMessage(const LayoutFieldIssue& issue, const std::string& fileName) {
    std::string text;
    if (!fileName.empty()) {
        text = "書式ファイル「" + fileName + "」";
        if (issue.line > 0) text += "の" + std::to_string(issue.line) + "行目";
        text += "：";
    }
    text += "「" + issue.label + "」";
    // The key is added only where it differs from the label; otherwise a field such as sx would be
    // named twice.
    if (issue.label != issue.key) text += "(" + issue.key + ")";
    text += "の値 " + std::to_string(issue.value) + " が範囲（" + std::to_string(issue.min) + "～" +
            std::to_string(issue.max) + "）を外れています。";
    return text;
}

int CheckPrintLayout(const DisplayLayoutRec& layout, const PrintFormatRec& format, int week, bool onPaper,
                     const std::vector<LayoutFieldIssue>& refused, const std::string& fileName, bool messages) {
    LayoutFieldIssue first;
    std::string file;
    // A refused value is no longer in the record, which kept its old number, so the table check
    // below could not find it. The file name goes into the message in this case alone.
    if (!refused.empty()) {
        first = refused.front();
        file = fileName;
    } else if (std::vector<LayoutFieldIssue> out = LayoutFieldsOutOfRange(layout, format); !out.empty()) {
        first = out.front();
    } else if (std::vector<LayoutFieldIssue> page = LayoutPageIssues(layout, format, week, onPaper); !page.empty()) {
        first = page.front();
    } else {
        return 0;
    }
    if (messages) ShowMessage(LayoutFieldMessage(first, file), kCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    // The result is 1 with or without the message, so a silent caller still learns that the output
    // must not start.
    return 1;
}
