#pragma once
// The row of a lesson or a special subject by its code. A loop that resolves many codes while the
// two tables stay as they are (the load of the pieces, the hour counts) installs an index of the
// table for its time, so that each code costs the same whatever the size of the school.
#include "data/code_lookup.h"

// 1-based row of the lesson with the code, -1.
int FindLesson(const char* code);
// FindLesson answers from an index while the returned scope lives (the lessons unchanged meanwhile).
[[nodiscard]] ScopedCodeIndex IndexLessonCodes();
// 1-based row of the special subject with the code, -1.
int FindSpecialSubject(const char* code);
// FindSpecialSubject answers from an index while the returned scope lives (the table unchanged meanwhile).
[[nodiscard]] ScopedCodeIndex IndexSpecialSubjectCodes();
