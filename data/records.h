#pragma once
// The records of the master tables, the period list and the plan-and-actual lists, with the
// constants that give their fields meaning.
//
// Every record is a plain structure: value-initialising one (`TeacherRec r{}`) makes it all
// zero, and records are copied, moved and compared as bytes. Text and code fields hold Shift-JIS
// bytes exactly as in the data files: fixed width, blank-padded, no terminator. A code is a kind
// letter followed by digits (nine for master records, four for lessons, pieces and exam slots),
// blank-padded to 10 bytes.
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Codes

inline constexpr int CODE_LEN = 10;

// The first byte of every code names the kind of record it refers to.
enum CodeKind : char {
    CODE_KIND_TEACHER = 'T',
    CODE_KIND_CLASS = 'C',
    CODE_KIND_DUTY = 'A',  // school duty (校務)
    CODE_KIND_GRADE = 'G',
    CODE_KIND_SUBJECT_AREA = 'S',  // 教科
    CODE_KIND_MEETING = 'M',
    CODE_KIND_ROOM = 'R',
    CODE_KIND_STUDENT = 'E',
    CODE_KIND_SUBJECT = 'L',  // subject names and lessons
    CODE_KIND_COURSE = 'Q',
    CODE_KIND_ELECTIVE_GROUP = 'X',
    CODE_KIND_SPECIAL_SUBJECT = 'J',
    CODE_KIND_EXAM_SLOT = 'D',
    CODE_KIND_FIXED_NAME = 'Z',  // day, period and special-slot names
    CODE_KIND_PIECE = 'P',
};

// Marker words in the code field of continuation rows, blank-padded to the code width. A row is
// recognised by the leading bytes of its marker (4 for "CONT", 5 for the others).
inline constexpr char CONT_MARK_PIECE[] = "CONT";
inline constexpr char CONT_MARK_LESSON[] = "LCONT";
inline constexpr char CONT_MARK_SPECIAL_SUBJECT[] = "JCONT";
inline constexpr char CONT_MARK_COURSE[] = "QCONT";
inline constexpr char CONT_MARK_STUDENT[] = "ECONT";
inline constexpr char CONT_MARK_ELECTIVE_GROUP[] = "XCONT";

// Special-subject rows whose code begins "JS" travel with the head before them like JCONT rows.
inline constexpr char SPECIAL_SUBJECT_JS_PREFIX[] = "JS";
// Special subjects and pieces generated from the elective groups; rebuilt on every save of
// changed elective data.
inline constexpr char GENERATED_SPECIAL_SUBJECT_PREFIX[] = "JX";
inline constexpr char GENERATED_PIECE_PREFIX[] = "PX";

// ---------------------------------------------------------------------------------------------
// Field values

// Slot preference (科目属性) of lessons and special subjects; 0 is none. Adding
// SLOT_PREF_ABSOLUTE makes the preference absolute (21 to 30).
enum SlotPreference : int {
    SLOT_PREF_NONE = 0,
    SLOT_PREF_MORNING = 1,             // 午前中がよい
    SLOT_PREF_AFTERNOON = 2,           // 午後がよい
    SLOT_PREF_FIRST_PERIOD = 3,        // １限目がよい
    SLOT_PREF_NOT_FIRST_PERIOD = 4,    // １限目はだめ
    SLOT_PREF_BEFORE_LUNCH = 5,        // 昼休前がよい
    SLOT_PREF_NOT_BEFORE_LUNCH = 6,    // 昼休前はだめ
    SLOT_PREF_AFTER_LUNCH = 7,         // 昼休後がよい
    SLOT_PREF_NOT_AFTER_LUNCH = 8,     // 昼休後はだめ
    SLOT_PREF_ONE_ON_SATURDAY = 9,     // 土曜に１コマ
    SLOT_PREF_NO_SATURDAY = 10,        // 土曜はだめ
};
inline constexpr int SLOT_PREF_ABSOLUTE = 20;

