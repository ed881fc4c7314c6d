#pragma once
// The print format dialog (書式) without its window: the copies of a view's grid layout and print
// format that the dialog edits, every rule by which a button, an arrow or a typed number changes
// them, the bounds of what fits the paper after each change, the labels the dialog shows, and
// its commands (OK writes the template the view uses, 新規保存 checks the kind). The window only
// asks and shows; the view takes the records back only when the dialog ends with OK.
//
// Every number enters through the table of layout fields (models/print/layout_fields.h): a value
// outside its range is refused with the field named and never reaches the records.
//
// Fonts stay in units of the screen (as template files hold them); the printer measures the
// font when the bounds need its width and height.
#include <array>
#include <optional>
#include <string>

#include "data/host/display_layout.h"
#include "models/print/layout_fields.h"
#include "models/print/layout_file.h"
#include "models/print/page_bounds.h"

// The number fields of the dialog.
enum FormatNumberField : int {
    FMT_YLN,  // 縦幅
    FMT_XLN,  // 横幅
    FMT_LIN,  // 行数
    FMT_COL,  // 桁数
    FMT_UMA,  // 上ﾏｰｼﾞﾝ
    FMT_DMA,  // 下ﾏｰｼﾞﾝ
    FMT_LMA,  // 左ﾏｰｼﾞﾝ
    FMT_RMA,  // 右ﾏｰｼﾞﾝ
    FMT_MC,   // ｸﾗｽ名の長さ
    FMT_MM,   // 項目の長さ
    FMT_XSU,  // ｸﾗｽ数/開始曜日 (the first page maximum)
    FMT_YSU,  // 1ﾍﾟｰｼﾞ曜日数 (the second)
    FMT_XDS,  // 横の表間隔
    FMT_YDS,  // 縦の表間隔
    FMT_FIELD_COUNT
};
// A range as the format dialogs show it beside a field: "(  1～ 60)".
std::string RangeLabelText(int low, int high);
// The key of a number field in the table of layout fields.
const char* FormatFieldKey(FormatNumberField field);

// What the view hands the dialog besides the records.
struct PrintFormatSetup {
    int screen = 501;
    int week = 0;  // 0 the first week, 1 the second, 2 both
    // The printer's unprintable margins, millimetres: the margin arrows stop there.
    int topOffset = 0, bottomOffset = 0, leftOffset = 0, rightOffset = 0;
    std::string templateName;  // the template file the view uses ("KLMPRN1-000.DAT"); "" none
    bool printToolMode = false;
};

// Rows and columns of the name-form grid.
enum NameFormRow : int { NAME_SUBJECT, NAME_TEACHER, NAME_CLASS, NAME_ROOM, NAME_STUDENT };
enum NameFormColumn : int { FORM_NAME, FORM_ABBREV, FORM_JOINT_ABBREV, FORM_JOINT };

// Which controls a kind of screen hides and which it disables.
struct FormatControls {
    bool writingDirection = true;   // 横書 / 縦書
    bool filing = true;             // ﾌｧｲﾘﾝｸﾞ
    bool gaps = true;               // 横の表間隔, 縦の表間隔
    bool crossMark = true;          // 先生の「×」を印字する (rooms: 教室の)
    bool subjectArea = true;        // 教科を印字する
    bool hours = true;              // 持ち時間数を印字する
    bool homeroom = true;           // 担任ｸﾗｽの印字
    bool schoolMark = true;         // 学校の[×]を印字しない
    bool startDay = true;           // the start-day button
    bool itemButtons = true;        // the three item buttons (the radio buttons otherwise)
    bool subjectAndHoursEnabled = true;
};

class CPrintFormatModel {
public:
    // Opens on copies of the records. False when there is no printer (message 106 shown): the
    // values are shown as they are and the bounds are not held to a paper.
    bool Open(const PrintFormatSetup& setup, const DisplayLayoutRec& layout, const PrintFormatRec& format);

    const DisplayLayoutRec& Layout() const { return layout_; }
    const PrintFormatRec& Format() const { return format_; }
    const PageBounds& Bounds() const { return bounds_; }
    const PrintFormatSetup& Setup() const { return setup_; }
    bool HasPrinter() const { return measured_; }
    int Family() const { return family_; }
    int Entity() const { return entity_; }
    bool Comparison() const { return comparison_; }
    // The item code that names the entity itself (2 classes and students, 3 teachers, 4 rooms).
    int OwnItemCode() const;

