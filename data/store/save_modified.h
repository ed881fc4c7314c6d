#pragma once
// The save of every modified table into the folder of the current period, with the tables relinked
// first when their structure changed and the elective special subjects generated anew when their
// groups changed.
#include "data/files/read_files.h"

// The words of a save of the tables whose set could not be made the folder's (every table as before).
inline constexpr char kTableSetNotWrittenText[] = "基礎データをファイルに書き込めませんでした。\n保存前のデータのままです。";
// The line after the files that could not be written: the others were not written either.
inline constexpr char kTablesLeftAsBeforeText[] = "基礎データは、どのファイルも保存前のデータのままです。";

// Writes every table whose modified flag is set into the current period's folder, as one set
// (data/files/table_set.h): 0 when every write succeeded (or writing is off), 1 when one failed,
// and then none is written, every table staying modified. Relinks the tables first when their
// structure changed; at the senior-high level, changed elective groups or elective classes have
// their special subjects and pieces generated anew before the elective files are written. Each
// file is written once at the most, so that its backup holds the state before the save. Sets
// g_curScreen to -1.
[[nodiscard]] int SaveAllModifiedData();
// Where another program changed the tables since this window read them, nothing is written; the
// box that names them (once the folder's lock is let go) offers to save over that change, naming the
// records it undoes. At Yes the save is done again, over the change the box named and no later one:
// at once where the box was said within the save; where a caller held the lock (the box said after
// the save had returned), the word waits in SavedTablesOverLeft for the caller's save again, which
// takes it up.
SaveOverWord& SavedTablesOverLeft();

// True when the last save of the tables (a screen's close, 基礎データ保存, 終了) ended with table
// edits it did not write (refused, failed, or kept at the user's word for a later save), and no read
// of the tables has let them go since: what an operation that reads the tables again would drop.
bool& TableEditsLeftUnsaved();
// Notes at the end of a save of the tables whether it left table edits unsaved (TableEditsLeftUnsaved).
class TableSaveEnd {
public:
    TableSaveEnd() = default;
    ~TableSaveEnd();
    TableSaveEnd(const TableSaveEnd&) = delete;
    TableSaveEnd& operator=(const TableSaveEnd&) = delete;
};
