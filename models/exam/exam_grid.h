#pragma once
// The exam timetable's grid as the screen shows it and the printer prints it: slot columns, class
// or teacher rows, two lines per cell and the 計 column; its layout and its hit-test.
#include <string>

#include "data/host/draw_context.h"
#include "models/exam/exam_table.h"

// The screen's display settings (表示) in the order of its dialog.
struct ExamDisplaySettings {
    int abbreviateClasses = 0, abbreviateTeachers = 0, abbreviateSubjects = 0;
    int classWidth = 8, teacherWidth = 8, subjectWidth = 8;
};

// What a drawing of the grid needs.
struct ExamGridView {
    int rowKind = 1;  // ExamRowKind
    ExamDisplaySettings display;
    int charWidth = 8, lineHeight = 16;
    int left = 0, top = 0;
    int firstRow = 0, firstSlot = 0;
    int visibleRows = 0, visibleSlots = 0;
    // Selection (nothing is highlighted in print): kind 0 none, 1 slot header, 2 subject line,
    // 3 second line.
    int selectionKind = 0, selectedSlot = -1, selectedRow = -1;
    bool printing = false;
    bool withTotal = true;  // the 計 column
};

// Cell width in characters: the wider of the subject and the second line.
int ExamCellChars(const ExamGridView& view);
int ExamColumnWidth(const ExamGridView& view);
int ExamRowHeight(const ExamGridView& view);
int ExamRowHeaderWidth(const ExamGridView& view);
int ExamHeaderHeight(const ExamGridView& view);
// Rows of the grid: classes or teachers.
int ExamRowCount(int rowKind);
// Visible slots and rows of a client area (the screen's layout).
void FitExamGrid(ExamGridView& view, int clientWidth, int clientHeight);

// Draws the grid's lines, headers, cells and 計 column.
void DrawExamGrid(IDrawContext& dc, const ExamGridView& view);

// What a point of the grid hits (ExamClickKind), with its row and slot.
int HitTestExamGrid(const ExamGridView& view, int x, int y, int& row, int& slot);
