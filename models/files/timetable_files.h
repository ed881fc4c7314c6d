#pragma once
// The timetable files of a period's folder as the timetable file dialog (時間割変更) works on
// them: its modes.

enum TimetableFileMode : int {
    TFM_DELETE = 0,
    TFM_SAVE = 1,
    TFM_OPEN = 2,
    TFM_PLD_DELETE = 3,
    TFM_PLD_SAVE = 4,
    TFM_PLD_OPEN = 5,
    TFM_EXAM_DELETE = 6,
    TFM_EXAM_SAVE = 7,
    TFM_EXAM_OPEN = 8,
    TFM_ASSIGN_WHOLE_YEAR = 9,
    TFM_ASSIGN_PERIOD = 10,
};
