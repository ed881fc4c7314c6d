#pragma once
// Command ids of the window program. The menu, the toolbars, the navigation panel and the screens
// send these; the main frame routes each to the active screen, then to itself, then to the
// application (CMainFrame::DispatchCommand). The commands that open a screen are listed with their
// screen in shell/screen_table.h.

// Screens of the menu (each opens the screen of the same row of the screen table).
inline constexpr int CMD_SUBJECT_NAMES = 32768;
inline constexpr int CMD_OTHER_NAMES = 32769;
inline constexpr int CMD_SCHOOL_INFO = 32770;
inline constexpr int CMD_SUBJECT_AREAS = 32802;
inline constexpr int CMD_SCHOOL_DUTIES = 32804;
inline constexpr int CMD_MEETINGS = 32773;
inline constexpr int CMD_GRADES = 32774;
inline constexpr int CMD_CLASSES = 32806;
inline constexpr int CMD_ROOMS = 32776;
inline constexpr int CMD_TEACHERS = 32777;
inline constexpr int CMD_SUBJECTS = 32778;
inline constexpr int CMD_EVENTS = 32779;
inline constexpr int CMD_SPECIAL_SUBJECTS = 32781;
inline constexpr int CMD_LESSONS_BY_TEACHER = 32782;
inline constexpr int CMD_LESSONS_BY_CLASS = 32783;
inline constexpr int CMD_LESSONS_BY_ROOM = 32817;
inline constexpr int CMD_LESSON_LINKS = 32784;
inline constexpr int CMD_LESSON_CHECK = 32785;
inline constexpr int CMD_SUBJECT_CONDITIONS = 32786;
inline constexpr int CMD_CREATION_CONDITIONS = 32787;
inline constexpr int CMD_LESSON_ORDER = 32800;
inline constexpr int CMD_CREATE = 32788;
inline constexpr int CMD_HOUR_COUNT = 32789;
inline constexpr int CMD_ALL_CLASSES = 32790;
inline constexpr int CMD_CLASS_TIMETABLE = 32791;
inline constexpr int CMD_ALL_TEACHERS = 32792;
inline constexpr int CMD_TEACHER_TIMETABLE = 32793;
inline constexpr int CMD_ALL_ROOMS = 32794;
inline constexpr int CMD_ROOM_TIMETABLE = 32795;
inline constexpr int CMD_TOOL_ALL_CLASSES_H = 32820;
inline constexpr int CMD_TOOL_ALL_CLASSES_V = 32821;
inline constexpr int CMD_TOOL_ALL_TEACHERS_H = 32823;
inline constexpr int CMD_TOOL_ALL_TEACHERS_V = 32825;
inline constexpr int CMD_TOOL_ALL_ROOMS_H = 32824;
inline constexpr int CMD_TOOL_ALL_ROOMS_V = 32826;
inline constexpr int CMD_TOOL_CLASS = 32827;
inline constexpr int CMD_TOOL_TEACHER = 32828;
inline constexpr int CMD_TOOL_ROOM = 32829;
inline constexpr int CMD_CMP_ALL_CLASSES = 32837;
inline constexpr int CMD_CMP_CLASS = 32838;
inline constexpr int CMD_CMP_ALL_TEACHERS = 32839;
inline constexpr int CMD_CMP_TEACHER = 32840;
inline constexpr int CMD_CMP_ALL_ROOMS = 32841;
inline constexpr int CMD_CMP_ROOM = 32842;
inline constexpr int CMD_STUDENT_TIMETABLE = 32906;
inline constexpr int CMD_ALL_STUDENTS = 32905;
inline constexpr int CMD_COURSES = 32861;
inline constexpr int CMD_STUDENTS = 32862;
inline constexpr int CMD_ELECTIVE_GROUPS = 32863;
inline constexpr int CMD_SUPERVISOR_SEARCH = 32805;
inline constexpr int CMD_EXAM_TIMETABLE = 32807;
inline constexpr int CMD_TEACHING_UNITS = 32799;
inline constexpr int CMD_CURRICULUM = 32801;
inline constexpr int CMD_LESSON_RECORDS = 32902;
inline constexpr int CMD_CURRICULUM_RESULTS = 32904;
inline constexpr int CMD_SUBJECT_SELECTION = 32868;
// Internal commands: posted by a screen to open one of its sub-screens.
inline constexpr int CMD_SPECIAL_SUBJECT_DETAIL = 306;
inline constexpr int CMD_TEACHER_LESSON_DETAIL = 308;
inline constexpr int CMD_CLASS_LESSON_DETAIL = 309;
inline constexpr int CMD_ROOM_LESSON_DETAIL = 310;
inline constexpr int CMD_ALLOCATION = 407;
inline constexpr int CMD_PARTIAL_FIX = 408;
inline constexpr int CMD_MANUAL_SWAP = 409;
inline constexpr int CMD_MANUAL = 410;
inline constexpr int CMD_TERM_RESULTS = 805;
inline constexpr int CMD_COURSE_DETAIL = 806;
inline constexpr int CMD_STUDENT_SUBJECTS = 807;
inline constexpr int CMD_ELECTIVE_GROUP_DETAIL = 194;

