#pragma once
// A period edit (期間's 新規, 変更 and 削除) whole at every step: what it changes in one folder (the
// files it adapts to a week shape, a folder it makes and fills) and what it changes in the data
// folder (the folder's new name, its removal, the period list) are one operation, that the next
// start finishes or undoes when it was cut short (a crash, a kill).
//
// The steps, each one step on disk:
//   1. the work folder period_edit.tmp is made in the data folder; the files of the edited folder
//      that the edit may change are kept there (kept/), then its plan is written: the files kept,
//      those that were not there, whether the edit makes the folder, moves or removes it;
//   2. the edit changes the folder's files in place (or makes the folder and fills it);
//   3. the period list as the edit leaves it is written into the work folder;
//   4. the work folder becomes period_edit.new in one rename: from here on the edit is whole on
//      disk, and one cut short is finished, not undone;
//   5. the folder takes its new name, or goes into the work folder when it is removed;
//   6. the period list takes its place (the list before kept as its backup, as every rewrite of
//      it keeps one);
//   7. the work folder goes (renamed period_edit.del, then removed).
// Cut short before step 4, the edit is undone from its plan: each kept file put back, each file
// that was not there removed, a folder the edit made removed; the work folder then goes.
//
// What step 2 has to tell the user (a change of the week shape rewrites the folder's timetables
// there, and says what each can no longer hold) is kept as the edit's words: written into the work
// folder with the period list in step 3, said from memory once step 7 is done and the folder's lock
// is let go (no record of the edit stands in the folder while its program lives without the lock);
// an edit cut short once whole is finished by the next start, which says them then.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/files/folder_file_changes.h"
#include "data/files/read_files.h"
#include "data/host/message_service.h"
#include "data/records.h"

class FolderLock;

namespace fs = std::filesystem;

// The work folders of a period edit in the data folder: period_edit.tmp while it is prepared,
// period_edit.new once whole, period_edit.del on its way out.
inline constexpr char kPeriodEditWorkFolderName[] = "period_edit";

struct PeriodEditPlan {
    // The folder whose files the edit changes in place: the data folder or a period's folder
    // directly inside it; empty when the edit changes no file of a folder.
    fs::path folder;
    // The names of the folder's files that the edit may write or remove (found whatever their case).
    std::vector<std::string> names;
    bool made = false;     // the edit makes the folder: undone, the folder goes with what is in it
    std::string movedTo;   // the folder's new name in the data folder; empty when it keeps its name
    bool removed = false;  // the folder leaves with the edit
    // The folder's files are what this program holds (the current period's tables): a table of
    // names that another program changed since this program read it stops the edit at its start
    // (FilesChangedElsewhere), before anything changes.
    bool heldHere = false;
};

// A box an edit has to say: its text and caption (UTF-8) and its flags.
struct PeriodEditWord {
    std::string text, caption;
    unsigned flags = MB_OK;
};

// While it stands, every box is kept as a word instead of being shown (each answered as its
// first button's refusal would be: OK, No or Cancel), so that step 2 of an edit, which runs under
// the folder's lock, keeps no box waiting there; the previous service is put back at its end.
class PeriodEditWordsKept : public IMessageService {
public:
    PeriodEditWordsKept();
    ~PeriodEditWordsKept() override;
    PeriodEditWordsKept(const PeriodEditWordsKept&) = delete;
    PeriodEditWordsKept& operator=(const PeriodEditWordsKept&) = delete;
    int Show(const std::string& text, const std::string& caption, unsigned flags) override;
    void Beep() override { previous_.Beep(); }
    // The words kept so far, taken out.
    std::vector<PeriodEditWord> Take() { return std::move(words_); }

private:
    IMessageService& previous_;
    std::vector<PeriodEditWord> words_;
};

// Says each word through the message service in use.
void SayPeriodEditWords(const std::vector<PeriodEditWord>& words);

// The step of a commit that failed.
enum class PeriodEditFailure {
    kNone,
    kWork,    // the work folder or the list in it could not be written
    kFolder,  // the folder could not be renamed or removed
    kList,    // the period list could not take its place
};

class PeriodEdit {
public:
    explicit PeriodEdit(const fs::path& dataFolder);
    // An edit begun and neither committed nor undone is undone.
    ~PeriodEdit();
    PeriodEdit(const PeriodEdit&) = delete;
    PeriodEdit& operator=(const PeriodEdit&) = delete;

