/*
 * Resolves lesson and special-subject codes to rows through FindRowByCode, over the rows in use.
 * Each table has one file-level index pointer: the Index functions hand it to a ScopedCodeIndex,
 * and the Find functions pass it on with each search, so callers of a search need not know whether
 * an index is installed.
 */
#include "data/master/lesson_lookup.h"

#include "data/master_table.h"
#include "data/tables.h"

namespace {
const CodeIndex* g_lessonCodeIndex = nullptr;
const CodeIndex* g_specialSubjectCodeIndex = nullptr;
}  // namespace

int FindLesson(const char* code) {
    const auto& d = g_store;
    return FindRowByCode(g_lessonCodeIndex, d.g_lessons, TableRows(d.g_lessons, d.g_lessonCount), code);
}

ScopedCodeIndex IndexLessonCodes() {
    const auto& d = g_store;
    return ScopedCodeIndex(g_lessonCodeIndex, d.g_lessons, TableRows(d.g_lessons, d.g_lessonCount));
}

int FindSpecialSubject(const char* code) {
    const auto& d = g_store;
    return FindRowByCode(g_specialSubjectCodeIndex, d.g_specialSubjects,
                         TableRows(d.g_specialSubjects, d.g_specialSubjectCount), code);
}

ScopedCodeIndex IndexSpecialSubjectCodes() {
    const auto& d = g_store;
    return ScopedCodeIndex(g_specialSubjectCodeIndex, d.g_specialSubjects,
                           TableRows(d.g_specialSubjects, d.g_specialSubjectCount));
}
