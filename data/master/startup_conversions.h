#pragma once
// Conversions that the start-up runs on the data before work begins: the lesson file and the piece
// file of a new data set made from its subject names and classes, and the school duties (校務)
// recoded as meetings (会議).
//
// The two file converters work on the files of one folder, not on the tables in memory. They
// write through the .$$$ file and its replace step, so a failure leaves the old file (or no file)
// and never a partly written one; with writing switched off ([UPDATE]=-99) they write nothing.
#include <filesystem>

#include "data/records.h"

namespace fs = std::filesystem;

// Writes KLMLESB0.DAT in the folder from its klmlcob0.DAT: for the subject name on line i of the
// file (the header being line 0) the lesson "L" + i as four digits, and one LCONT row for each
// further teacher. The header line is copied as it stands and the lessons are written in the code
// width of its format type; a file without a header gets the header of the current setting. Lines
// that are not subject-name lines (blank lines, say) make no lesson.
// 0 done; 1 when the subject-name file does not open or is not a data file, or the lesson file
// could not be written (writing refused, a failed create, write, close or replace).
int ConvertOldLessonFile(const fs::path& folder);

// The head of the lesson for a subject name: the lesson code, the subject name's code, none codes
// for subject area, teacher and room, the subject name's teacher count as row count and its units
// as hours, one class, block length 1, no preference, week-2 change and elective 0.
void MakeLessonFromSubjectName(const char* lessonCode, LessonRec& lesson, const SubjectNameRec& subjectName);

// Writes KLMPIEB0.DAT (header type "H") from the folder's KLMLESB0.DAT and KLMCLAB0.DAT: for each
// class in file order, one piece ("P" and its number as four digits, from P0001) for every lesson
// head whose subject-name code ends in the same character as the class's grade code; lessons of the
// placeholder subject name "L999999999" get none. Each file is read in its own layout.
// 0 done; 1 when an input does not open or is not a data file, or the piece file could not be
// written.
int BuildPieceFileFromLessons(const fs::path& folder);

// The piece kind 1 to 8 of a piece of that many classes, teacher rows and block length, by the rule
// of ComputePieceKind; 0 for fewer than one class.
int PieceKindFromCounts(int classCount, int teacherRows, int blockLength);

// Turns every school duty of the code dictionary (kind A, the none code excepted) into a meeting
// (kind M) under a new code: the dictionary entry takes the new code with its name, the meeting is
// appended, it is held in the slots where the duty's own slot row holds × at duty level, and the
// teachers whose first (second) duty it is attend it as meeting 4 (5); a meeting 3 equal to the
// duty code is cleared. When no meeting code is free or the meeting table is full, "コードの作成に
// 失敗しました。" is shown and recoding stops. Then the dictionary is sorted, every blank meeting of
// a teacher becomes "M999999999", and the codes recorded for the periods, if any, are carried into
// them as after a screen's close. The number of duties recoded.
int RecodeDutiesAsMeetings();