    int Value(FormatNumberField field) const;
    // An arrow of a field (up or down by one, by the field's rule). A value outside the table is
    // refused (returned, nothing changed).
    std::optional<LayoutFieldIssue> Step(FormatNumberField field, bool up);
    // A number typed into a field, taken when the field loses the focus: outside the table it is
    // refused with the field named (nothing changed); inside, it is brought within what the
    // paper holds. A margin or a gap that would leave the page no room for one table (no line,
    // no column, no table across or down) is lowered until the page holds one again.
    std::optional<LayoutFieldIssue> Enter(FormatNumberField field, long long value);
    // The value that the last Enter took in place of the one typed, when it took another: the
    // dialog says so, so that no number is changed without a word.
    struct EnteredCut {
        FormatNumberField field;
        long long typed;
        int kept;
    };
    const std::optional<EnteredCut>& LastCut() const { return lastCut_; }
    // The title (Shift-JIS); more than 50 bytes is refused.
    std::optional<LayoutFieldIssue> SetTitle(const std::string& sjis);

    void SetPaper(int siz);
    void SetOrientation(int ang);
    void SetLinesPerCell(int ksu);
    void SetRuleWidth(int ml);
    void SetTitleOutput(int til);
    // An item button (0 to 2): the next item, never the entity's own.
    void StepItem(int index);
    // The item radio buttons of the comparison kinds (kno1 0, 1, 2).
    void SetComparisonItem(int value);
    void SwapAxes();
    void ToggleWritingDirection();
    void PressNameForm(int row, int column);
    // 担任ｸﾗｽの印字: 4 する, 12 略号, 0 しない.
    void SetHomeroom(int bits);
    void SetSubjectArea(bool on);
    void SetHours(bool on);
    void SetCrossMark(bool on);
    void SetSchoolMark(bool on);
    void NextStartDay();
    // A new print font (screen units): measured on the printer, bounds computed again.
    void SetFont(const LOGFONTA& screenFont);

    // ---- What the dialog shows (UTF-8; names from the records stay Shift-JIS) ----
    FormatControls Controls() const;
    std::string ItemLabel(int index) const;
    // The three radio labels of the comparison kinds; drawing them changes nothing.
    std::array<std::string, 3> ComparisonLabels() const;
    // "(  1～ 60)" beside 行数, 桁数, the xsu and the ysu fields; "" for another field.
    std::string RangeLabel(FormatNumberField field) const;
    std::string NameLengthLabel() const;
    // The selection group's caption and its two radio buttons.
    std::array<std::string, 3> SelectionLabels() const;
    std::string XsuLabel() const;
    std::string YsuLabel() const;
    std::string DirectionLabel() const;
    std::string TopAxisLabel() const;
    std::string LeftAxisLabel() const;
    // The start-day button: the week part ("１週 ") and the day's name from the day names (Shift-JIS).
    std::string StartDayWeekLabel() const;
    std::string StartDayName() const;
    // " **" for the chosen form of a row, the joint forms' texts, "―" where a row has none.
    std::string NameFormCell(int row, int column) const;
    // The print font's size in points as the labels show it.
    int FontPoints() const;
    // The selection array (work area) that the print targets edit.
    int SelectionArea() const;
    // Every entry of the selection array is 1 (student continuation rows not counted).
    bool AllSelected() const;
    void SelectAll();

    // ---- Commands ----
    // OK: the printer takes the format's paper and orientation, the template is written into the
    // folder. True when the dialog closes; false when it stays open (a value refused, an
    // auto-calculating template). Messages are shown.
    bool Ok(const fs::path& folder);
    // True when the layout or the format is not what the dialog opened with (the font's height
    // taken as OK stores it): OK on an unchanged format has nothing to write.
    bool Changed() const;
    // 新規保存 may save for this screen (a template kind); else "不正なメニュー番号が指定されました。".
    bool CanSaveNewTemplate() const;
    // Before ｸﾘｯﾌﾟﾎﾞｰﾄﾞ: the per-page counts within their maxima; else the message (caption
    // "書式設定") and false.
    bool CheckClipboard();

private:
    void Measure();
    // Margins (caseNo as AdjustMargins), then the page maxima and xsu, ysu within them.
    void Adjust(int caseNo);
    void Refresh();
    void ClampCounts();
    std::optional<LayoutFieldIssue> Check(FormatNumberField field, long long value) const;
    void Set(FormatNumberField field, int value);
    // Enter's rules for a value inside the table; false when the field takes no typed value (the
    // paper of a standard size).
    bool TakeEntered(FormatNumberField field, int value);
    // The page holds at least one table: lines, columns and tables across and down.
    bool HoldsTable() const;
    // A refusal names the field as the dialog labels it (the counts and the name length are
    // labelled by the kind of timetable).
    LayoutFieldIssue AsShown(LayoutFieldIssue issue) const;

    PrintFormatSetup setup_;
    DisplayLayoutRec layout_{};
    PrintFormatRec format_;
    DisplayLayoutRec openedLayout_{};
    PrintFormatRec openedFormat_;
    PageBounds bounds_;
    PrinterMetrics printer_;
    int family_ = FAMILY_TABLE;
    int entity_ = 0;
    bool comparison_ = false;
    bool measured_ = false;
    std::optional<EnteredCut> lastCut_;
};
