#pragma once
// The printed member lists of special subjects (<name>コマ一覧): for each special subject, its
// member lessons row by row (subject name on a lesson's first row, abbreviation, the row's
// teacher and room, its class count, block length and units), each special subject starting a
// page of its own. The special-subject list prints every one of them, its detail screen one.
#include <string>
#include <vector>

#include "models/print/report_writer.h"

// The printed rows of the special subject whose head is row head (1-based) of the table.
std::vector<std::string> SpecialSubjectRows(int head);
// The list print of the special subjects whose heads are the rows given (1-based).
ListPrintJob SpecialSubjectPrintJob(const std::vector<int>& heads);
// The head rows of every special subject, in table order.
std::vector<int> SpecialSubjectHeads();
