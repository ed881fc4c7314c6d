/*
 * Runs the two commands that write a timetable to a file: one files it as separated text, the
 * other exports it as CSV or XML. Both take the same path: preconditions, a modal dialog for the
 * format, a save dialog for the path, then one writer call; a return at any step leaves the later
 * ones undone. Each format dialog keeps its answer in a public member that the command reads after
 * DoModal. The writers take no entity argument, so the export narrows the shared one-entity
 * selection for the length of its call.
 */
#include "screens/common/export_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

#include "data/host/message_service.h"
#include "data/state.h"
#include "models/display/display_env.h"
#include "models/display/display_views.h"
#include "models/print/report_writer.h"
#include "models/print/timetable_text.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/output_file_dialog.h"

namespace {
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// A one-entity view exports the entity it shows: for the life of the object the selection of the
// screen's kind holds that entity alone (entity > 0 on a one-entity screen), then it is given back
// as it was. Nothing changes for an all-entity screen.
class ShownEntitySelection {
public:
    ShownEntitySelection(int screen, int entity) {
        const DisplayScreenInfo* info = FindDisplayScreen(screen);
        // Returning here leaves selection_ null, which tells the destructor that there is nothing
        // to give back.
        if (entity <= 0 || !info || info->allEntities) return;
        selection_ = &OneEntitySelection(info->kind);
        kept_ = *selection_;
        // Entities count from 1 and the array from 0: entity 3 of 5 gives 0,0,1,0,0. An entity
        // beyond the array's size leaves it all zeros.
        for (std::size_t i = 0; i < selection_->size(); ++i) (*selection_)[i] = int(i) + 1 == entity ? 1 : 0;
    }
    ~ShownEntitySelection() {
        if (selection_) *selection_ = kept_;
    }
    // A copy would write kept_ back a second time, and could do so while the export still needs
    // the narrowed selection.
    ShownEntitySelection(const ShownEntitySelection&) = delete;
    ShownEntitySelection& operator=(const ShownEntitySelection&) = delete;

private:
    std::vector<int>* selection_ = nullptr;
    std::vector<int> kept_;
};

// The file of an export or a filing, in the output dialog; alsoWritten names the files the output
// writes beside it, each checked as the file is.
bool ChooseSaveFile(QWidget* owner, int dialogId, const QString& filter, const QString& suffix, fs::path& path,
                    int exportKind = TIMETABLE_EXPORT_CSV) {
    COutputFileDialog dialog(owner, dialogId, QString(), {filter}, suffix);
    // ExportedFilesOf lists the chosen file first. It is dropped because the dialog checks that
    // one itself, and the erase needs a list that is not empty.
    dialog.alsoWritten = [exportKind](const fs::path& file) {
        std::vector<fs::path> files = ExportedFilesOf(file, exportKind);
        files.erase(files.begin());
        return files;
    };
    dialog.refusal = [exportKind](const fs::path& file) { return ExportFileRefusal(file, exportKind); };
    return dialog.Choose(path);
}

// The CSV branch leaves exportKind at its default; XML has to name its kind so that the companion
// files and the refusal check are those of an XML export.
bool ChooseExportFile(QWidget* owner, bool xml, fs::path& path) {
    return xml ? ChooseSaveFile(owner, kExportSaveDialogId, Q("XMLファイル(*.XML)"), QStringLiteral("XML"), path,
                                TIMETABLE_EXPORT_XML)
               : ChooseSaveFile(owner, kExportSaveDialogId, Q("CSV （カンマ区切り）(*.csv)"), QStringLiteral("csv"), path);
}
}  // namespace

CFilingKindDlg::CFilingKindDlg(QWidget* owner) : QDialog(owner) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("ファイリングの種類選択"));
    auto* group = new QGroupBox(Q("ﾃﾞｰﾀの形式を選択してください。"), this);
    comma_ = new QRadioButton(Q("(CSV) ｶﾝﾏの区切り文字によってﾌｨｰﾙﾄごとに区切られたﾃﾞｰﾀ"), group);
    blank_ = new QRadioButton(Q("ｽﾍﾟｰｽの区切り文字によってﾌｨｰﾙﾄごとに区切られたﾃﾞｰﾀ"), group);
    SetDlgCtrlID(comma_, kCommaRadio);
    SetDlgCtrlID(blank_, kBlankRadio);
    auto* choices = new QVBoxLayout(group);
    choices->addWidget(comma_);
    choices->addWidget(blank_);
    auto* ok = new QPushButton(Q("OK"), this);
    auto* cancel = new QPushButton(Q("ｷｬﾝｾﾙ"), this);
    SetDlgCtrlID(ok, kOkButton);
    SetDlgCtrlID(cancel, kCancelButton);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // clicked comes from the user's click and not from setChecked, so the marks DoModal sets do
    // not write kind.
    connect(comma_, &QRadioButton::clicked, this, [this] { kind = FILING_COMMAS; });
    connect(blank_, &QRadioButton::clicked, this, [this] { kind = FILING_BLANKS; });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Marks the radio of the present kind at every opening, so a kind set by the caller beforehand is
