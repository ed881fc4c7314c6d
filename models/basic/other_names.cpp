/*
 * Lists and renames the dictionary entries of kind CODE_KIND_FIXED_NAME. Callers address them by
 * position k within that kind; OtherNameEntry turns it into a dictionary entry number, and
 * RenameOtherName writes there and then calls SyncOtherNames.
 */
#include "models/basic/other_names.h"

#include "data/master/code_dict.h"
#include "data/records.h"
#include "data/tables.h"
#include "models/basic/cell_text.h"
#include "models/basic/user_edit.h"

int CountOtherNames() {
    const auto& d = g_store;
    int n = 0;
    for (int i = 0; i < d.g_codeDictCount; ++i)
        if (d.g_codeDict[std::size_t(i)].code[0] == CODE_KIND_FIXED_NAME) ++n;
    return n;
}

int OtherNameEntry(int k) {
    CodeDictRec entry{};
    const int index = GetNthCodeOfKind(CODE_KIND_FIXED_NAME, k, &entry);
    // The lookup gives a 0-based index while callers use 1-based entries, so index 4 becomes 5.
    return index < 0 ? -1 : index + 1;
}

int RenameOtherName(int k, const std::string& name, const std::string& abbreviation) {
    const int entry = OtherNameEntry(k);
    if (entry < 0) return 0;
    UserEdit edit;
    const std::string nameField = FitField(name, 10, 10);
    const std::string abbreviationField = FitField(abbreviation, 5, 5);
    if (SetCodeDictEntry(entry, nameField.data(), abbreviationField.data()) != 0) return 0;
    SyncOtherNames();
    return 1;
}
