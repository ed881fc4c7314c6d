#pragma once
// 読込/書込 (359): the categories of the basic data written into a folder as exchange files
// (書出し) or read back from one into the data folder (読込). The files are models/periods/
// shared_entry; the dialog asks, confirms and reports.
#include <filesystem>

#include <QDialog>

#include "models/periods/shared_entry.h"

class CPathLabel;
class QCheckBox;

class CImportExportDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 359;
    static constexpr int kCheckIds[kSharedCategoryCount] = {1029, 1031, 1032, 1033, 1034, 1035};
    static constexpr int kFolderLabel = 1169;
    static constexpr int kBrowseId = 1165;
    static constexpr int kImportId = 1164;
    static constexpr int kExportId = 1163;

    explicit CImportExportDlg(QWidget* parent);
    int DoModal();
    // The folder shown (as 参照 chose it); the check boxes are enabled with it.
    void SetFolder(const std::filesystem::path& folder);
    void OnBrowse();
    void OnImport();
    void OnExport();

private:
    SharedSelection Selection() const;
    bool Refused(const char* emptyFolderText);
    std::filesystem::path folder_;
    CPathLabel* label_;
    QCheckBox* checks_[kSharedCategoryCount];
};
