#pragma once
// The list table made to show one kind of master data as a list of names: classes, teachers,
// rooms, subject names, lessons (three columns), subject areas, grades, students or the twelve
// months, in table order or, for the print-tool screens, in a display order. It reads the master
// tables at every paint and keeps no texts. Picker and selection dialogs embed it.
#include "data/host/draw_context.h"
#include "ui/list_table.h"

class TableScrollBar;

// The kinds of list.
enum MasterCodeListType : int {
    PICK_LIST_CLASSES = 0,
    PICK_LIST_TEACHERS = 1,
    PICK_LIST_ROOMS = 2,
    PICK_LIST_SUBJECT_NAMES = 3,   // without the placeholder code ("999999999")
    PICK_LIST_LESSONS = 4,         // head rows: subject, teachers, rooms
    PICK_LIST_SUBJECT_AREAS = 5,
    PICK_LIST_GRADES = 6,
    PICK_LIST_CLASS_ORDER = 7,     // classes, teachers and rooms in a print-tool display order
    PICK_LIST_TEACHER_ORDER = 8,
    PICK_LIST_ROOM_ORDER = 9,
    PICK_LIST_STUDENTS = 10,       // head rows
    PICK_LIST_STUDENTS_TOO = 11,   // the same rows as 10
    PICK_LIST_MONTHS = 99,         // April to March
};

class CMasterCodeList : public CListTable {
public:
    CMasterCodeList() = default;

    // Stores the type, makes work area 0 the mark array and clears it (and with it the marks of
    // every table on work area 0).
    void SetListType(int type);
    int ListType() const { return listType; }

    // The columns, widths, header and row count of the type, then the list table's layout in the
    // rectangle with its bottom raised by three display-font lines; a type not in the table only
    // lays the table out.
    void Layout(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar);
    // The same, then the layout of the fixed 6 x 13 cells with the bottom raised by 36 pixels.
    void LayoutFixed(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar);
    // The rows of the type, one after another from row 0.
    void DrawRows(IDrawContext& dc);

    int listType = PICK_LIST_CLASSES;

private:
    // Sets the columns of the type; false for a type not in the table.
    bool SetUpColumns();
};

// The rows a list of the type shows; -1 for a type not in the table.
int MasterCodeListRowCount(int type);
// The g_workAreas entry that holds the display order of types 7 to 9 on the current print-tool
// screen (g_flags.g_curScreen); -1 on any other screen or for another type.
int MasterCodeListOrderArea(int type);
