// Compile-time checks of the record types: the tables copy, move and clear records as bytes,
// and a value-initialised record (`TeacherRec r{}`, a freshly allocated table) is all zero.
#include "data/records.h"

#include <type_traits>

namespace {

template <typename... T>
constexpr bool AllPlainRecords() {
    return ((std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> && std::is_aggregate_v<T> &&
             std::is_trivially_default_constructible_v<T>) &&
            ...);
}

// Trivially default constructible rules out default member initialisers, which would make
// `Rec r{}` something other than zero.
static_assert(AllPlainRecords<CodeDictRec, SubjectNameRec, TeacherRec, ClassRec, RoomRec, LessonRec,
                              SpecialSubjectRec, PieceRec, CodeRec, InterSubjectRuleRec, EventRec, CourseRec,
                              StudentRec, ElectiveGroupRec, ElectiveClassRec, PeriodRec, TeachingUnitRec,
                              ActualHoursRec>());

}  // namespace
