#pragma once
// An edit the user makes on a basic-data screen. A table whose file was not read whole at start
// is written back only once the user has edited it (data/data_store.h); an edit may reach several
// tables through its cascade (a deleted class takes its pieces, the homeroom references of the
// teachers and its dictionary entry with it), so the edit marks every table that it set modified.
//
//     int DeleteMasterRecord(...) {
//         UserEdit edit;          // every table this edit changes is marked as edited
//         ClearClassReferences(code);
//         DeleteClass(i);
//     }
class UserEdit {
public:
    // Keeps and clears the modified flag of every table.
    UserEdit();
    // Marks each table whose flag the edit set as edited by the user (MarkTableEdited), sets the
    // flags kept back again and, when the edit changed the teachers, classes, rooms, lessons,
    // special subjects or pieces, resolves the references between them again (RelinkTableIndexes).
    ~UserEdit();
    UserEdit(const UserEdit&) = delete;
    UserEdit& operator=(const UserEdit&) = delete;

private:
    int kept_[21] = {};
};