// Link errors found when codes are resolved into indexes. Lessons carry TEACHER and ROOM on
// their head row; special-subject member rows carry LESSON, ROOM and TEACHER; pieces carry all
// of them (continuation rows only CLASS). A piece with any error bit is not placed.
inline constexpr int LINK_ERR_TEACHER = 0x01;          // a teacher code is unknown
inline constexpr int LINK_ERR_ROOM = 0x02;             // a room code is unknown
inline constexpr int LINK_ERR_UNITS = 0x04;            // week-1 units not whole blocks, or block 0
inline constexpr int LINK_ERR_LESSON = 0x10;           // the lesson (or a member lesson) is unknown
inline constexpr int LINK_ERR_SPECIAL_SUBJECT = 0x20;  // the special subject is unknown
inline constexpr int LINK_ERR_CLASS = 0x40;            // the class of the row is unknown

// Resolved indexes are 1-based; these stand where a code could not be resolved.
inline constexpr int INDEX_UNKNOWN = -1;
inline constexpr int ROOM_INDEX_NO_ROOM = -2;  // the lesson needs no room (code "R9999...")

// Flag words of teachers and pieces: bits 0-11 hold a day mask (bit d-1 for day d), bits 12-14
// are flags that the day mask leaves alone.
inline constexpr int FLAG_DAY_MASK = 0x0FFF;
inline constexpr int TEACHER_FLAG_PART_TIME = 0x1000;  // 非常勤
inline constexpr std::uint32_t PIECE_FLAG_LOCKED = 0x1000;  // automatic placement leaves it alone

// Usable-slot and hours counters of classes, teachers and rooms hold the week-1 count plus this
// factor times the week-2 count.
inline constexpr int WEEK2_COUNT_FACTOR = 256;

inline constexpr int EVENT_TARGET_WHOLE_SCHOOL = 1;
// An event names its classes by table position, 1 to the class table's capacity, 30 a mask word.
inline constexpr int EVENT_CLASS_TARGETS = 100;
inline constexpr int EVENT_CLASS_MASK_BITS = 30;
inline constexpr int EVENT_CLASS_MASK_WORDS = (EVENT_CLASS_TARGETS + EVENT_CLASS_MASK_BITS - 1) / EVENT_CLASS_MASK_BITS;

// ---------------------------------------------------------------------------------------------
// Master records

// An entry of the code dictionary: the name of a code whose record holds no name of its own.
struct CodeDictRec {
    char code[10];
    char name[10];
    char abbreviation[5];
};

// A subject name (科目名称); lessons refer to it by its L code.
struct SubjectNameRec {
    int teacherCount;  // 先生数: teachers who give the subject together, at least 1
    int units;         // 単位数
    char code[10];
    char name[20];
    char abbreviation[5];
    char teacherMark;  // '1' while the subject is marked as taught by a chosen teacher; not saved
};

struct TeacherRec {
    int displayOrder;      // ユーザ設定表示順: the order the teacher list shows and sorts by
    int consecutiveLimit;  // 連続: most consecutive periods; for a teacher group ("TGP") the
                           // number of pieces it takes at once
    int periodsPerDay;     // 1日: most periods in one day
    int periodsPerWeek;    // 持ち: periods held in a week
    int usableSlots;       // computed: slots the teacher can teach in (week 1 + 256 x week 2)
    int assignedHours;     // computed: hours of the teacher's pieces (week 1 + 256 x week 2)
    int flags;             // TEACHER_FLAG_PART_TIME and the day mask (FLAG_DAY_MASK)
    int selfStudyCount;    // 自習監督 実績: self-study periods supervised
    int examCount;         // exam supervisions done
    int annualExamCount;   // 年間監督数: exam supervisions to do in the year
    int spare;             // kept in memory only, never saved
    char code[10];
    char subjectArea[10];    // S code, or its none code
    char meetings[5][10];    // M codes; blank or none when not used
    char homeroomClass[10];  // C code, or its none code
    char duties[2][10];      // A codes; only old teacher files carry them
};

struct ClassRec {
    int usableSlots;  // computed: slots open to the class (week 1 + 256 x week 2)
    int lessonHours;  // computed: hours of the class's pieces (week 1 + 256 x week 2)
    char code[10];
    char gradeCode[10];
};

struct RoomRec {
    int simultaneousLessons;  // 同時数: lessons the room holds in one period
    int simultaneousGrades;   // 同時学年数: grades that may share the room in one period
    int usableSlots;          // computed (week 1 + 256 x week 2)
    int assignedHours;        // computed (week 1 + 256 x week 2)
    char code[10];
};