// Other commands of the application.
inline constexpr int CMD_TIMETABLE_LOAD = 32796;    // 時間割読込(L)
inline constexpr int CMD_TIMETABLE_SAVE = 32797;    // 時間割保存(S)
inline constexpr int CMD_TIMETABLE_DELETE = 32798;  // 時間割削除(D)
inline constexpr int CMD_SAVE_BASIC_DATA = 32819;   // 基礎データ保存(&K)
inline constexpr int CMD_TERM_SETTINGS = 32813;     // 学期設定(K)
inline constexpr int CMD_PERIODS = 32812;           // 期間(T)
inline constexpr int CMD_PLD_LOAD = 32808;          // PLDﾌｧｲﾙ読込(Y)
inline constexpr int CMD_PLD_SAVE = 32809;          // PLDﾌｧｲﾙ保存(H)
inline constexpr int CMD_PLD_DELETE = 32810;        // PLDﾌｧｲﾙ削除(S)
inline constexpr int CMD_FILE_GROUP_MODE = 32959;   // モード変更
inline constexpr int CMD_WIZARD = 32964;            // ウィザード
inline constexpr int CMD_UNDO = 32910;              // 元に戻す
inline constexpr int CMD_REDO = 32909;              // やり直し
inline constexpr int CMD_NEW_MANUAL = 32976;        // 新規(&N): a further manual-creation screen
inline constexpr int CMD_APP_ABOUT = 57664;         // バージョン情報
inline constexpr int CMD_HELP_CONTENTS = 57667;     // 目次: the contents of the help
inline constexpr int CMD_HELP = 57670;              // この画面のヘルプ (F1): the active screen's help
inline constexpr int CMD_APP_EXIT = 57665;          // 終了: closes the main window
inline constexpr int CMD_FILE_NEW = 57600;
inline constexpr int CMD_FILE_OPEN = 57601;
inline constexpr int CMD_PRINT_SETUP = 57606;

// Commands of the main frame.
inline constexpr int CMD_NAVIGATION_BAR = 32859;  // メニュー: navigation panel on and off
inline constexpr int CMD_ENV_SETTINGS = 32875;    // 環境設定
inline constexpr int CMD_PERIOD_BAR = 32928;      // the period bar's button (no action)
inline constexpr int CMD_CLOSE_SCREEN = 32914;    // 閉じる: closes the active screen

// Commands of the screens' toolbars. A screen handles those of its own toolbar.
inline constexpr int CMD_PRINT_PREVIEW = 57609;            // 印刷ﾌﾟﾚﾋﾞｭｰ
inline constexpr int CMD_PRINT = 57607;                    // 印刷
inline constexpr int CMD_NEW_RECORD = 32879;               // 新規
inline constexpr int CMD_DELETE_RECORD = 32880;            // 削除
inline constexpr int CMD_DELETE_ALL = 32899;               // 全削除
inline constexpr int CMD_CLEAR = 32900;                    // クリア
inline constexpr int CMD_MOVE_UP = 32935;                  // 上へ移動
inline constexpr int CMD_MOVE_DOWN = 32936;                // 下へ移動
inline constexpr int CMD_READ_NAMES = 32933;               // 名称読込
inline constexpr int CMD_WRITE_NAMES = 32956;              // 名称書出
inline constexpr int CMD_COPY = 57634;                     // コピー
inline constexpr int CMD_PASTE = 57637;                    // 貼り付け
inline constexpr int CMD_SORT = 32881;                     // 並べ替え
inline constexpr int CMD_FONT = 32908;                     // フォント変更
inline constexpr int CMD_ZOOM_IN = 32977;                  // 拡大
inline constexpr int CMD_ZOOM_OUT = 32978;                 // 縮小
inline constexpr int CMD_FORMAT = 490;                     // 書式設定
inline constexpr int CMD_EXPORT = 32940;                   // 書き出し
inline constexpr int CMD_TEMPLATES = 32989;                // 書式テンプレート管理
inline constexpr int CMD_LINE_STYLES_ALL = 176;            // 罫線変更 (the all-entities timetables)
inline constexpr int CMD_LINE_STYLES_ONE = 488;            // 罫線変更 (one entity's timetable)
inline constexpr int CMD_COMPARE = 1017;                   // 比較
inline constexpr int CMD_SCREEN_TIMETABLE_LOAD = 388;      // 時間割読込
inline constexpr int CMD_SCREEN_TIMETABLE_SAVE = 387;      // 時間割保存
inline constexpr int CMD_SCREEN_TIMETABLE_DELETE = 32873;  // 時間割削除
inline constexpr int CMD_ADD_LESSON = 459;                 // 追加：普通科目
inline constexpr int CMD_ADD_SPECIAL_SUBJECT = 460;        // 追加：特別科目
inline constexpr int CMD_CHANGE_SPECIAL_SUBJECT = 32876;   // 変更
inline constexpr int CMD_CREATE_MANUAL = 32886;            // 手動
inline constexpr int CMD_CREATE_AUTO = 179;                // 自動作成
inline constexpr int CMD_CREATE_OPTIMISE = 32887;          // 最適化
inline constexpr int CMD_CREATE_SWAP = 32888;              // 手差替
inline constexpr int CMD_CREATE_ALLOCATE = 206;            // 割当
inline constexpr int CMD_CREATE_VIOLATIONS = 32885;        // 異常コマ表示
inline constexpr int CMD_CREATE_FIX = 32889;               // 確定
inline constexpr int CMD_CREATE_INITIALISE = 32890;        // 初期化
inline constexpr int CMD_EXAM_CONDITIONS = 475;            // 条件
inline constexpr int CMD_EXAM_UPDATE = 204;                // 更新
inline constexpr int CMD_EXAM_DISPLAY = 32901;             // 表示変更
