#pragma once
// The screens of the system by screen code: the command that opens each, its caption, minimum size,
// toolbar, the screens that share its open flag, the screens whose being open refuses it, and
// whether an open copy is brought to the front instead of opening another. The screen manager
// (CTimetableApp::OpenScreen), the child frames and the navigation panel read this table.
#include <array>
#include <vector>

#include "data/master/propagation.h"  // the screen codes that the propagation rules name

inline constexpr int SCREEN_OTHER_NAMES = 102;
inline constexpr int SCREEN_SCHOOL_INFO = 201;
inline constexpr int SCREEN_SCHOOL_DUTIES = 203;
inline constexpr int SCREEN_EVENTS = 210;
inline constexpr int SCREEN_LESSONS_BY_TEACHER = 302;
inline constexpr int SCREEN_LESSONS_BY_CLASS = 303;
inline constexpr int SCREEN_LESSONS_BY_ROOM = 304;
inline constexpr int SCREEN_LESSON_LINKS = 305;
inline constexpr int SCREEN_SPECIAL_SUBJECT_DETAIL = 306;
inline constexpr int SCREEN_TEACHER_LESSON_DETAIL = 308;
inline constexpr int SCREEN_CLASS_LESSON_DETAIL = 309;
inline constexpr int SCREEN_ROOM_LESSON_DETAIL = 310;
inline constexpr int SCREEN_LESSON_CHECK = 401;
inline constexpr int SCREEN_SUBJECT_CONDITIONS = 402;
inline constexpr int SCREEN_CREATION_CONDITIONS = 403;
inline constexpr int SCREEN_LESSON_ORDER = 404;
inline constexpr int SCREEN_CREATE = 405;
inline constexpr int SCREEN_HOUR_COUNT = 406;
inline constexpr int SCREEN_ALLOCATION = 407;
inline constexpr int SCREEN_PARTIAL_FIX = 408;
inline constexpr int SCREEN_MANUAL_SWAP = 409;
inline constexpr int SCREEN_MANUAL = 410;
inline constexpr int SCREEN_ALL_CLASSES = 501;
inline constexpr int SCREEN_CLASS_TIMETABLE = 502;
inline constexpr int SCREEN_ALL_TEACHERS = 503;
inline constexpr int SCREEN_TEACHER_TIMETABLE = 504;
inline constexpr int SCREEN_ALL_ROOMS = 505;
inline constexpr int SCREEN_ROOM_TIMETABLE = 506;
inline constexpr int SCREEN_TOOL_ALL_CLASSES_H = 510;
inline constexpr int SCREEN_TOOL_ALL_CLASSES_V = 511;
inline constexpr int SCREEN_TOOL_ALL_TEACHERS_H = 512;
inline constexpr int SCREEN_TOOL_ALL_TEACHERS_V = 513;
inline constexpr int SCREEN_TOOL_ALL_ROOMS_H = 514;
inline constexpr int SCREEN_TOOL_ALL_ROOMS_V = 515;
inline constexpr int SCREEN_TOOL_CLASS = 516;
inline constexpr int SCREEN_TOOL_TEACHER = 517;
inline constexpr int SCREEN_TOOL_ROOM = 518;
inline constexpr int SCREEN_CMP_ALL_CLASSES = 551;
inline constexpr int SCREEN_CMP_CLASS = 552;
inline constexpr int SCREEN_CMP_ALL_TEACHERS = 553;
inline constexpr int SCREEN_CMP_TEACHER = 554;
inline constexpr int SCREEN_CMP_ALL_ROOMS = 555;
inline constexpr int SCREEN_CMP_ROOM = 556;
inline constexpr int SCREEN_STUDENT_TIMETABLE = 557;
inline constexpr int SCREEN_ALL_STUDENTS = 560;
inline constexpr int SCREEN_STUDENTS = 605;
inline constexpr int SCREEN_SUPERVISOR_SEARCH = 701;
inline constexpr int SCREEN_EXAM_TIMETABLE = 702;
inline constexpr int SCREEN_TEACHING_UNITS = 801;
inline constexpr int SCREEN_CURRICULUM = 802;
inline constexpr int SCREEN_LESSON_RECORDS = 803;
inline constexpr int SCREEN_CURRICULUM_RESULTS = 804;
inline constexpr int SCREEN_TERM_RESULTS = 805;
inline constexpr int SCREEN_COURSE_DETAIL = 806;
inline constexpr int SCREEN_STUDENT_SUBJECTS = 807;
inline constexpr int SCREEN_ELECTIVE_GROUP_DETAIL = 808;
inline constexpr int SCREEN_SUBJECT_SELECTION = 809;

