#pragma once
// The print templates of a print kind and what a print asks of them: the templates of the kind in
// the data folder (KLMPRN<k>-<nnn>.DAT, at most 16), the one in use, the unprintable margins of the
// printer, the fitting of an auto-calculating template to the paper, the checks before a print
// and the page count. The timetable views run it when they print or preview, the template manager
// (書式テンプレート管理) shows it, and the template save dialog lists its templates.
//
// The views use it in this order: SetPrintKind, SetMode, SetCurrentName, SetWeek,
// MeasurePrinterMargins, LoadTemplateList, SelectTemplateByName, GetTemplate(GetSelectedIndex());
// FitTemplateFont (and ComputeAutoLayout when it gives FIT_TOO_SMALL); ValidateTemplate; CountPages
// and GetPageCount.
#include <string>
#include <vector>

#include "data/host/display_layout.h"
#include "models/print/layout_fields.h"
#include "models/print/layout_file.h"

// One template of the list: its records (the printer's unprintable margins added to its margins),
// its file name with ".DAT", and its file's last write as "YYYY/MM/DD" and "hh:mm:ss".
struct PrintTemplateRec {
    DisplayLayoutRec layout;
    PrintFormatRec format;
    std::string fileName;
    std::string date;
    std::string time;
    std::vector<LayoutFieldIssue> refused;  // values of the file outside their ranges (not taken)
};

// Results of FitTemplateFont.
inline constexpr int FIT_FITTED = 0;
inline constexpr int FIT_TOO_SMALL = 1;    // even the smallest layout does not fit: per-page counts are cut
inline constexpr int FIT_NOT_AUTO = 2;     // not an auto-calculating template: nothing changed
inline constexpr int FIT_NO_PRINTER = 3;   // no printer to measure (message 106 shown): the print stops

// The checks of ValidateTemplate for any print of a screen's kind (a comparison view prints with
// its own layout): the kind has entities, xsu and ysu are not 0, and CheckPrintLayout on paper.
int ValidatePrintLayout(int screen, int week, const DisplayLayoutRec& layout, const PrintFormatRec& format,
                        const std::vector<LayoutFieldIssue>& refused, const std::string& fileName, bool messages);

class CPrintTemplateModel {
public:
    static constexpr int kMaxTemplates = 16;

    // The screen code of the view that prints (print-layout mode: 502, 504, 506 are 516, 517, 518).
    // 1 for a code that prints no timetable, which changes nothing.
    int SetPrintKind(int screen, bool printToolMode);
    int PrintKind() const { return screen_; }
    // The template number k of the files (1 to 17); 0 for the codes without templates.
    int KindNumber() const;
    // "KLMPRN<k>-": what every template file name of the kind starts with ("" without templates).
    std::string FilePrefix() const;
    // 0 management, 1 printing (which cannot delete); another value is 0.
    void SetMode(int mode) { mode_ = mode == 1 ? 1 : 0; }
    int Mode() const { return mode_; }
    void SetCurrentName(const std::string& name) { currentName_ = name; }
    const std::string& CurrentName() const { return currentName_; }
    // 0 the first week, 1 the second, 2 both; 1 for another value (nothing changed).
    int SetWeek(int week);
    int Week() const { return week_; }

    // The unprintable margins of the printer on A4 landscape, millimetres (0 without a printer).
    void MeasurePrinterMargins();
    int GetTopOffset() const { return top_; }
    int GetBottomMargin() const { return bottom_; }
    int GetLeftOffset() const { return left_; }
    int GetRightMargin() const { return right_; }

    // The kind's templates of the data folder in the order of their file names, at most 16, the
    // default template -000 always among them: each read over the kind's defaults, the printer's
    // margins added. A kind without templates shows "メニュー番号が不正です。" and lists none.
    void LoadTemplateList();
    // The first template whose file name contains the current name; none: the default.
    void SelectTemplateByName();
    // The default template -000 (by its name; the first listed when it is missing), which becomes
    // the current name.
    void SelectDefaultTemplate();
    void SelectTemplate(int index);
    int GetSelectedIndex() const { return selected_; }
    std::string GetSelectedName() const { return currentName_; }
    // nullptr for an index outside the list.
    PrintTemplateRec* GetTemplate(int index);
    std::vector<PrintTemplateRec*> GetTemplateList();
    int TemplateCount() const { return int(templates_.size()); }

    // The auto-calculation of an auto-calculating template for the paper (FIT_ results).
    int FitTemplateFont(PrintTemplateRec& record);
    // The lines, columns and per-page counts that fit the paper with the template's font; 1 when
    // the former counts still fit, else 0 (0 without a printer, message 106).
    int ComputeAutoLayout(PrintTemplateRec& record);
    // 0 when the print can run; 1 (with messages, their boxes) when the kind has no entities or no
    // tables or days a page, or a value of the template is out of its range (CheckPrintLayout).
    int ValidateTemplate(const PrintTemplateRec& record, bool messages) const;
    void CountPages(const PrintTemplateRec& record);
    int GetPageCount() const { return pages_; }

private:
    // The content's lines and columns (step 2 of the auto-calculation).
    void ContentSize(PrintTemplateRec& record) const;

    int screen_ = 501;
    int mode_ = 0;
    int week_ = 0;
    std::string currentName_;
    std::vector<PrintTemplateRec> templates_;
    int selected_ = -1;
    int top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
    int pages_ = 0;
};
