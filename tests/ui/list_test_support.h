#pragma once
// What a list table put down on the recording drawing context, read back per cell, and the demo
// data folders loaded as the program's start-up loads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/settings_file.h"
#include "data/host/draw_context.h"
#include "data/state.h"
#include "data/store/linking.h"
#include "data/store/startup_load.h"
#include "tests/support/test_support.h"
#include "ui/list_table.h"

namespace list_test {

using Call = RecordingDrawContext::Call;

// The last text written at a cell's text position, or null.
inline const Call* TextCall(const RecordingDrawContext& dc, const CListTable& t, int column, int row) {
    const int x = t.ColumnX(column) + t.padding + 1;
    const int y = t.RowY(row) + 1;
    const Call* found = nullptr;
    for (const Call& c : dc.calls)
        if (c.op == "text" && c.rect.left == x && c.rect.top == y) found = &c;
    return found;
}

// The text of a cell as UTF-8 without its trailing blanks; "<none>" when nothing was written there.
inline std::string CellText(const RecordingDrawContext& dc, const CListTable& t, int column, int row) {
    const Call* c = TextCall(dc, t, column, row);
    if (!c) return "<none>";
    std::string bytes = c->text;
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return Utf8(bytes);
}

// Every cell text of a row.
inline std::vector<std::string> RowTexts(const RecordingDrawContext& dc, const CListTable& t, int row) {
    std::vector<std::string> texts;
    for (int column = 0; column < t.columnCount; ++column) texts.push_back(CellText(dc, t, column, row));
    return texts;
}

// The fill of a cell inside its grid lines.
inline DrawRect CellRect(const CListTable& t, int column, int row) {
    const int x = t.ColumnX(column);
    const int y = t.RowY(row);
    return {x + 1, y + 1, x + t.ColumnSpan(column), y + t.lineHeight};
}

// The colour of the last fill of exactly a cell's rectangle; -1 when there was none.
inline long long CellFill(const RecordingDrawContext& dc, const CListTable& t, int column, int row) {
    const DrawRect r = CellRect(t, column, row);
    long long color = -1;
    for (const Call& c : dc.calls)
        if (c.op == "fill" && c.rect == r) color = c.color;
    return color;
}

// Loads a demo folder of samples/ (a copy of it, with writing switched off) and links the tables.
inline void LoadDemo(const std::string& name) {
    TempDir dir;
    const fs::path copy = dir / name;
    fs::copy(fs::path(KELMOR_SOURCE_DIR) / "samples" / name, copy, fs::copy_options::recursive);
    g_settings.g_updateSetting = kUpdateOff;
    const int edition = ReadIniEdition(EDITION_SENIOR_HIGH, copy);
    ASSERT_EQ(LoadDataFolder(copy, edition, [](const DataFileReport&) {}), 0);
    RefreshSlotTables();
}

}  // namespace list_test