// The open flags: one per screen, or one per group of screens that are open one at a time.
inline constexpr int kScreenOpenFlagCount = 65;
// The slots of the remembered rectangles: one per screen code, the last shared by any other code.
inline constexpr int kScreenRectSlots = 100;
// Manual-creation screens open at once at most.
inline constexpr int kMaxManualScreens = 32;

// The toolbar of the subject selection list (809): its one command, 表示変更. The list shares no
// toolbar with the master-data lists, whose commands it does not handle.
inline constexpr int kSelectionListToolBar = 207;

struct ScreenInfo {
    int code;
    int command;           // the command that opens it (an internal id for sub-screens)
    int templateId;        // the resource id of its template (shared by screens of one view)
    int templateOrder;     // the template's place in the registration order (1 to 49)
    int toolBar;           // its toolbar's resource id, 0 when it keeps the toolbar shown
    char group;            // 'a' to 'f' when it shares its open flag with a group, else 0
    int blockers[2];       // screens whose being open refuses it (0 for none)
    bool reuse;            // an open copy is brought to the front
    const char* caption;   // UTF-8
    const char* sharedEntryCaption;  // UTF-8, the caption while shared entry is on; nullptr: none
    int minCells;          // minimum width in character cells
    int minLines;          // minimum height in lines
};

// Every screen, in the order of the screen table.
const std::vector<ScreenInfo>& ScreenTable();
// The row of a screen code, nullptr for a code that names no screen.
const ScreenInfo* FindScreen(int code);
// The row whose command is id, nullptr when the command opens no screen. The command 32976
// (a further manual-creation screen) is not a row's command.
const ScreenInfo* FindScreenByCommand(int id);

// The index of the open flag of a screen in g_screenOpenFlags (-1 for an unknown code); the
// screens of a group share one.
int ScreenOpenFlagIndex(int code);
// The slot of a code in g_screenRects and g_screenRectSaved.
int ScreenSlotIndex(int code);
// The caption of a screen (UTF-8): the shared-entry caption while shared entry is on when the
// screen has one; "" for an unknown code. The frame of a manual-creation screen adds its number.
const char* ScreenCaption(int code, bool sharedEntry);
// Default rectangle of a screen: 641 x 459 at the top left, 641 x 413 for 405, 409 and 702.
std::array<int, 4> DefaultScreenRect(int code);

// The companion dialog bar shown with a toolbar (0 for none): 238 → 228, 242 → 302, 243 → 301
// only while the current screen is 407, the display toolbars 234, 244, 247, 233 and 236 → 303
// only outside the weekly mode, 235 → 304, 228 → 306.
int CompanionDialogBar(int toolBar, int curScreen, int timetableMode);

// The print-tool kind of a screen (1 to 9), 0 for a screen without one.
int PrintToolKind(int code);

// The display and comparison screens that are brought to the front when opened again, with the
// toolbar the active one of them shows; the plan screens likewise.
bool IsDisplayScreen(int code);
bool IsPlanScreen(int code);
// The screens that read the timetable in the store as the school's, or change it: the creation
// screens, 時数計算, the display and comparison screens, 自習監督検索 and the plan screens (which
// count the current period's timetable in hand). The print tool's own screens (510 to 518) show the
// timetable it is given and are none of them.
bool ScreenReadsTheTimetable(int code);
const std::vector<int>& ScreensReadingTheTimetable();