// A lesson (科目) is a head row followed by one LCONT row per further teacher and room.
struct LessonRec {
    int rowCount;      // head: rows of the lesson, head included; 0 on LCONT rows
    int teacherIndex;  // 1-based into the teachers, INDEX_UNKNOWN, 0 before linking
    int roomIndex;     // 1-based into the rooms, INDEX_UNKNOWN or ROOM_INDEX_NO_ROOM
    int classCount;    // クラス数: classes taught together
    int blockLength;   // 連続数: consecutive periods of one placement
    int hours;         // 単位数: periods per week
    int preference;    // 科目属性: SlotPreference, + SLOT_PREF_ABSOLUTE when absolute
    int errorBits;     // LINK_ERR_TEACHER, LINK_ERR_ROOM on the head; not saved
    int week2Change;   // 増減数: week-2 periods minus week-1 periods (variable mode only)
    int elective;      // 選択: 1 for an elective lesson
    char code[10];     // "L" and four digits, or "LCONT"
    char subjectCode[10];  // the subject name's L code; blank on LCONT rows
    char subjectAreaCode[10];
    char teacherCode[10];
    char roomCode[10];
};

// A special subject (特別科目) binds several lessons into one placeable unit: a head row
// followed by one JCONT row per member lesson.
struct SpecialSubjectRec {
    int classCount;   // クラス数: classes it binds; 0 on rows
    int rowCount;     // 科目数: JCONT rows after the head; 0 on rows
    int lessonIndex;  // JCONT row: 1-based index of the member lesson, INDEX_UNKNOWN
    int blockLength;  // 連続数
    int hours;        // 単位数: periods per week
    int week2Change;  // 増減数, -99 to 99 (variable mode only)
    int preference;   // SlotPreference, + SLOT_PREF_ABSOLUTE when absolute
    char code[10];    // J code, "JCONT", or a JS or JX code
    char name[8];     // short name; blank on rows
    char abbreviation[5];
    char lessonCode[10];     // JCONT row: the member lesson
    std::uint8_t errorBits;  // JCONT row: LINK_ERR_LESSON, LINK_ERR_ROOM, LINK_ERR_TEACHER
    char teacherMark;        // '1' while marked as taught by a chosen teacher; not saved
};

// A piece (コマ): one lesson or special subject of one class; a piece shared by several
// classes continues on CONT rows, one per further class.
struct PieceRec {
    int orderPosition;   // 1-based position in the default placement order
    int kind;            // PieceKind; continuation rows 0
    int savedRemaining;  // scratch of the order build
    int lessonIndex;     // 1-based into the lessons or special subjects (by the code's kind)
    int shareCount;      // classes of the piece: head plus continuation rows
    int classIndex;      // 1-based class of this row, INDEX_UNKNOWN
    int staffRowCount;   // teacher and room rows of the lesson or member lessons
    int errorBits;       // LINK_ERR_...; not saved
    std::uint32_t flags;  // PIECE_FLAG_LOCKED and the day mask (FLAG_DAY_MASK); not saved
    char reserved[4];
    char code[10];        // "P" and four digits, or "CONT"
    char lessonCode[10];  // L code of a lesson or J code of a special subject
    char classCode[10];
};

// A grade, school duty, meeting or subject area: only a code, the name is in the dictionary.
struct CodeRec {
    char code[10];
};

// After the first subject, the second must not follow.
struct InterSubjectRuleRec {
    int level;  // 0 off, 1 考慮 (considered), 2 絶対 (absolute)
    char firstCode[10];   // subject-name code
    char secondCode[10];  // subject-name code; blank while the rule is being made
};

// An event of the school calendar (行事).
struct EventRec {
    int firstDay;    // day number of the school year, 1 April = 0
    int lastDay;
    int periodMask;  // bit p-1 for period p (1 to 9)
    int targets;     // EVENT_TARGET_WHOLE_SCHOOL, else bit g for the grade at position g
    // bit (c-1) mod 30 of word (c-1) / 30 for the class at position c (1 to EVENT_CLASS_TARGETS)
    int classMasks[EVENT_CLASS_MASK_WORDS];
    char name[20];
    int longTerm;  // 1: a long event, whose weeks leave the curriculum week table
};

