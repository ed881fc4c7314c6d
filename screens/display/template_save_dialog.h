#pragma once
// テンプレート保存 (dialog 358): the format being edited saved as a new user template of the kind,
// under the next free number, with a title of the user's choosing; the list shows the kind's
// templates so that the user sees the titles in use (models/print/template_save.h).
#include <string>

#include <QDialog>

#include "data/host/display_layout.h"
#include "models/print/layout_file.h"
#include "models/print/template_save.h"

class QTableWidget;
class SjisLineEdit;

class CTemplateSaveDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 358;
    static constexpr int kTitleEdit = 1001;
    static constexpr int kList = 1002;
    static constexpr int kOk = 1, kCancel = 2;

    CTemplateSaveDlg(QWidget* owner, int screen, bool printToolMode, const DisplayLayoutRec& layout,
                     const PrintFormatRec& format);
    int DoModal();
    // The base name of the template written ("" none).
    const std::string& ResultName() const { return result_; }

private:
    void OnOk();

    CTemplateSaveModel model_;
    DisplayLayoutRec layout_;
    PrintFormatRec format_;
    bool opened_ = false;
    std::string result_;
    SjisLineEdit* title_ = nullptr;
    QTableWidget* list_ = nullptr;
};
