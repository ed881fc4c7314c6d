#include "data/master/startup_conversions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/files/class_room_file.h"
#include "data/files/data_file.h"
#include "data/files/lesson_file.h"
#include "data/files/piece_file.h"
#include "data/files/subject_name_file.h"
#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/master/meetings.h"
#include "data/master/propagation.h"
#include "data/master_table.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "data/files/folder_file_changes.h"

namespace {

constexpr char kPieceFileHeader[] = "* KELMOR/2-DATA-FILE-TYPE=H";
// Format settings whose lines carry 10-byte and 5-byte codes.
constexpr int kWideWrittenType = 16;
constexpr int kNarrowWrittenType = 4;

// The line formatters write the layout that g_fileFormatType chooses; a converter that keeps the
// header of its input, or writes a fixed one, sets the matching layout for the length of its write.
class ScopedWrittenFormat {
public:
    explicit ScopedWrittenFormat(int formatType) : saved_(g_settings.g_fileFormatType) {
        g_settings.g_fileFormatType = formatType;
    }
    ~ScopedWrittenFormat() { g_settings.g_fileFormatType = saved_; }
    ScopedWrittenFormat(const ScopedWrittenFormat&) = delete;
    ScopedWrittenFormat& operator=(const ScopedWrittenFormat&) = delete;

private:
    int saved_;
};

// The lines of a data file of the folder, without their line ends. False when it does not open.
bool ReadFileLines(const fs::path& folder, const std::string& baseName, std::vector<std::string>& lines) {
    lines.clear();
    BuildDataFilePaths(folder, baseName);
    const fs::path dat = g_fileBuffers.g_dataFilePath;
    RestoreMissingFromBackup(dat, g_fileBuffers.g_backupFilePath);
    if (!FileExists(dat)) return false;
    CFileLineReader reader;
    if (reader.Load(dat) != 0) return false;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    return true;
}

// A line in the blank-padded window the parsers read (control bytes become blanks; a line longer
// than the window is cut).
void ToWindow(std::string_view line, char* window) {
    std::memset(window, ' ', kDataLineWidth);
    window[kDataLineWidth] = '\0';
    const std::size_t n = std::min(line.size(), std::size_t(kDataLineWidth - 1));
    for (std::size_t i = 0; i < n; ++i)
        window[i] = static_cast<unsigned char>(line[i]) < 32 ? ' ' : line[i];
}

// The format type of a file from its first line: 0 without a header, -1 for a header of an
// unknown type.
int HeaderType(const std::vector<std::string>& lines) {
    if (lines.empty()) return 0;
    char window[kDataLineWidth + 1];
    ToWindow(lines.front(), window);
    return ReadDataFileHeader(window);
}

// Writes a data file of the folder through its .$$$ file, which replaces the old file only when
// every line was written and the file closed. False (and no .$$$ left behind) otherwise; with
// writing switched off nothing is written.
bool WriteThroughTemporary(const fs::path& folder, const std::string& baseName,
                           const std::function<bool(TextFileWriter&)>& writeLines) {
    if (WritingSwitchedOff()) return false;
    BuildDataFilePaths(folder, baseName);
    const fs::path dat = g_fileBuffers.g_dataFilePath, bak = g_fileBuffers.g_backupFilePath,
                   tmp = g_fileBuffers.g_tempFilePath;
    RemoveFolderFile(tmp);
    TextFileWriter out;
    if (!out.Open(tmp)) return false;
    if (!writeLines(out)) {
        out.Discard();
        return false;
    }
    if (CommitTempFile(out, dat, bak, tmp) != 0) return false;
    return true;
}

bool WriteLesson(TextFileWriter& out, const LessonRec& record) {
    char line[kDataLineWidth + 1];
    return out.WriteLine(std::string_view(line, std::size_t(FormatLessonLine(record, line))));
}

// The LCONT row of a further teacher of a new lesson: no subject name or area, none teacher and
// room, every number 0.
LessonRec FurtherTeacherRow() {
    LessonRec row{};
    SetField(row.code, CONT_MARK_LESSON);
    SetField(row.subjectCode, "");
    SetField(row.subjectAreaCode, "");
    std::memcpy(row.teacherCode, NONE_CODE_TEACHER, CODE_LEN);
    std::memcpy(row.roomCode, NONE_CODE_ROOM, CODE_LEN);
    return row;
}

// The last character of a code as the file wrote it: codes of the 5-byte layouts were widened on
// reading, and their last written character is the fifth.
char LastWrittenCodeChar(const char* code10, int formatType) { return code10[CodeWidthOfType(formatType) - 1]; }

struct LessonHead {
    LessonRec record;
    int formatType;
};

// Every lesson head of the lesson file's lines that can take pieces.
std::vector<LessonHead> PieceLessons(const std::vector<std::string>& lines, int formatType) {
    std::vector<LessonHead> heads;
    char window[kDataLineWidth + 1];
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!IsLessonHeadLine(lines[i], formatType)) continue;
        ToWindow(lines[i], window);
        LessonHead head{LessonRec{}, formatType};
        ParseLessonLine(head.record, window, formatType);
        if (std::memcmp(head.record.subjectCode, NONE_CODE_SUBJECT, CODE_LEN) == 0) continue;
        heads.push_back(head);
    }
    return heads;
}