// True when the event names the class at position c; false for a position outside the masks.
inline bool EventHasClass(const EventRec& e, int c) {
    if (c < 1 || c > EVENT_CLASS_TARGETS) return false;
    return (e.classMasks[(c - 1) / EVENT_CLASS_MASK_BITS] >> ((c - 1) % EVENT_CLASS_MASK_BITS)) & 1;
}
// Sets or clears the class at position c; a position outside the masks changes nothing.
inline void SetEventClass(EventRec& e, int c, bool on) {
    if (c < 1 || c > EVENT_CLASS_TARGETS) return;
    const int bit = 1 << ((c - 1) % EVENT_CLASS_MASK_BITS);
    int& word = e.classMasks[(c - 1) / EVENT_CLASS_MASK_BITS];
    word = on ? (word | bit) : (word & ~bit);
}
inline bool EventHasAnyClass(const EventRec& e) {
    for (int w : e.classMasks)
        if (w != 0) return true;
    return false;
}
inline void ClearEventClasses(EventRec& e) {
    for (int& w : e.classMasks) w = 0;
}

// A course (コース): a head row followed by one QCONT row per member lesson.
struct CourseRec {
    int rowCount;  // head: QCONT rows after it
    int number;    // head: the number kept with the course; row: 1-based index of its lesson
    char code[10];  // "Q" and nine digits, or "QCONT"
    char name[20];  // blank on rows
    char lessonCode[10];  // row: a member lesson; blank on heads
};

// A student: a head row followed by one ECONT row per chosen lesson.
struct StudentRec {
    int sex;         // 0 男, 1 女
    int rowCount;    // head: ECONT rows after it (科目数)
    int extraCount;  // kept with the student
    int unitTotal;   // 合計単位数: hours of the chosen lessons
    char code[10];   // "E" and nine digits, or "ECONT"
    char classCode[10];
    char courseCode[10];
    char lessonCode[10];  // row: a chosen lesson
};

// An elective group (選択群): a head row followed by one XCONT row per member lesson.
struct ElectiveGroupRec {
    int totalUnits;      // 合計単位数: the group's periods (its slots)
    int rowCount;        // head: XCONT rows after it
    int periodBits;      // head: bit s joins slot s with slot s+1 into one block;
                         // row: bit s when the member lesson runs in slot s
    int generationMark;  // head: 1 once its special subjects and pieces are generated
    char code[10];       // "XX", six digits, "00"; or "XCONT"
    char name[20];
    char lessonCode[10];  // row: the member lesson
};

// One class that an elective group is open to.
struct ElectiveClassRec {
    int classCount;  // classes the group is open to, the same in every entry of the group
    int spare;       // kept in memory only, never saved
    char groupCode[10];
    char classCode[10];
};

static_assert(sizeof(PieceRec) == 72);
static_assert(sizeof(CourseRec) == 48);
static_assert(sizeof(StudentRec) == 56);

// ---------------------------------------------------------------------------------------------
// Period list

// A period (実施期間) of the school year; the first of the list is the whole year (通年).
struct PeriodRec {
    char number[2];   // "01" for the whole year, then the position in the list plus one
    char start[4];    // MMDD, "0401" for the whole year
    char end[4];      // MMDD, "0331" for the whole year
    char reserved1[3];
    std::int8_t timetableMode;       // 0 to 3, as the timetable mode setting
    std::uint8_t alternateSaturday;  // 1 隔週５日制, 0 完全学校週５日制
    std::uint8_t daysPerWeek;        // 1 to 7, the weekly mode's days
    char reserved2[2];
    char timetableFile[256];  // base name of the period's timetable, zero-padded; empty for none
};

// ---------------------------------------------------------------------------------------------
// Plan and actual

// A teaching unit (単元): a named block of planned hours of one teacher in one subject.
struct TeachingUnitRec {
    char teacherCode[10];
    char subjectCode[10];  // L code, or a special subject's J code
    char unitNo[4];        // number within teacher and subject, left-aligned decimal text
    char unitName[30];
    char unitAbbrev[2];
    int plannedHours;
    int colorRed;
    int colorGreen;
    int colorBlue;
};

// A lesson record (授業実績): hours taught of one unit to one class in one week.
struct ActualHoursRec {
    char teacherCode[10];
    char subjectCode[10];
    char className[10];   // the class's dictionary name, not its code
    char unitNumber[4];   // the teaching unit's number as text
    int weekNumber;       // week of the school year, 1 for the week of 1 April
    int hours;
};
