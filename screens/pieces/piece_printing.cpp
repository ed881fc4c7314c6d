/*
 * Turns the print and preview commands of the piece screens into list print jobs. The two Add
 * functions only store handlers; the entities or subject heads are looked up when a command
 * arrives, so the job reflects the screen at that moment. Preview opens directly, while printing
 * waits for a confirmation.
 */
#include "screens/pieces/piece_printing.h"

#include <vector>

#include "models/display/display_env.h"
#include "models/pieces/entity_loads.h"
#include "models/pieces/piece_detail.h"
#include "models/print/lesson_lists.h"
#include "models/print/special_subject_lists.h"
#include "screens/common/screen_printing.h"
#include "shell/command_table.h"
#include "shell/screen_table.h"

namespace {
// A list screen and its detail screen print the same kind of list; other screens fall to the room
// kind.
int KindOf(int screen) {
    switch (screen) {
    case SCREEN_LESSONS_BY_TEACHER: case SCREEN_TEACHER_LESSON_DETAIL: return LESSON_LIST_TEACHER;
    case SCREEN_LESSONS_BY_CLASS: case SCREEN_CLASS_LESSON_DETAIL: return LESSON_LIST_CLASS;
    default: return LESSON_LIST_ROOM;
    }
}

int SheetOf(int kind) {
    switch (kind) {
    case LESSON_LIST_TEACHER: return SHEET_TEACHERS;
    case LESSON_LIST_CLASS: return SHEET_CLASSES;
    default: return SHEET_ROOMS;
    }
}

// An entity above 0 is printed alone. With 0 the numbers from 1 to the sheet's count are
// collected, so three teachers give 1, 2, 3.
void PieceListPrintCommand(QWidget* owner, int id, int screen, int entity) {
    const int kind = KindOf(screen);
    std::vector<int> entities;
    if (entity > 0) entities.push_back(entity);
    else
        for (int n = 1; n <= EntityCount(SheetOf(kind)); ++n) entities.push_back(n);
    const ListPrintJob job = LessonListPrintJob(kind, entities, entity > 0);
    if (id == CMD_PIECE_PRINT_PREVIEW) {
        PreviewListJob(owner, job);
        return;
    }
    // Each screen asks under its own title, as its other messages do.
    const bool detail = screen == SCREEN_TEACHER_LESSON_DETAIL || screen == SCREEN_CLASS_LESSON_DETAIL ||
                        screen == SCREEN_ROOM_LESSON_DETAIL;
    if (ConfirmPrint(detail ? PieceDetailTitle(screen) : EntityLoadTitle(screen))) PrintListJob(owner, job);
}
}  // namespace

void AddPieceListPrintCommands(CommandTable& commands, QWidget* owner, int screen, const std::function<int()>& entity) {
    commands.Add({CMD_PIECE_PRINT, CMD_PIECE_PRINT_PREVIEW},
                 [owner, screen, entity](int id) { PieceListPrintCommand(owner, id, screen, entity()); });
}

void AddSpecialSubjectPrintCommands(CommandTable& commands, QWidget* owner, const char* caption,
                                    const std::function<std::vector<int>()>& heads) {
    // The caption is captured as a pointer, not as text, so it must live as long as the command
    // table; a string literal does.
    commands.Add({CMD_PIECE_PRINT, CMD_PIECE_PRINT_PREVIEW}, [owner, caption, heads](int id) {
        const ListPrintJob job = SpecialSubjectPrintJob(heads());
        if (id == CMD_PIECE_PRINT_PREVIEW) PreviewListJob(owner, job);
        else if (ConfirmPrint(caption)) PrintListJob(owner, job);
    });
}
