#pragma once
// The printed lists of pieces: the lesson list of one teacher, class or room (先生コマ一覧, コマ一覧,
// 教室コマ一覧), page at a time under the piece screens' print, and the abnormal-piece list
// (異常コマ情報一覧) of the creation screen's violation list, printed as a job of its own.
#include <vector>

#include "data/host/draw_context.h"
#include "models/print/report_writer.h"

// Kinds of lesson list.
enum LessonListKind : int { LESSON_LIST_TEACHER = 0, LESSON_LIST_CLASS = 1, LESSON_LIST_ROOM = 2 };

// Fills piece list 0 with the entity's pieces; the rows they print (a piece prints a row for each
// of its lines).
int FillLessonList(int entity, int kind);
// A page of the entity's lesson list (piece list 0 filled for it): the header with page number
// pageNo, then the rows rowsPerPage x pageOfEntity to rowsPerPage x (pageOfEntity + 1) - 1
// (from 0): subject, teacher, room and class on every row, the kind, block length and units on a
// piece's first. 1, or 0 when a line failed.
int PrintEntityLessonList(IDrawContext& dc, int entity, int kind, int pageNo, int rowsPerPage, int pageOfEntity);
// The same list with its columns further right (the detail screens), rows of page pageNo.
int PrintEntityLessonListDetailed(IDrawContext& dc, int entity, int kind, int pageNo, int rowsPerPage);
// The lesson lists of the entities as a list print: each entity's pages one after the other.
ListPrintJob LessonListPrintJob(int kind, const std::vector<int>& entities, bool detailed = false);

// Prints the abnormal-piece list on the open report job: day by day, period by period, class by
// class, every condition of a placed piece whose level reaches the threshold, a line for each
// teacher or room at fault (four at most, then "５つ以上が異常です"), an empty line after each cell,
// a new page with its header after fifty lines. The lines printed (0 when there was none).
int PrintAbnormalPieceList(IDrawContext& dc, int threshold);
// The list's title and headings.
void AbnormalListHeadings(std::string& title, std::string& heading1, std::string& heading2);
