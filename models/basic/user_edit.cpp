#include "models/basic/user_edit.h"

#include "data/store/data_store.h"

namespace {
// The saver's numbers of the tables: 2 to 20.
constexpr int kFirstTable = 2;
constexpr int kLastTable = 20;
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
    for (int n = kFirstTable; n <= kLastTable; ++n) {
        int* flag = SavedTableFlag(n);
        if (!flag) continue;
        if (*flag) MarkTableEdited(n);
        if (kept_[n]) *flag = kept_[n];
    }
}
