#pragma once
// The add-lesson dialog (dialog 158, 追加（普通科目） / 追加（特別科目）): a lesson or special subject is
// chosen in the left list and, where it is shared, its classes marked in the class list on the
// right; 登録 makes the pieces and tells the owner, and the dialog stays for the next one.
#include <functional>
#include <vector>

#include <QDialog>

#include "ui/list_painters.h"
#include "ui/master_code_list.h"

class CScreenCanvas;
class QPushButton;
class TableScrollBar;

// Sent to the owner after every registration that made pieces.
inline constexpr int WM_PIECES_ADDED = 0x40A;

class CAddLessonDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 158;
    static constexpr int kCloseId = 108;     // 終 了
    static constexpr int kRegisterId = 415;  // 登 録
    static constexpr int kCancelId = 468;    // 取 消
    static constexpr int kLessonBarId = 418;
    static constexpr int kClassBarId = 419;

    // mode: AddLessonMode; ownerScreen: 308 or 309 (the captions of the messages); entity: the
    // teacher (modes 0, 1) or class (modes 2, 3).
    CAddLessonDlg(QWidget* owner, int mode, int ownerScreen, int entity);
    ~CAddLessonDlg() override;

    // Told with WM_PIECES_ADDED after each registration.
    std::function<void(int message)> onPiecesAdded;

    int DoModal();
    void InitDialog();
    void OnLButtonDown(int x, int y);
    // Clicks on a row (0-based) of the lesson list or of the class list, as the user makes them.
    void ClickLessonRow(int row);
    void ClickClassRow(int row);
    // 登録 and 取消.
    int OnRegister();
    void OnCancel();

    bool ClassListShown() const { return classListShown_; }
    bool ButtonsShown() const { return buttonsShown_; }
    // The marked classes (1-based).
    std::vector<int> MarkedClasses() const;
    int LessonRowCount() const { return lessons_.rowCount; }
    const QImage& Picture() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Paint(IDrawContext& dc);
    void ShowLessonOnly();
    void ShowChoice(bool classes);
    void ClearMarks();

    int mode_;
    int ownerScreen_;
    int entity_;
    CLessonListTable lessons_;
    CMasterCodeList classes_;
    CScreenCanvas* canvas_ = nullptr;
    TableScrollBar* lessonBar_ = nullptr;
    TableScrollBar* classBar_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* register_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool classListShown_ = false;
    bool buttonsShown_ = false;
    int chosenRow_ = -1;
};
