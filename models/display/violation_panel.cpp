/*
 * Paints the condition panel of a class cell and supplies its title, captions and colours. The
 * drawing routine validates the cell, fetches the title and the sixteen colours, then places the
 * boxes as kRows arranges them. Condition n is bit n - 1 of the cell's mask and index n - 1 of
 * both captions and colours, so these orders must change together. The cell, the names and the
 * thresholds come from the shared timetable state, which is only read here.
 */
#include "models/display/violation_panel.h"

#include "data/files/condition_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/conditions.h"
#include "models/display/display_env.h"

namespace {

// These two sizes are repeated as plain numbers in kViolationPanelHeight, so a change here needs
// the same change there.
constexpr int kTitleHeight = 24;
constexpr int kRowPitch = 12;

// Conditions (from 1) of the ten rows of boxes.
constexpr int kRows[10][3] = {{1, 2, 3}, {4, 5, 0}, {6, 7, 0}, {8, 9, 10}, {11, 0, 0},
                              {12, 0, 0}, {13, 0, 0}, {14, 0, 0}, {15, 0, 0}, {16, 0, 0}};

// The teacher row matters only for kind 2; day and period are not checked here.
bool ValidCell(int classRow, int kind, int teacherRow) {
    if (classRow < 1 || classRow > g_store.g_classCount) return false;
    return kind != 2 || (teacherRow >= 1 && teacherRow <= g_store.g_teacherCount);
}

// The lower threshold is tested first, and both bounds are inclusive. With thresholds 10 and 50,
// level 9 is clear, 10 is considered and 50 is absolute.
COLORREF ByLevel(int level) {
    const auto& r = g_rules;
    if (level < r.g_consideredThreshold) return kPanelClear;
    if (level >= r.g_absoluteThreshold) return kPanelAbsolute;
    return kPanelConsidered;
}

}  // namespace

const std::array<std::string, 16>& ViolationPanelCaptions() {
    // Built on the first call and kept, so the returned reference stays valid. The captions of the
    // second and third boxes in a row are four bytes long, because those boxes are half as wide as
    // the first.
    static const std::array<std::string, 16> captions = {
        "\x90\xE6\x90\xB6\x8F\x64\x95\xA1",  // 先生重複
        "\x20\x81\x7E\x20",                  //  ×
        "\x20\x81\xA2\x20",                  //  △
        "\x90\xE6\x90\xB6\x98\x41\x91\xB1",  // 先生連続
        "\x88\xEA\x93\xFA",                  // 一日
        "\x8B\xB3\x8E\xBA\x97\x65\x97\xCA",  // 教室容量
        "\x20\x81\x7E\x20",                  //  ×
        "\x93\xAF\x97\x6A\x83\x52\x83\x7D",  // 同曜コマ
        "\x89\xC8\x96\xDA",                  // 科目
        "\x8B\xB3\x89\xC8",                  // 教科
        "\x98\x41\x91\xB1\x8A\x4A\x8E\x6E",  // 連続開始
        "\xB8\xD7\xBD\xCA\xDE\xD7\xDD\xBD",  // ｸﾗｽﾊﾞﾗﾝｽ
        "\x94\xF1\x8F\xED\x8B\xCE\x81\x40",  // 非常勤　
        "\x89\xC8\x96\xDA\x91\xAE\x90\xAB",  // 科目属性
        "\x89\xC8\x96\xDA\x8F\xF0\x8C\x8F",  // 科目条件
        "\x93\xAF\x97\x6A\x90\xE6\x90\xB6",  // 同曜先生
    };
    return captions;
}

std::array<COLORREF, 16> ViolationPanelColours(int classRow, int day, int period) {
    std::array<COLORREF, 16> colours{};
    colours.fill(kPanelClear);
    // The class row is checked before the cell is read, and an empty cell or a piece number
    // outside the table leaves every box clear.
    if (classRow < 1 || classRow > g_store.g_classCount) return colours;
    const int piece = GetClassCellPiece(classRow, day, period);
    if (piece < 1 || piece > g_store.g_pieceCount) return colours;
    const int score = GetClassCellState(classRow, day, period);
    const int mask = GetClassCellFlags(classRow, day, period);
    const auto& levels = g_rules.g_conditionLevels;
    for (int n = 1; n <= 16; ++n) {
        if ((mask & (1 << (n - 1))) == 0) continue;
        // Conditions 14 and 15 keep this colour unless their own test below makes them absolute,
        // so once broken they never show as clear.
        COLORREF colour = kPanelConsidered;
        // Conditions 1 to 13 weigh by their own level, condition 12 by levels[11] for instance.
        // Condition 11 takes the cell's score instead, and 16 a level looked up by name.
        if (n <= 13 && n != 11) colour = ByLevel(levels[std::size_t(n - 1)]);
        else if (n == 11) colour = ByLevel(score);
        else if (n == 16) colour = ByLevel(levels[LEVEL_SAME_TEACHER_CLASS]);
        else if (n == 15) {
            // The rule is evaluated from the first period of the block holding the cell, not from
            // the cell's own period.
            if (CheckInterSubjectRule(piece, day, FindBlockStart(classRow, day, period)) >= g_rules.g_absoluteThreshold)
                colour = kPanelAbsolute;
        } else if (n == 14 && SlotPreferenceOfPiece(piece) > 19) {
            colour = kPanelAbsolute;
        }
        colours[std::size_t(n - 1)] = colour;
    }
    return colours;
}