// The slot attributes of a recoded duty: a slot closed (×) at duty level in the duty's own row
// becomes a slot of the meeting.
void CopyDutySlotsToMeeting(int dutyRow, int meetingRow) {
    const auto& s = g_settings;
    const int closed = SlotCode(CELL_FORBIDDEN, SLOT_LEVEL_GROUP);
    for (int day = 1; day <= s.g_cycleDays; ++day)
        for (int period = 1; period <= s.g_periodsPerDay; ++period)
            if (GetDutySlotState(dutyRow, day, period) == closed)
                SetMeetingSlotState(meetingRow, day, period, MEETING_HELD);
}

// The teachers of a recoded duty attend its meeting: first duty as meeting 4, second as meeting 5;
// a meeting 3 that named the duty is cleared.
void RecodeTeacherDuty(const char* duty, const char* meeting) {
    auto& d = g_store;
    const int teachers = std::clamp(d.g_teacherCount, 0, int(d.g_teachers.size()));
    for (int t = 0; t < teachers; ++t) {
        TeacherRec& teacher = d.g_teachers[std::size_t(t)];
        if (std::memcmp(teacher.duties[0], duty, CODE_LEN) == 0) std::memcpy(teacher.meetings[3], meeting, CODE_LEN);
        if (std::memcmp(teacher.duties[1], duty, CODE_LEN) == 0) std::memcpy(teacher.meetings[4], meeting, CODE_LEN);
        if (std::memcmp(teacher.meetings[2], duty, CODE_LEN) == 0)
            std::memcpy(teacher.meetings[2], NONE_CODE_MEETING, CODE_LEN);
    }
    d.g_teachersDirty = 1;
}

// A code of a kind letter and a number of at least four digits ("L0001", "P0012"), blank-padded.
void NumberedCode(char kind, int number, char* code10) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%c%04d", kind, number);
    std::memset(code10, ' ', CODE_LEN);
    std::memcpy(code10, text, std::size_t(std::clamp(n, 0, CODE_LEN)));
}

bool IsBlankField(const char* field) {
    return std::all_of(field, field + CODE_LEN, [](char c) { return c == ' ' || c == '\0'; });
}

void FillBlankMeetings() {
    auto& d = g_store;
    const int teachers = std::clamp(d.g_teacherCount, 0, int(d.g_teachers.size()));
    for (int t = 0; t < teachers; ++t) {
        for (auto& meeting : d.g_teachers[std::size_t(t)].meetings) {
            if (!IsBlankField(meeting)) continue;
            std::memcpy(meeting, NONE_CODE_MEETING, CODE_LEN);
            d.g_teachersDirty = 1;
        }
    }
}

}  // namespace

void MakeLessonFromSubjectName(const char* lessonCode, LessonRec& lesson, const SubjectNameRec& subjectName) {
    lesson = LessonRec{};
    std::memcpy(lesson.code, lessonCode, CODE_LEN);
    std::memcpy(lesson.subjectCode, subjectName.code, CODE_LEN);
    std::memcpy(lesson.subjectAreaCode, NONE_CODE_SUBJECT_AREA, CODE_LEN);
    std::memcpy(lesson.teacherCode, NONE_CODE_TEACHER, CODE_LEN);
    std::memcpy(lesson.roomCode, NONE_CODE_ROOM, CODE_LEN);
    lesson.rowCount = subjectName.teacherCount;
    lesson.classCount = 1;
    lesson.blockLength = 1;
    lesson.hours = subjectName.units;
}

int ConvertOldLessonFile(const fs::path& folder) {
    std::vector<std::string> lines;
    if (!ReadFileLines(folder, kSubjectNameFileBase, lines)) return 1;
    const bool hasHeader = !lines.empty() && lines.front().compare(0, 1, "L") != 0;
    const int inputType = hasHeader ? HeaderType(lines) : 0;
    // A first line that is neither a subject name nor a header of a known type: not a data file.
    if (hasHeader && inputType <= 0) return 1;

    // The lessons follow the code width of the header they are written under; a file without a
    // header gets the current setting's header, without which the lessons could not be read.
    const int writtenType = !hasHeader ? g_settings.g_fileFormatType
                                       : (CodeWidthOfType(inputType) == 5 ? kNarrowWrittenType : kWideWrittenType);
    const int parseType = hasHeader ? inputType : 0;
    const std::string header = hasHeader ? lines.front() : DataFileHeaderLine(g_settings.g_fileFormatType);

    ScopedWrittenFormat format(writtenType);
    const bool written = WriteThroughTemporary(folder, kLessonFileBase, [&](TextFileWriter& out) {
        if (!out.WriteLine(header)) return false;
        const LessonRec further = FurtherTeacherRow();
        char window[kDataLineWidth + 1];
        for (std::size_t i = hasHeader ? 1 : 0; i < lines.size(); ++i) {
            if (lines[i].compare(0, 1, "L") != 0) continue;
            ToWindow(lines[i], window);
            SubjectNameRec subjectName{};
            ParseSubjectNameLine(subjectName, window, parseType);
            char code[CODE_LEN];
            NumberedCode(CODE_KIND_SUBJECT, int(i), code);
            LessonRec lesson;
            MakeLessonFromSubjectName(code, lesson, subjectName);
            if (!WriteLesson(out, lesson)) return false;
            for (int t = 1; t < subjectName.teacherCount; ++t)
                if (!WriteLesson(out, further)) return false;
        }
        return true;
    });
    return written ? 0 : 1;
}

