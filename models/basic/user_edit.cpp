#include "models/basic/user_edit.h"

#include "data/store/data_store.h"
#include "data/store/linking.h"

namespace {
// The saver's numbers of the tables: 2 to 20.
constexpr int kFirstTable = 2;
constexpr int kLastTable = 20;
// The tables whose rows the lessons, special subjects and pieces refer to by index: teachers,
// classes, rooms, lessons, special subjects and pieces.
constexpr int kFirstLinkedTable = 4;
constexpr int kLastLinkedTable = 9;
}  // namespace

UserEdit::UserEdit() {
    for (int n = kFirstTable; n <= kLastTable; ++n) {
        if (int* flag = SavedTableFlag(n)) {
            kept_[n] = *flag;
            *flag = 0;
        }
    }
}

UserEdit::~UserEdit() {
    bool relink = false;
    for (int n = kFirstTable; n <= kLastTable; ++n) {
        int* flag = SavedTableFlag(n);
        if (!flag) continue;
        if (*flag) {
            MarkTableEdited(n);
            relink = relink || (n >= kFirstLinkedTable && n <= kLastLinkedTable);
        }
        if (kept_[n]) *flag = kept_[n];
    }
    // The indexes follow the edit at once: a screen open beside this one (the pieces per teacher,
    // a piece list) counts through them.
    if (relink) static_cast<void>(RelinkTableIndexes());
}