    // Step 1 (an edit cut short before is finished or undone first). From here until the commit or
    // the undoing ends, the data folder's lock is held (data/files/folder_lock.h). False when a
    // step failed: nothing is changed then; or when another program holds the lock (Busy): that is
    // said in a box, and nothing is touched.
    [[nodiscard]] bool Begin(const PeriodEditPlan& plan);
    // After a Begin that failed: true when another program held the data folder.
    bool Busy() const { return busy_; }
    // After a Begin that failed: the tables of a folder held here (PeriodEditPlan::heldHere) that the
    // edit would change and another program changed since this program read them; nothing was
    // changed, and the folder's lock is let go (the caller names them, TellFilesChangedSinceRead).
    const std::vector<fs::path>& FilesChangedElsewhere() const { return changedFiles_; }
    // After Begin: true when it finished an edit cut short before, whose period list is now on
    // disk: the list in memory is read again before this edit changes it.
    bool FinishedEarlierEdit() const { return finishedEarlier_; }
    // After Begin: true when another program changed the period list since this one read it
    // (PeriodListChangedElsewhere): the list in memory is read again before this edit changes it.
    bool ListChangedElsewhere() const { return changedElsewhere_; }
    // After step 2: removes the files of names that were not there before the edit (the backups
    // and temporary files its conversions left beside a new period's files).
    void RemoveMadeFiles(const std::vector<std::string>& names);
    // Before Commit: words of step 2 (added after those kept before), which the commit writes with
    // the edit and says from memory once the edit is in place, its work folder gone and the folder's
    // lock let go (the next start says them when it finishes the edit cut short). An edit undone says
    // none of them.
    void KeepWords(const std::vector<PeriodEditWord>& words) { words_.insert(words_.end(), words.begin(), words.end()); }
    // Steps 3 to 7, with list written as the period list (nullptr: the list file does not change).
    // When a step fails, what the edit did is taken back, the changes of step 2 included, and the
    // failed step is returned. A step of the taking back that fails too leaves the edit for the next
    // start to finish or undo.
    [[nodiscard]] PeriodEditFailure Commit(std::vector<PeriodRec>* list);
    // Takes back step 2 and removes the work folder; what this program knows of the files goes
    // back with them.
    void Undo();
    // After a commit that removed the folder: the names of what the last step could not remove,
    // each after a line feed, which the next start removes; empty when nothing is left.
    const std::string& LeftBehind() const { return left_; }
    // The folder what LeftBehind names lies in.
    const fs::path& LeftFolder() const { return leftFolder_; }

private:
    PeriodEditFailure CommitHeld(std::vector<PeriodRec>* list);
    void Release();

    fs::path dataFolder_;
    std::unique_ptr<FolderLock> lock_;
    // While the lock is held, the edit's changes are this program's own journaled edit: neither
    // refused nor left out of the record (FolderEditScope).
    std::optional<FolderEditScope> editing_;
    // What this program knew of the planned files at Begin, and those of them another program had
    // changed since this program read them: the edit's rewrite of such a file is not taken as known.
    KnownFilesKept known_;
    std::vector<fs::path> changedBefore_;
    std::vector<fs::path> changedFiles_;
    bool busy_ = false;
    bool finishedEarlier_ = false;
    bool changedElsewhere_ = false;
    bool begun_ = false;
    void DiscardWorkFolder();

    std::string left_;
    fs::path leftFolder_;
    std::vector<PeriodEditWord> words_;
};

enum class PeriodEditRecovery {
    kNothing,     // no edit was cut short (leftovers on their way out may have gone)
    kUndone,      // an edit cut short before it was whole was undone
    kFinished,    // an edit cut short once whole was finished
    kFailed,      // a step failed: what is left is kept for the next try
    kWritingOff,  // an edit waits, but writing is off ([UPDATE] -99): nothing was done
};
// Finishes or undoes a period edit of dataFolder that was cut short; removes the folders that an
// older version's edits left beside the period folders (NAME.$0 to NAME.$99). Every step can be
// cut short again: the next call takes it up. Done only under the data folder's lock: where
// another program holds it, its edit is in hand and nothing is done (kFailed). A whole edit whose
// folder is still to move or go while its period list is missing from the work folder is damaged:
// nothing of it is done (kFailed), so that no folder is moved under a list that does not name it.
// So is a work folder of either kind whose plan stands but cannot be read (a line of no plan, a name
// that is no plain file name): it is kept as it is, its kept files with it. The words of an edit it
// finishes are said once the folder's lock is let go (WhenFolderLockGoes).

[[nodiscard]] PeriodEditRecovery RecoverCutShortPeriodEdit(const fs::path& dataFolder);