int PieceKindFromCounts(int classCount, int teacherRows, int blockLength) {
    if (classCount < 1) return 0;
    int kind;
    if (teacherRows <= 1) kind = (blockLength >= 2 && teacherRows == 1) ? PIECE_KIND_BLOCK : PIECE_KIND_SINGLE;
    else if (blockLength == 1) kind = PIECE_KIND_TEAM;
    else if (blockLength >= 2) kind = PIECE_KIND_TEAM_BLOCK;
    else kind = PIECE_KIND_SINGLE;
    return classCount >= 2 ? kind + PIECE_KIND_SHARED_OFFSET : kind;
}

int BuildPieceFileFromLessons(const fs::path& folder) {
    std::vector<std::string> lessonLines, classLines;
    if (!ReadFileLines(folder, kLessonFileBase, lessonLines)) return 1;
    if (!ReadFileLines(folder, kClassFileBase, classLines)) return 1;
    const int lessonType = HeaderType(lessonLines);
    const int classType = HeaderType(classLines);
    if (lessonType < 0 || classType < 0) return 1;

    const std::vector<LessonHead> lessons = PieceLessons(lessonLines, lessonType);
    ScopedWrittenFormat format(kWideWrittenType);
    const bool written = WriteThroughTemporary(folder, kPieceFileBase, [&](TextFileWriter& out) {
        if (!out.WriteLine(kPieceFileHeader)) return false;
        int p = 1;
        char window[kDataLineWidth + 1];
        for (std::size_t c = 1; c < classLines.size(); ++c) {
            ToWindow(classLines[c], window);
            if (!IsClassLine(window, classType, int(classLines[c].size()))) continue;
            ClassRec schoolClass{};
            ParseClassLine(schoolClass, window, classType);
            const char grade = LastWrittenCodeChar(schoolClass.gradeCode, classType);
            for (const auto& lesson : lessons) {
                if (LastWrittenCodeChar(lesson.record.subjectCode, lesson.formatType) != grade) continue;
                PieceRec piece{};
                NumberedCode(CODE_KIND_PIECE, p, piece.code);
                std::memcpy(piece.lessonCode, lesson.record.code, CODE_LEN);
                std::memcpy(piece.classCode, schoolClass.code, CODE_LEN);
                piece.shareCount = lesson.record.classCount;
                piece.kind = PieceKindFromCounts(lesson.record.classCount, lesson.record.rowCount,
                                                 lesson.record.blockLength);
                char line[kDataLineWidth + 1];
                const int length = FormatPieceLine(piece, line, p - 1);
                if (!out.WriteLine(std::string_view(line, std::size_t(length)))) return false;
                ++p;
            }
        }
        return true;
    });
    return written ? 0 : 1;
}

int RecodeDutiesAsMeetings() {
    auto& d = g_store;
    int recoded = 0;
    const int entries = std::clamp(d.g_codeDictCount, 0, int(d.g_codeDict.size()));
    for (int i = 0; i < entries; ++i) {
        CodeDictRec& entry = d.g_codeDict[std::size_t(i)];
        if (entry.code[0] != CODE_KIND_DUTY || std::memcmp(entry.code, NONE_CODE_DUTY, CODE_LEN) == 0) continue;
        char meeting[CODE_LEN];
        meeting[0] = CODE_KIND_MEETING;
        CodeRec meetingRec{};
        // The meeting is appended first: a full meeting table leaves the duty as it was.
        if (NewCode(meeting, d.g_codeDictCount) != 0 || NewMeeting(meeting, meetingRec) != 0) {
            ShowMessage("コードの作成に失敗しました。", "翠環", MB_OK | MB_ICONERROR);
            break;
        }
        d.g_meetingsDirty = 1;
        char duty[CODE_LEN];
        std::memcpy(duty, entry.code, CODE_LEN);
        RecodeTeacherDuty(duty, meeting);
        std::memcpy(entry.code, meeting, CODE_LEN);
        d.g_codeDictDirty = 1;
        // The duty's slot row is the row of its record in the duty table, whatever the order of
        // the dictionary.
        const int dutyRow = FindDuty(duty);
        if (dutyRow > 0) CopyDutySlotsToMeeting(dutyRow, FindMeeting(meeting));
        d.g_slotAttributesDirty = 1;
        ++recoded;
    }
    SortCodeDict();
    FillBlankMeetings();

    CTableSnapshot snapshot;
    snapshot.CaptureSubjectNames();
    PropagateChangesToPeriods(g_flags.g_curScreen, snapshot);
    return recoded;
}
