#pragma once
// The event calendar's print format dialog (書式) without its window: a copy of the yearly or
// monthly format, the limits of lines, columns, months across and days per page that the paper,
// the margins and the printer's font metrics allow, every arrow and typed number by its rule, and
// 終 了, which stores the months and options and gives the printer the paper. The events screen
// takes the copy back when the dialog ends with 終 了.
#include <optional>
#include <string>

#include "models/print/layout_fields.h"
#include "models/print/layout_file.h"

enum EventFormatField : int {
    EVF_YLN, EVF_XLN, EVF_LIN, EVF_COL, EVF_UMA, EVF_DMA, EVF_LMA, EVF_RMA,
    EVF_LNI,    // 行事の長さ
    EVF_MTD,    // 表示月数
    EVF_DYD,    // １ページ日数
    EVF_START,  // 開始月
    EVF_END,    // 終了月
    EVF_FIELD_COUNT
};

// The days a page of the event calendar holds, as the format dialog offers them: the format's lines
// (within what the printable length in whole inches holds at dpiY dots an inch of lines of
// bodyLineHeight dots) less the heading lines (three lines of the heading font, headLineHeight dots
// each) in the yearly calendar and a line for the day row's rule, by events a day; in the monthly
// calendar the lines by events a day less two.
int EventDayMaximum(const EventPrintFormatRec& format, bool monthly, int dpiY, int headLineHeight, int bodyLineHeight);

struct EventFormatLimits {
    int linMin = 0, linMax = 0;
    int colMin = 0, colMax = 0;
    int monthMax = 12;
    int dayMax = 0;
};

class CEventPrintFormatModel {
public:
    static constexpr int kYearly = 0;
    static constexpr int kMonthly = 1;

    // False without a printer (message 106 shown): the values are shown as they are.
    bool Open(const EventPrintFormatRec& format, int mode);
    const EventPrintFormatRec& Format() const { return format_; }
    int Mode() const { return mode_; }
    const EventFormatLimits& Limits() const { return limits_; }
    int Value(EventFormatField field) const;
    int StartMonth() const { return start_; }
    int EndMonth() const { return end_; }
    int Continuous() const { return continuous_; }
    int TitleOutput() const { return titleOutput_; }
    // Whether the form shows the field in this mode.
    bool Shows(EventFormatField field) const;
    // The field's name on the form.
    static const char* FieldLabel(EventFormatField field);

    void Step(EventFormatField field, bool up);
    // A typed number: outside the cell's range it is refused with the field named (nothing
    // changed).
    std::optional<LayoutFieldIssue> Enter(EventFormatField field, long long value);
    void SetPaper(int siz);
    void SetOrientation(int ang);
    void SetEventsPerDay(int evd);
    void SetContinuous(int option);
    void SetTitleOutput(int option);
    std::optional<LayoutFieldIssue> SetTitle(const std::string& sjis);
    // A new body or heading font (screen units).
    void SetFont(const LOGFONTA& font, bool heading);
    // "(  5～ 10)" beside lines, columns, months shown and days per page.
    std::string RangeLabel(EventFormatField field) const;

    // 終 了: the months and options stored, months shown and days per page within their maxima,
    // the printer set to the paper. False (the dialog stays) without a printer.
    bool Finish();
    // The format that 終 了 stores from the values shown now.
    EventPrintFormatRec StoredFormat() const;
    // True when the values shown now store another format than those the dialog opened with: a
    // format closed unchanged is not written again.
    bool Changed() const { return !(StoredFormat() == opened_); }

private:
    void ComputeLimits();
    void ApplyMarginRule(int changed);
    void Refresh();
    void MeasureFonts();

    EventPrintFormatRec format_;
    EventPrintFormatRec opened_;  // what 終 了 stores for the values as the dialog opened
    int mode_ = kYearly;
    EventFormatLimits limits_;
    int start_ = 4, end_ = 3, continuous_ = 0, titleOutput_ = 0;
    int dpiX_ = 0, dpiY_ = 0, charWidth_ = 0, lineHeight_ = 0, headLineHeight_ = 0;
    bool measured_ = false;
};
