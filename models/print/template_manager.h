#pragma once
// 書式テンプレート管理 without its window: the templates of a print kind with the picture and the
// tool tip of each, the selected one fitted to its paper (an auto-calculating template) and its
// pages counted for the preview, the page shown, and the commands: print every page, delete a
// user template. Editing runs the print format dialog on copies of the selected template (its
// margins less the printer's), which writes the template itself; the list is then read again.
#include <functional>
#include <string>
#include <vector>

#include "models/print/print_jobs.h"
#include "models/print/print_templates.h"

// What a template's picture shows: its title ("タイトルなし" without one; Shift-JIS), the header
// labels of its table, and the names of its cell lines ("科目(名称)" ...).
struct TemplatePicture {
    std::string title;
    std::string across;               // the header across ("曜日", "時限" or the entity word)
    std::string down;                 // the header down ("時限", the entity's letters)
    std::vector<std::string> items;   // one per cell line (ksu)
};

class CTemplateManagerModel {
public:
    // The kind, the mode (0 management, 1 printing), the name of the template in use and the
    // week: 1 with the message of a rejected kind ("不正なメニュー番号が指定されました。") or week
    // ("不正な週番号が指定されました。"), nothing loaded.
    int Open(int screen, bool printToolMode, int mode, const std::string& currentName, int week);
    CPrintTemplateModel& Templates() { return model_; }
    int Count() const { return model_.TemplateCount(); }
    int Selected() const { return model_.GetSelectedIndex(); }
    int Mode() const { return model_.Mode(); }

    // Reads the list again and selects by the current name (or the default).
    void Reload();
    // A press on a strip button: 1 with "不正なテンプレートが指定されました。" beyond the list.
    int Select(int index);

    // The selected template as it prints (fitted; nullptr when none).
    const PrintTemplateRec* Current() const { return hasCurrent_ ? &current_ : nullptr; }
    bool NotFitted() const { return notFitted_; }
    int PageCount() const { return pages_; }
    int Page() const { return page_; }
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    // "表示": 1 with "ページ番号は、1～%dの値を指定してください。" for a page outside 1..count (nothing
    // said when there are no pages).
    int ShowPage(int page);

    // The picture and the tool tip (UTF-8, the face name converted by the caller) of a template.
    TemplatePicture Picture(const PrintTemplateRec& rec) const;
    std::string ToolTip(const PrintTemplateRec& rec, const std::string& faceUtf8) const;

    // 印刷: asks "印字してもよろしいですか", then makes the printer ready (preparePrinter, false:
    // nothing is printed) and prints every page of the selected template; a PRINT_ result
    // (PRINT_NO_PAGES when nothing was asked or printed).
    int Print(IPrintJobHost& host, const std::function<bool()>& preparePrinter = {});
    // 削除: only a user template; asks, deletes its file, reads the list again. True when deleted.
    bool Delete();
    // For 編集: copies of the selected template (or the kind's defaults when the list is empty)
    // with the printer's margins taken off; the name of the file it is written to.
    bool EditCopies(DisplayLayoutRec& layout, PrintFormatRec& format, std::string& fileName);
    // The printer's margins as the format dialog's arrows stop at them.
    void PrinterOffsets(int& top, int& bottom, int& left, int& right) const;

private:
    void Refresh(bool byName);

    CPrintTemplateModel model_;
    PrintTemplateRec current_;
    bool hasCurrent_ = false;
    bool notFitted_ = false;
    int pages_ = 0;
    int page_ = 0;
};
