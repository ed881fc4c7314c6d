/*
 * Turns lessons that could not be put back, and file lines outside the week, into Japanese message
 * text, and shows some of it in message boxes. Small helpers look up the names of class, day and
 * subject in the global store, settings and texts; the one-line descriptions join them, and the
 * box text lists a few of those lines above a closing sentence. The functions that build closings
 * only return text, which a caller hands to the box functions as their last argument. Nothing here
 * changes the timetable, but the names follow the global state at the time of the call.
 */
#include "engine/lessons_left_out.h"

#include <array>

#include "data/files/file_names.h"
#include "data/files/timetable_file.h"
#include "data/host/display_layout.h"
#include "data/host/message_service.h"
#include "data/host/message_text.h"
#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "engine/cell_contents.h"
#include "engine/rebuild.h"

namespace {

// The bytes without the blanks and zero bytes that pad a field.
std::string Trimmed(std::string text) {
    // The length 2 is needed: built from the bare literal, the string would stop at the zero byte
    // and only blanks would be trimmed.
    const std::size_t end = text.find_last_not_of(std::string(" \0", 2));
    // A field of padding only finds no end and becomes empty; "AB" followed by padding has end 1
    // and is cut to 2 bytes.
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// Rows count from 1, so row 1 reads g_classes[0]; a row outside the table gives an empty name. A
// code the dictionary lookup rejects is shown itself.
std::string ClassName(int classRow) {
    if (classRow < 1 || classRow > g_store.g_classCount) return {};
    const char* code = g_store.g_classes[std::size_t(classRow - 1)].code;
    std::array<char, kCodeNameBytes + 1> name{};
    if (LookupCodeName(code, name) < 0) return MessageText(Trimmed(std::string(code, CODE_LEN)));
    return MessageText(Trimmed(std::string(name.data(), CODE_LEN)));
}

// The name of a day of a week, a day of the second week (week 1) with its week.
std::string WeekdayName(int week, int weekday, int dayOfCycle) {
    // Entry 0 is never used. A weekday outside the table or with a blank name falls back to
    // dayOfCycle and "日目".
    const auto& names = g_texts.g_weekdayNames;
    std::string name = weekday >= 1 && weekday < int(names.size()) ? Trimmed(names[std::size_t(weekday)]) : std::string();
    return (week > 0 ? "２週目 " : "") + (name.empty() ? std::to_string(dayOfCycle) + "日目" : MessageText(name));
}

// The day's name, a day of the second week of a two-week cycle with its week.
std::string DayName(int day) {
    const auto& s = g_settings;
    // With g_week1Days 6, day 9 is weekday 3 of the second week; if that weekday has no name, the
    // text is "２週目 9日目".
    if (s.g_timetableMode != TT_MODE_WEEKLY && day > s.g_week1Days) return WeekdayName(1, day - s.g_week1Days, day);
    return WeekdayName(0, day, day);
}

// Only the subject is used; the other buffers are there because the formatter takes them. The full
// name in the tooltip parts is preferred to the cell text.
std::string SubjectName(int piece) {
    char subject[CELL_TEXT_BYTES], teacher[CELL_TEXT_BYTES], classText[CELL_TEXT_BYTES], room[CELL_TEXT_BYTES];
    CellTooltipParts names;
    FormatPieceCellTexts(piece, DisplayLayoutRec{}, subject, teacher, classText, room, -1, &names);
    return MessageText(names.subject.empty() ? Trimmed(std::string(subject, CELL_TEXT_BYTES)) : names.subject);
}

}  // namespace

std::string LessonLeftOutText(const LessonLeftOut& lesson) {
    return ClassName(lesson.classRow) + " " + DayName(lesson.day) + std::to_string(lesson.period) + " " +
           SubjectName(lesson.piece);
}

std::string OutsideWeekLineText(const OutsideWeekLine& line) {
    // The week comes from the line, not from the settings, and the fallback number counts within
    // that week.
    return ClassName(line.classRow) + " " + WeekdayName(line.week, line.weekday, line.weekday) +
           std::to_string(line.period) + " " + SubjectName(line.piece);
}

std::string LessonsLeftOutText(const std::string& name, const std::vector<LessonLeftOut>& lessons,
                               const std::string& closing) {
    const int count = int(lessons.size());
    std::string text = "時間割ファイル「" + DiskFileName(name) + "」の " + std::to_string(count) +
                       "コマは、いまの週の形では\n元の場所に置けないため置かれていません。\n";
    // Seven lessons give five named lines and "ほか 2コマ"; exactly five give no remainder line. Each
    // part ends with a line break, so closing starts on its own line.
    for (int i = 0; i < count && i < kLessonsLeftOutNamed; ++i) text += LessonLeftOutText(lessons[std::size_t(i)]) + "\n";
    if (count > kLessonsLeftOutNamed) text += "ほか " + std::to_string(count - kLessonsLeftOutNamed) + "コマ\n";
    return text + closing;
}

void ShowLessonsLeftOut(const std::string& name, const std::vector<LessonLeftOut>& lessons, const std::string& closing) {
    if (lessons.empty()) return;
    ShowMessage(LessonsLeftOutText(name, lessons, closing), "時間割", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

std::string PeriodBoxHeading(const std::string& periodDates) { return "期間 " + periodDates + "：\n"; }

void ShowLessonsLeftOutOfPeriod(const std::string& periodDates, const std::string& name,
                                const std::vector<LessonLeftOut>& lessons, const std::string& closing) {
    // The heading must stay a named local: a temporary would be destroyed before the box opens.
    const ScopedBoxHeading heading(PeriodBoxHeading(periodDates));
    ShowLessonsLeftOut(name, lessons, closing);
}

namespace {
// 「A」と「B」: the files named one after another.
std::string FilesNamed(const std::vector<std::string>& files) {
    std::string text;
    for (std::size_t i = 0; i < files.size(); ++i) text += (i > 0 ? "と「" : "「") + files[i] + "」";
    return text;
}
}  // namespace

std::string LeftOutWrittenAsSaved(const std::string& name, bool firstWeekKept, bool secondWeekKept) {
    const std::string file = DiskFileName(name);
    std::vector<std::string> kept;
    if (firstWeekKept) kept.push_back(file + ".BAK");
    if (secondWeekKept) kept.push_back(file + ".BK2");
    // Passes name, not file, because the callee applies DiskFileName itself.
    return LeftOutWrittenKeeping(name, kept);
}

std::string LeftOutWrittenKeeping(const std::string& name, const std::vector<std::string>& keptFiles) {
    std::string text = "時間割「" + DiskFileName(name) + "」には、\n置かれたコマだけを書き込みました。";
    if (keptFiles.empty()) return text;
    return text + "\n前のファイルは\n" + FilesNamed(keptFiles) + "に残してあります。";
}

std::string EarlierLeftOutKeptText(const std::string& name, const std::vector<std::string>& keptFiles) {
    return "時間割「" + DiskFileName(name) + "」の、\n前の週の形で置かれなかったコマは\n" + FilesNamed(keptFiles) +
           "に残したままです。\n時間割を保存するまで残ります。";
}

void ShowSecondWeekWritten(const std::string& name, int firstWeekCells, int secondWeekCells) {
    const std::string file = DiskFileName(name);
    std::string text;
    // The wording for an empty second week needs lessons in the first: 30 and 0 cells report a
    // drop from 60 to 30. With both weeks at 0 there is no drop to report, so the first wording is
    // used.
    if (secondWeekCells > 0 || firstWeekCells == 0) {
        text = "週の形が２週になったため、時間割「" + file + "」の２週目を\n作業中の時間割と同じように埋めて「" + file +
               ".KL2」に書き込みました。";
    } else {
        // Weekly, the first week's lessons were there every week: the empty second week has none.
        text = "週の形が２週になったため、時間割「" + file + "」の\n２週目のファイル「" + file +
               ".KL2」を書き込みました。\nこのモードでは、２週目は空のままです。\n週時間割で毎週あった１週目の " +
               std::to_string(firstWeekCells) + "コマが\n２週目にないため、２週ごとのコマは\n" +
               std::to_string(2 * firstWeekCells) + "コマから " + std::to_string(firstWeekCells) +
               "コマに減ります。\n（固定のモードなら、２週目は１週目で埋まります。）";
    }
    ShowMessage(text, "時間割", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

std::string LeftOutNotWritten(const std::string& name) {
    return "時間割「" + DiskFileName(name) + "」は書き替えず、元のままです。\n" + kLeftOutUntilSaved;
}
