#pragma once
// The lessons a rebuild did not put back where they stood (LessonsLeftOutByLastRebuild of
// engine/rebuild.h: the new week shape has their hours used up, or their cell blocked), in words for
// the user: how many, and the first of them by class, day, period and subject.
#include <string>
#include <vector>

struct LessonLeftOut;
struct OutsideWeekLine;

// The lessons named one by one in the box; the others are counted.
inline constexpr int kLessonsLeftOutNamed = 5;

// "1-1 金1 数学": the class's name, the day (in a two-week cycle, a day of the second week with its
// week: "1-1 ２週目 月3 英語"), the period and the piece's subject.
std::string LessonLeftOutText(const LessonLeftOut& lesson);
// A line a load passed over because its cell lies outside the week (OutsideWeekLine of
// data/files/timetable_file.h), as the lessons left out are named: the day of its own week, a day of
// the second week with its week ("1-1 土1 国語", "1-1 ２週目 月7 英語").
std::string OutsideWeekLineText(const OutsideWeekLine& line);
// The box's text for the timetable name: the number left out, the first kLessonsLeftOutNamed of
// them, how many more, and closing, what becomes of them.
std::string LessonsLeftOutText(const std::string& name, const std::vector<LessonLeftOut>& lessons,
                               const std::string& closing);
// Tells the user (LessonsLeftOutText) when lessons is not empty.
void ShowLessonsLeftOut(const std::string& name, const std::vector<LessonLeftOut>& lessons, const std::string& closing);
// The line every box of a change of a period's week shape begins with (ScopedBoxHeading of
// data/host/message_service.h): "期間 10/01-12/22：" and its line break, the dates PeriodDatesText.
std::string PeriodBoxHeading(const std::string& periodDates);
// The same for a timetable of a period that is not the current one, its dates ("10/01-12/22",
// PeriodDatesText) said first, on a line of their own: "期間 10/01-12/22：".
void ShowLessonsLeftOutOfPeriod(const std::string& periodDates, const std::string& name,
                                const std::vector<LessonLeftOut>& lessons, const std::string& closing);
// The closings: a save of the timetable leaves them out, or the working timetable was written
// without them.
inline constexpr char kLeftOutUntilSaved[] = "時間割を保存すると、これらのコマは書き込まれません。";
inline constexpr char kLeftOutWrittenAsWork[] = "作業中の時間割「TEMP9999」には、\n置かれたコマだけを書き込みました。";
// The closing for a pair saved under name (Shift-JIS) that a change of its period's week shape wrote
// at once in the new shape without them, with the backups that keep its files before: with
// firstWeekKept its .KLM as NAME.BAK, with secondWeekKept its .KL2 as NAME.BK2 ("時間割「本番」には、
// \n置かれたコマだけを書き込みました。\n前のファイルは\n「本番.BAK」と「本番.BK2」に残してあります。").
std::string LeftOutWrittenAsSaved(const std::string& name, bool firstWeekKept, bool secondWeekKept);
// The same with the files on disk (UTF-8) that keep the pair before named one by one: the backups a
// change kept, or the further backups (NAME.B11, NAME.B21) of a change after one whose backups are
// kept until the user saves (data/files/timetable_pair.h).
std::string LeftOutWrittenKeeping(const std::string& name, const std::vector<std::string>& keptFiles);
// Where the rows an earlier change passed over still are, for a pair whose backups are kept until
// the user saves it: "時間割「本番」の、\n前の週の形で置かれなかったコマは\n「本番.BAK」と「本番.BK2」に
// 残したままです。\n時間割を保存するまで残ります。".
std::string EarlierLeftOutKeptText(const std::string& name, const std::vector<std::string>& keptFiles);
// The box of a pair saved in a one-week shape that its period's change to a two-week shape wrote
// whole (its period named by the box's heading): its second week as the program fills it for the
// working timetable, in a new NAME.KL2, with firstWeekCells and secondWeekCells the class cells each
// week holds now. A second week left empty (the variable and cycle modes) is said to be empty, with
// the lessons the pair no longer has every two weeks; one the fixed mode fills is said to be filled.
void ShowSecondWeekWritten(const std::string& name, int firstWeekCells, int secondWeekCells);
// The closing for such a pair that the change could not write (the write refused or failed, or
// writing switched off) or did not (read only in part): its files stand as they were, and a save of
// the timetable leaves them out (kLeftOutUntilSaved).
std::string LeftOutNotWritten(const std::string& name);
