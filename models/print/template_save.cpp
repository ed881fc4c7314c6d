/*
 * Checks a new print template's title, picks the next free file number and writes the layout and
 * format as a user template. Open reads the kind's templates into parallel lists, which Save then
 * uses for the count, the duplicate title and, through NextBaseName, the number. Save does not add
 * to those lists, so Open must run before it, and again before a later Save can see the new title.
 * Each refusal shows its own message and writes nothing.
 */
#include "models/print/template_save.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/sjis_text.h"
#include "data/state.h"

namespace {
constexpr int kMaxTitleCharacters = 128;
constexpr int kHighestNumber = 999;

// The number a template file carries: the last three characters of its name without ".DAT";
// -1 when they are no number.
int FileNumber(const std::string& fileName) {
    std::string base = fileName;
    // The last four characters are cut by length alone: "KLMPRN1-008.DAT" leaves "KLMPRN1-008",
    // whose last three give 8.
    if (base.size() >= 4) base.resize(base.size() - 4);
    if (base.size() < 3) return -1;
    const std::string digits = base.substr(base.size() - 3);
    // The cast keeps Shift-JIS bytes, negative where char is signed, within the range isdigit
    // accepts.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return -1;
    return std::atoi(digits.c_str());
}

void Tell(const char* text) { ShowMessage(text, LevelCaption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL); }
}  // namespace

int SjisCharacterCount(const std::string& sjis) {
    int count = 0;
    // A lead byte takes the next byte with it; one that ends the text has no partner and counts as
    // one character.
    for (std::size_t i = 0; i < sjis.size(); ++i, ++count)
        if (IsSjisLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size()) ++i;
    return count;
}

std::string TrimRightBlanks(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

std::string TrimBlanks(const std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
    return TrimRightBlanks(text.substr(first));
}

bool CTemplateSaveModel::Open(int screen, bool printToolMode) {
    // Cleared before the kind is checked, so a rejected screen leaves no rows of an earlier one.
    rows_.clear();
    titles_.clear();
    fileNames_.clear();
    if (kind_.SetPrintKind(screen, printToolMode) != 0 || kind_.KindNumber() == 0) {
        Tell("不正なメニュー番号が指定されました。");
        return false;
    }
    kind_.LoadTemplateList();
    for (PrintTemplateRec* rec : kind_.GetTemplateList()) {
        rows_.push_back({TrimRightBlanks(rec->format.title), rec->date, rec->time});
        titles_.push_back(TrimRightBlanks(rec->format.title));
        fileNames_.push_back(rec->fileName);
    }
    return true;
}

std::string CTemplateSaveModel::NextBaseName() const {
    int highest = -1;
    // Starting from -1, an empty list gives number 000. Gaps are not refilled: 000 and 003 lead to
    // 004.
    for (const std::string& name : fileNames_) highest = std::max(highest, FileNumber(name));
    if (highest >= kHighestNumber) return {};
    // A file of the next number that the list did not show (unreadable, say) is never written over.
    std::error_code ec;
    for (int number = highest + 1; number <= kHighestNumber; ++number) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%03d", number);
        const std::string base = kind_.FilePrefix() + digits;
        if (!fs::exists(g_settings.g_dataFolder / (base + ".DAT"), ec)) return base;
    }
    return {};
}

int CTemplateSaveModel::Save(const std::string& typedTitle, const DisplayLayoutRec& layout,
                             const PrintFormatRec& format, std::string& resultName) {
    resultName.clear();
    const std::string title = TrimBlanks(typedTitle);
    if (int(fileNames_.size()) >= CPrintTemplateModel::kMaxTemplates) {
        Tell("テンプレートは17個以上作成することができません。\n不要なテンプレートを削除してください。");
        return TEMPLATE_REFUSED;
    }
    if (title.empty()) {
        Tell("タイトルを入力してください。");
        return TEMPLATE_REFUSED;
    }
    // The limit is in characters, not bytes: 128 double-byte characters (256 bytes) pass, 129 are
    // refused.
    if (SjisCharacterCount(title) > kMaxTitleCharacters) {
        Tell("129文字以上は指定できません。");
        return TEMPLATE_REFUSED;
    }
    if (std::find(titles_.begin(), titles_.end(), title) != titles_.end()) {
        Tell("タイトルが重複しています。");
        return TEMPLATE_REFUSED;
    }
    const std::string base = NextBaseName();
    if (base.empty()) {
        Tell("これ以上テンプレートファイルを作成することはできません。");
        return TEMPLATE_REFUSED;
    }
    // Title, type and font height change only in this copy; the caller's format stays as it was.
    PrintFormatRec copy = format;
    copy.title = title;
    copy.type = TEMPLATE_USER;
    // Template files hold the font in screen units, its height positive.
    copy.font.lfHeight = std::abs(copy.font.lfHeight);
    if (WriteTemplateFile(g_settings.g_dataFolder, base, layout, copy) != 0) {
        ShowMessage("テンプレートの保存に失敗しました。", "翠環", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return TEMPLATE_NOT_SAVED;
    }
    // Set only after the write succeeded, so an empty name goes with every other result.
    resultName = base;
    return TEMPLATE_SAVED;
}