std::string ViolationPanelTitle(int classRow, int day, int period, int kind, int teacherRow) {
    if (!ValidCell(classRow, kind, teacherRow)) return {};
    std::string title = kind == 2 ? EntityName(SHEET_TEACHERS, teacherRow, false) : EntityName(SHEET_CLASSES, classRow, false);
    title = TrimmedText(title) + "\r\n";
    // Days run on through both weeks: with five days in the first week, day 5 belongs to week 1
    // and day 6 to week 2.
    title += day <= g_settings.g_week1Days ? "\x26\x82\x50\x8F\x54\x96\xDA\x20"   // &１週目
                                           : "\x26\x82\x51\x8F\x54\x96\xDA\x20";  // &２週目
    title += TrimmedText(DayName(day)) + " " + TrimmedText(PeriodName(period));
    return title;
}

int DrawCellViolationPanel(IDrawContext& dc, int classRow, int day, int period, int left, int top, int kind,
                           int teacherRow) {
    // An invalid cell still gets its frame and boxes; only the title and the colour lookup are
    // skipped.
    const bool valid = ValidCell(classRow, kind, teacherRow);
    const PenSpec pen = dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
    const BrushSpec brush = dc.SelectBrush(GetStockBrush(NULL_BRUSH));
    const int mode = dc.SetBkMode(TRANSPARENT);
    dc.FrameRectangle({left, top, left + kViolationPanelWidth, top + kViolationPanelHeight});
    const DrawRect title{left + 6, top + 3, left + 6 + 96, top + 3 + kTitleHeight};
    dc.FrameRectangle(title);
    const COLORREF ink = dc.SetTextColor(RGB(0, 0, 0));
    if (valid) dc.DrawText(ViolationPanelTitle(classRow, day, period, kind, teacherRow),
                           {title.left + 2, title.top + 1, title.right - 2, title.bottom - 1}, DT_LEFT);
    // The zero-filled array equals kPanelClear, which is RGB(0, 0, 0), so an invalid cell shows
    // all boxes as clear.
    const std::array<COLORREF, 16> colours =
        valid ? ViolationPanelColours(classRow, day, period) : std::array<COLORREF, 16>{};
    const auto& captions = ViolationPanelCaptions();
    // The boxes touch: 6 + 48 = 54, 54 + 24 = 78, and the last ends at 102, leaving a margin of 6
    // in the width of 108.
    static constexpr int kBoxLeft[3] = {6, 54, 78};
    static constexpr int kBoxWidth[3] = {48, 24, 24};
    for (int r = 0; r < 10; ++r) {
        // The first row starts 29 pixels below top and the tenth ends at 149, within the height of
        // 151.
        const int y = title.bottom + 2 + r * kRowPitch;
        for (int b = 0; b < 3; ++b) {
            const int n = kRows[r][b];
            // A 0 in kRows is an unused place, and n - 1 would index before the arrays.
            if (n == 0) continue;
            const DrawRect box{left + kBoxLeft[b], y, left + kBoxLeft[b] + kBoxWidth[b], y + kRowPitch};
            const COLORREF ground = colours[std::size_t(n - 1)];
            dc.FillSolidRect(box, ground);
            dc.FrameRectangle(box);
            // White on the black clear ground, black on yellow or red, so the caption stays
            // readable.
            dc.SetTextColor(ground == kPanelClear ? RGB(255, 255, 255) : RGB(0, 0, 0));
            dc.DrawText(captions[std::size_t(n - 1)], box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    // The loop has changed the text colour repeatedly, so the value saved before the title is put
    // back, along with the caller's mode, brush and pen.
    dc.SetTextColor(ink);
    dc.SetBkMode(mode);
    dc.SelectBrush(brush);
    dc.SelectPen(pen);
    return valid ? 0 : -1;
}
