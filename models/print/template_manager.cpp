/*
 * Carries the choice, preview, printing, editing and deletion of page templates on top of model_.
 * Open, Reload and Select lead to Refresh, which rebuilds the working copy current_, its flags and
 * the page position. Print sends that working copy, while Delete and EditCopies go back to the
 * list entry in model_, so whatever fitting does to the copy does not reach the editor. Refusals
 * are mostly told in a message box and also show in the return value.
 */
#include "models/print/template_manager.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "data/files/file_util.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/host/message_text.h"
#include "data/state.h"
#include "models/display/display_env.h"
#include "models/print/default_templates.h"
#include "models/print/page_bounds.h"
#include "models/print/printer.h"
#include "models/print/template_save.h"
#include "models/print/timetable_pages.h"
#include "data/files/folder_file_changes.h"

namespace {
void Tell(const std::string& text, const std::string& caption = LevelCaption()) {
    ShowMessage(text, caption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

const char* EntityWord(int entity) {
    switch (entity) {
    case SHEET_TEACHERS: return "先生";
    case SHEET_ROOMS: return "教室";
    case SHEET_STUDENTS: return "生徒";
    default: return "クラス";
    }
}
}  // namespace

int CTemplateManagerModel::Open(int screen, bool printToolMode, int mode, const std::string& currentName, int week) {
    if (model_.SetPrintKind(screen, printToolMode) != 0) {
        Tell("不正なメニュー番号が指定されました。");
        return 1;
    }
    model_.SetMode(mode);
    model_.SetCurrentName(currentName);
    if (model_.SetWeek(week) != 0) {
        Tell("不正な週番号が指定されました。");
        return 1;
    }
    model_.MeasurePrinterMargins();
    // Comes last, so that the list, the fitting and the page count work on the kind, mode, name,
    // week and margins set above.
    Reload();
    return 0;
}

void CTemplateManagerModel::Reload() {
    model_.LoadTemplateList();
    // Positions may have shifted in the newly loaded list, so the template is found again by name.
    Refresh(true);
}

int CTemplateManagerModel::Select(int index) {
    if (index < 0 || index >= model_.TemplateCount()) {
        Tell("不正なテンプレートが指定されました。");
        return 1;
    }
    // Choosing the same template again skips Refresh, which would send the preview back to page 1.
    if (index == model_.GetSelectedIndex()) return 0;
    model_.SelectTemplate(index);
    Refresh(false);
    return 0;
}

void CTemplateManagerModel::Refresh(bool byName) {
    if (byName) model_.SelectTemplateByName();
    // Cleared before anything can return early, so that no page or flag of the previous template
    // stays behind.
    hasCurrent_ = false;
    notFitted_ = false;
    pages_ = page_ = 0;
    const PrintTemplateRec* chosen = model_.GetTemplate(model_.GetSelectedIndex());
    if (!chosen) return;
    current_ = *chosen;
    hasCurrent_ = true;
    if (model_.FitTemplateFont(current_) == FIT_TOO_SMALL) {
        // A font that cannot be fitted does not end the refresh: the layout is computed all the
        // same, its result is ignored, and the validation below decides.
        notFitted_ = true;
        (void)model_.ComputeAutoLayout(current_);
    }
    // A template that fails here stays current but has no pages, which is why Print validates
    // again.
    if (model_.ValidateTemplate(current_, true) != 0) return;
    model_.CountPages(current_);
    pages_ = model_.GetPageCount();
    // Pages count from 1; 0 stands for no page at all.
    page_ = pages_ > 0 ? 1 : 0;
}

void CTemplateManagerModel::FirstPage() {
    if (pages_ > 0) page_ = 1;
}
void CTemplateManagerModel::PreviousPage() {
    if (page_ > 1) --page_;
}
void CTemplateManagerModel::NextPage() {
    // Without pages both values are 0, so the position stays at 0.
    if (page_ < pages_) ++page_;
}
void CTemplateManagerModel::LastPage() { page_ = pages_; }

int CTemplateManagerModel::ShowPage(int page) {
    // Returns without a message, as there is no range of page numbers to name.
    if (pages_ == 0) return 1;
    if (page < 1 || page > pages_) {
        char text[128];
        std::snprintf(text, sizeof text, "ページ番号は、1～%dの値を指定してください。", pages_);
        Tell(text);
        return 1;
    }
    page_ = page;
    return 0;
}

TemplatePicture CTemplateManagerModel::Picture(const PrintTemplateRec& rec) const {
    TemplatePicture picture;
    picture.title = TrimRightBlanks(rec.format.title);
    const int screen = model_.PrintKind();
    const int entity = EntityKindOfScreen(screen);
    if (LayoutFamilyOf(screen) == FAMILY_GRID) {
        picture.across = "曜日";
        picture.down = "時限";
    } else if (rec.layout.ty != 2) {
        // Periods run across and the entity down, unless ty is 2, which swaps them; the grid
        // family above shows days against periods whatever ty is.
        picture.across = "時限";
        picture.down = EntityWord(entity);
    } else {
        picture.across = EntityWord(entity);
        picture.down = "時限";
    }
    static constexpr const char* kItems[] = {"", "科目", "クラス", "先生", "教室"};
    static constexpr const char* kForms[] = {"名称", "略号", "合略"};
    const int items[] = {rec.layout.kno1, rec.layout.kno2, rec.layout.kno3};
    for (int line = 0; line < std::clamp(rec.layout.ksu, 0, 3); ++line) {
        const int item = items[line];
        if (item < 1 || item > 4) {
            // An unknown item leaves an empty entry, so that the items after it keep their line.
            picture.items.emplace_back();
            continue;
        }
        // Each kind of item has its own field for the form of its name: item 3 with flgt at 1
        // gives 先生(略号).
        const int form = item == 1 ? rec.layout.flgl : item == 2 ? rec.layout.flgc : item == 3 ? rec.layout.flgt : rec.layout.flgr;
        picture.items.push_back(std::string(kItems[item]) + "(" + kForms[std::clamp(form, 0, 2)] + ")");
    }
    return picture;
}

std::string CTemplateManagerModel::ToolTip(const PrintTemplateRec& rec, const std::string& faceUtf8) const {
    static constexpr const char* kPapers[] = {"A4", "B5", "B4", "A3", "自由"};
    std::string tip = "用紙サイズ : ";
    tip += kPapers[std::clamp(rec.format.siz, 0, 4)];
    tip += rec.format.ang == 1 ? "\n用紙向き : 横" : "\n用紙向き : 縦";
    if (!faceUtf8.empty()) tip += "\nフォント名 : " + faceUtf8;
    // Pixels to points, rounded for a positive height: 17 at 96 dpi is 12.75, which shows as 13.
    // The divisor is at least 1, so a resolution of 0 does not divide by zero.
    const int points = int(rec.format.font.lfHeight * 72.0 / std::max(g_printer.g_screenDpiY, 1) + 0.5);
    tip += "\nフォントサイズ：" + std::to_string(points);
    return tip;
}

int CTemplateManagerModel::Print(IPrintJobHost& host, const std::function<bool()>& preparePrinter) {
    if (!hasCurrent_) {
        Tell("不正なテンプレートが指定されました。");
        return PRINT_NO_PAGES;
    }
    if (model_.ValidateTemplate(current_, true) != 0) return PRINT_NO_PAGES;
    if (ShowMessage("印字してもよろしいですか", "印字", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDNO)
        return PRINT_NO_PAGES;
    // Asked after the confirmation, so a user who answers no never reaches the printer setup; an
    // empty function is skipped.
    if (preparePrinter && !preparePrinter()) return PRINT_NO_PAGES;
    TimetablePrintRequest request;
    request.layout = current_.layout;
    request.format = current_.format;
    request.screen = model_.PrintKind();
    request.week = model_.Week();
    return PrintTimetablePages(request, host);
}

bool CTemplateManagerModel::Delete() {
    const PrintTemplateRec* rec = model_.GetTemplate(model_.GetSelectedIndex());
    if (!rec) {
        Tell("テンプレートの削除に失敗しました");
        return false;
    }
    // Templates of every other type are refused before the question is asked.
    if (rec->format.type != TEMPLATE_USER) {
        Tell("本テンプレートは削除できません。");
        return false;
    }
    const std::string fileName = rec->fileName;
    if (ShowMessage("「" + MessageText(TrimRightBlanks(rec->format.title)) + "」を削除してもよろしいですか？", "翠環",
                    MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDNO)
        return false;
    if (!RemoveFolderFile(g_settings.g_dataFolder / fileName)) {
        Tell("「" + fileName + "」の削除に失敗しました。");
        return false;
    }
    // Loads the list without the removed file and rebuilds the working copy and the preview.
    Reload();
    return true;
}

bool CTemplateManagerModel::EditCopies(DisplayLayoutRec& layout, PrintFormatRec& format, std::string& fileName) {
    // An empty list still gives the editor something to start from: the defaults and default file
    // name of the print kind. A filled list without a valid selection is refused below.
    if (model_.TemplateCount() == 0) {
        InitTemplateDefaults(model_.KindNumber(), layout, format);
        fileName = DefaultTemplateFileName(model_.KindNumber());
        return true;
    }
    const PrintTemplateRec* rec = model_.GetTemplate(model_.GetSelectedIndex());
    if (!rec) {
        Tell("不正なテンプレートが指定されました。");
        return false;
    }
    layout = rec->layout;
    format = rec->format;
    // The editor gets the margins less the printer's own share: 20 with an offset of 5 is handed
    // out as 15. Just the copy changes, and PrinterOffsets gives the same four amounts for adding
    // them back.
    format.uma -= model_.GetTopOffset();
    format.dma -= model_.GetBottomMargin();
    format.lma -= model_.GetLeftOffset();
    format.rma -= model_.GetRightMargin();
    fileName = rec->fileName;
    return true;
}

void CTemplateManagerModel::PrinterOffsets(int& top, int& bottom, int& left, int& right) const {
    top = model_.GetTopOffset();
    bottom = model_.GetBottomMargin();
    left = model_.GetLeftOffset();
    right = model_.GetRightMargin();
}