// the one shown, and is the answer if OK is pressed at once.
int CFilingKindDlg::DoModal() {
    comma_->setChecked(kind == FILING_COMMAS);
    blank_->setChecked(kind == FILING_BLANKS);
    return RunModalDialog(*this);
}

void FileTimetableCommand(QWidget* owner, int screen, const DisplayLayoutRec& layout, const PrintFormatRec& format,
                          int week, const PageBounds* maxima) {
    if (WritingSwitchedOff()) return;
    // Checked before any dialog opens, so the user is not asked for a kind and a file when the
    // format cannot be filed.
    if (CheckFilingFormat(screen, layout, maxima) != FILING_DONE) return;
    CFilingKindDlg choice(owner);
    if (choice.DoModal() != QDialog::Accepted) return;
    // Stored before the file is named: cancelling the save dialog still leaves the new kind in
    // g_report.
    g_report.g_filingKind = choice.kind;
    const bool commas = choice.kind == FILING_COMMAS;
    fs::path path;
    if (!(commas ? ChooseSaveFile(owner, kFilingSaveDialogId, Q("CSV （カンマ区切り）(*.csv)"), QStringLiteral("csv"), path)
                 : ChooseSaveFile(owner, kFilingSaveDialogId, Q("テキスト （スペース区切り）(*.txt)"),
                                  QStringLiteral("txt"), path)))
        return;
    // The result is dropped on purpose; the command ends here whatever FileTimetable returns.
    static_cast<void>(FileTimetable(layout, format, screen, week, choice.kind, path, maxima));
}

CExportFormatDlg::CExportFormatDlg(QWidget* owner) : QDialog(owner) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("ファイル形式選択"));
    csv_ = new QRadioButton(Q("CSV形式（カンマ区切り）で書き出し"), this);
    xml_ = new QRadioButton(Q("XML形式で書き出し"), this);
    SetDlgCtrlID(csv_, kCsvRadio);
    SetDlgCtrlID(xml_, kXmlRadio);
    auto* ok = new QPushButton(Q("OK"), this);
    auto* cancel = new QPushButton(Q("ｷｬﾝｾﾙ"), this);
    SetDlgCtrlID(ok, kOkButton);
    SetDlgCtrlID(cancel, kCancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(csv_);
    layout->addWidget(new QLabel(Q("　　表計算ソフト等にインポートして利用できます。"), this));
    layout->addWidget(xml_);
    layout->addWidget(new QLabel(Q("　　Webブラウザで時間割を表示できます。"), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The numbers are the ones DoModal marks the radios by and ExportTimetableCommand tests: 0 is
    // CSV, 1 is XML.
    connect(csv_, &QRadioButton::clicked, this, [this] { format = 0; });
    connect(xml_, &QRadioButton::clicked, this, [this] { format = 1; });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// With format still at -1 neither radio is marked, and OK then accepts the dialog with -1
// unchanged; the caller has to test for it.
int CExportFormatDlg::DoModal() {
    csv_->setChecked(format == 0);
    xml_->setChecked(format == 1);
    return RunModalDialog(*this);
}

void ExportTimetableCommand(QWidget* owner, int screen, const DisplayLayoutRec& layout, const PrintFormatRec& format,
                            int week, int entity) {
    // A one-entity view exports the entity it shows: none chosen, nothing to export.
    if (const DisplayScreenInfo* info = FindDisplayScreen(screen); info && !info->allEntities) {
        // Tested before the entity, so a kind with no entities returns silently instead of asking
        // for a choice that cannot be made.
        if (EntityCount(info->kind) <= 0) return;
        if (entity <= 0) {
            // The noun put into the message; a kind that is not teachers, rooms or students reads
            // as classes.
            const char* kind = info->kind == SHEET_TEACHERS ? "先生"
                               : info->kind == SHEET_ROOMS  ? "教室"
                               : info->kind == SHEET_STUDENTS ? "生徒"
                                                              : "クラス";
            ShowMessage(std::string("書き出し対象の") + kind + "が選択されていません。", "時間割表示",
                        MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    CExportFormatDlg choice(owner);
    // Preset so that the dialog opens with CSV marked and pressing OK at once exports CSV.
    choice.format = 0;
    if (choice.DoModal() != QDialog::Accepted || choice.format < 0) return;
    const bool xml = choice.format == 1;
    fs::path path;
    if (!ChooseExportFile(owner, xml, path)) return;
    // Made after both dialogs, so the selection is changed only while the file is written and a
    // cancel never touches it. It needs its name: an unnamed object would be destroyed at the end
    // of this statement, before the export reads the selection.
    const ShownEntitySelection only(screen, entity);
    static_cast<void>(ExportTimetableFile(layout, format, screen, week,
                                          xml ? TIMETABLE_EXPORT_XML : TIMETABLE_EXPORT_CSV, path,
                                          fs::path(QCoreApplication::applicationDirPath().toStdString())));
}

