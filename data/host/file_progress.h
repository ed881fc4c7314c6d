#pragma once
// The file progress window (時間割作成システム) as the core drives it while data, timetable and
// layout files are read or written. The window program installs a host that shows the window;
// without one the core shows nothing and counts nothing.

// What the window says it is doing.
enum FileProgressKind : int {
    FILE_PROGRESS_DATA_READ = 1,        // データ読み込み中
    FILE_PROGRESS_DATA_WRITE = 2,       // データ書き込み中
    FILE_PROGRESS_TIMETABLE_READ = 3,   // 時間割ファイル読み込み中
    FILE_PROGRESS_TIMETABLE_WRITE = 4,  // 時間割ファイル書き込み中
    FILE_PROGRESS_HOUR_COUNT = 5,       // 時数計算実行中
    FILE_PROGRESS_WORK_TIMETABLE = 6,   // 時間割テンプファイル保存中
};

class IFileProgressHost {
public:
    virtual ~IFileProgressHost() = default;
    // Shows the window for one operation of the kind with a bar of steps steps.
    virtual void Open(int kind, int steps) = 0;
    // Moves the bar to done steps.
    virtual void Step(int done) = 0;
    // Takes the window away.
    virtual void Close() = 0;
};

// Installs the host (nullptr: no window). The host must outlive its use.
void SetFileProgressHost(IFileProgressHost* host);

// The window for the life of one operation.
class FileProgress {
public:
    FileProgress(int kind, int steps);
    ~FileProgress();
    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;
    // Moves the bar to done steps (never past the last one); repeated positions are not sent.
    void Step(int done);
    int steps() const { return steps_; }

private:
    IFileProgressHost* host_;
    int steps_;
    int shown_ = -1;
};
