/*
 * Builds and runs the two modal dialogs that start a new data set, and makes them available
 * through two registered callbacks. The first dialog checks the title and folder, has the folder
 * marked as a data set in the making, and only then points the folders, title and week shape in
 * g_settings at it. Its callback hands back the kind of data set and the automatic-pieces flag.
 * The second dialog writes the standard data into g_settings.g_dataFolder, so that folder must be
 * set before it executes. Both fill their explanation box from a marked section of a text in the
 * standard data folder.
 */
#include "screens/periods/new_data_dialogs.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "data/files/folder_lock.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "models/periods/new_data_set.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "shell/screen_views.h"
#include "shell/standard_data.h"
#include "ui/layout.h"
#include "ui/link_labels.h"

namespace {

constexpr char kSettingCaption[] = "データ設定";
// The longest title of a data set, in Shift-JIS bytes.
constexpr int kTitleMaxBytes = 40;

// A read-only text on the light yellow of the dialogs' explanations, filled from a section of
// Rarirido.dat.
QPlainTextEdit* ExplanationText(QWidget* parent, int id, const char* start, const char* end) {
    auto* text = new QPlainTextEdit(parent);
    text->setReadOnly(true);
    SetDlgCtrlID(text, id);
    text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(255,255,224); }"));
    // The section is converted from Shift-JIS, and its CRLF line ends become single newlines, so
    // that one line of the file is one line of the widget.
    text->setPlainText(QString::fromStdString(SjisToUtf8(DialogTextSection(StandardDataFolder(), start, end)))
                           .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // As wide as the longest line, so that the text breaks only where its file breaks it; a line
    // wider than half the screen wraps.
    const QFontMetrics metrics = text->fontMetrics();
    // The floor of 46 digit widths keeps a short or empty section from giving a narrow box: with
    // digits 8 pixels wide it is 368 pixels before the frame is added.
    int widest = metrics.horizontalAdvance(QLatin1Char('0')) * 46;
    const QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    // Frame and document margin count on both sides, then the scroll bar and 2 spare pixels. With
    // a frame of 1, a margin of 4 and a scroll bar of 16 that is 2 * 5 + 16 + 2 = 28. Without it
    // the longest line would wrap.
    const int chrome = 2 * (text->frameWidth() + static_cast<int>(text->document()->documentMargin())) +
                       text->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    int width = widest + chrome;
    // Without a primary screen there is nothing to measure against, and the width stays uncapped.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width() / 2);
    text->setMinimumWidth(width);
    return text;
}

// The folder a new data set is written in, as the user knows it: the whole path (a data folder
// kept as "." is the installation folder), with the typed folder name below it.
std::filesystem::path WrittenFolder(const std::filesystem::path& target, const std::string& name) {
    // The error_code overload reports a failure instead of throwing; the target is then shown as
    // it was given.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(target, ec);
    if (ec) folder = target;
    if (!name.empty()) folder /= name;
    folder = folder.lexically_normal();
    // lexically_normal turns "/data/." into "/data/", which has no file name; parent_path drops
    // the trailing separator and gives "/data". A bare root has no relative path and is left as it
    // is.
    if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    return folder;
}

// The lambda runs while the program's static objects are initialised, so both callbacks are in
// place without anyone calling in here. The constant exists only to make that happen.
const bool kInstalled = [] {
    RegisteredNewDataDialog() = [](QWidget* owner, int& kind, int& autoPieces) {
        // The data folder is read at each call, so the dialog starts from the folder in use at
        // that moment.
        CNewDataDlg dialog(owner, g_settings.g_dataFolder);
        // On any result but IDOK the caller's kind and autoPieces keep the values they came in
        // with.
        if (dialog.DoModal() != IDOK) return false;
        kind = dialog.Kind();
        autoPieces = dialog.AutoPieces();
        return true;
    };
    RegisteredStandardClassDialog() = [](QWidget* owner) {
        CStandardClassDlg dialog(owner);
        return dialog.DoModal() == IDOK;
    };
    return true;
}();

}  // namespace

// Puts the fields on the left and the explanation with the buttons on the right. Every control is
// created whatever the edition, so OnExecute can read all the member pointers; the junior-high
// groups are merely hidden when g_edition is not 3. Nothing reaches the disk or g_settings from
// here.
CNewDataDlg::CNewDataDlg(QWidget* parent, const std::filesystem::path& target) : QDialog(parent), target_(target) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("新規データ"));
    const bool juniorHigh = g_settings.g_edition == 3;
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left);
    auto* fields = new QGridLayout;
    left->addLayout(fields);
    fields->addWidget(new QLabel(QStringLiteral("タイトル"), this), 0, 0);
    title_ = new SjisLineEdit(this);
    title_->setMaxLength(kTitleMaxBytes);
    SetDlgCtrlID(title_, kTitleEdit);
    fields->addWidget(title_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("対象ディレクトリ"), this), 1, 0);
    auto* targetLabel = new CPathLabel(this);
    // An empty name shows the target itself, which is also what the label returns to when the
    // folder field is cleared.
    targetLabel->SetLabelPath(WrittenFolder(target_, {}));
    targetLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 36);
    targetLabel->setMinimumHeight(fontMetrics().height() + 4);
    SetDlgCtrlID(targetLabel, kTargetLabel);
    fields->addWidget(targetLabel, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("フォルダ名"), this), 2, 0);
    folder_ = new SjisLineEdit(this);
    SetDlgCtrlID(folder_, kFolderEdit);
    fields->addWidget(folder_, 2, 1);
    // The folder that 実行 will write follows the name as it is typed.
    connect(folder_, &QLineEdit::textChanged, this, [this, targetLabel](const QString& name) {
        // Trimmed in the same way as in OnExecute, so blanks around the name do not make the label
        // differ from the name that is checked.
        targetLabel->SetLabelPath(WrittenFolder(target_, name.trimmed().toStdString()));
    });

    auto* shape = new QGroupBox(QStringLiteral("時間割作成モード"), this);
    auto* shapeLayout = new QVBoxLayout(shape);
    shapes_ = new QButtonGroup(this);
    static const char* const kShapes[3] = {"完全学校週5日制 ( 5 + 5 )", "隔週5日制 ( 6 + 5 )", "週時間割 ( 1 ～ 7 )"};
    // The loop index becomes the button's id, and OnExecute stores that id as g_alternateSaturday:
    // 0 for 5 + 5, 1 for 6 + 5, 2 for weekly. The order of kShapes must therefore stay in step
    // with kWeekShapeIds.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(kShapes[i]), shape);
        SetDlgCtrlID(radio, kWeekShapeIds[i]);
        shapes_->addButton(radio, i);
        shapeLayout->addWidget(radio);
    }
    shapes_->button(0)->setChecked(true);
    left->addWidget(shape);

    auto* standard = new QGroupBox(QStringLiteral("中学校標準データ"), this);
    auto* standardLayout = new QHBoxLayout(standard);
    useStandard_ = new QRadioButton(QStringLiteral("使用する"), standard);
    SetDlgCtrlID(useStandard_, kUseStandardId);
    auto* noStandard = new QRadioButton(QStringLiteral("使用しない"), standard);
    SetDlgCtrlID(noStandard, kNoStandardId);
    standardLayout->addWidget(useStandard_);
    standardLayout->addWidget(noStandard);
    useStandard_->setChecked(true);
    auto* pieces = new QGroupBox(QStringLiteral("自動コマ作成"), this);
    auto* piecesLayout = new QHBoxLayout(pieces);
    autoPieces_box_ = new QCheckBox(QStringLiteral("作成する"), pieces);
    SetDlgCtrlID(autoPieces_box_, kAutoPiecesId);
    autoPieces_box_->setChecked(true);
    piecesLayout->addWidget(autoPieces_box_);
    // Connected after the radio button was checked, which is fine because the check box starts
    // enabled. Disabling it does not clear its tick, so OnExecute must look at the radio button as
    // well.
    connect(useStandard_, &QRadioButton::toggled, autoPieces_box_, &QCheckBox::setEnabled);
    left->addWidget(standard);
    left->addWidget(pieces);
    // Hidden buttons keep their checked state, so in the other editions "use" is still checked;
    // that is why OnExecute tests the edition too.
    standard->setVisible(juniorHigh);
    pieces->setVisible(juniorHigh);

    auto* right = new QVBoxLayout;
    layout->addLayout(right);
    right->addWidget(ExplanationText(this, kTextEdit, juniorHigh ? "[MSG1S]" : "[MSG2S]", juniorHigh ? "[MSG1E]" : "[MSG2E]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* execute = new QPushButton(QStringLiteral("実行(&G)"), this);
    execute->setDefault(true);
    SetDlgCtrlID(execute, kExecuteId);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    SetDlgCtrlID(cancel, kCancelId);
    buttons->addWidget(execute);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    connect(execute, &QPushButton::clicked, this, &CNewDataDlg::OnExecute);
    // Cancelling leaves g_settings, kind_ and autoPieces_ untouched.
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

int CNewDataDlg::DoModal() {
    CenterOverOwner(this);
    return RunModalDialog(*this);
}

// Works in a fixed order: check the input, record the new data set, begin it in its folder, and
// change g_settings last. Each failure returns with the dialog still open and the settings
// unchanged, so the user can correct the input and try again.
void CNewDataDlg::OnExecute() {
    bool ok = true;
    const std::string title = Utf8ToSjis(title_->text().toStdString(), &ok);
    // The limit counts bytes after conversion: 20 full-width characters at two bytes each make 40
    // and pass, 21 make 42 and are refused. A title that fails to convert gets the same message.
    if (!ok || title.size() > std::size_t(kTitleMaxBytes)) {
        ShowMessage("タイトルは全角20文字以内で入力してください。", "新規", MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::filesystem::path folder;
    // An empty refusal means the name is accepted; folder then holds the path used in all the
    // steps below.
    const std::string refusal = NewDataFolderRefusal(target_, folder_->text().trimmed().toStdString(), folder);
    // Recognised by its exact wording, so this text must match the one NewDataFolderRefusal
    // returns. If the two drift apart, the message still appears, but through the general branch
    // with the other caption.
    if (refusal == "翠環のデータが存在します。") {
        ShowMessage(refusal, kSettingCaption, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        return;
    }
    if (!refusal.empty()) {
        ShowMessage(refusal, "新規", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The folder is marked as a new data set in the making until its school information is
    // written: a cancel or a crash before then leaves nothing that the next start takes for data.
    ClearFolderLockRefusal();
    // Recorded in the installation's folder first, so that the next start finds it whatever the
    // settings name, a run cut short anywhere on its way.
    const std::filesystem::path& install = g_settings.g_installFolder;
    // With writing switched off or no installation folder there is nothing to record in, and the
    // steps below go on without a record.
    const bool record = !WritingSwitchedOff() && !install.empty();
    const bool standard = g_settings.g_edition == 3 && useStandard_->isChecked();
    // Automatic pieces go only with the standard data, whatever the check box shows.
    const bool autoPieces = standard && autoPieces_box_->isChecked();
    // A record that is not wanted counts as made, so that only a real failure to record stops the
    // work.
    const bool recorded = !record || RecordNewDataSet(install, folder, autoPieces);
    // The short circuit keeps BeginNewDataSet from touching the folder when the record could not
    // be made.
    if (!recorded || !BeginNewDataSet(folder)) {
        // Takes back the record only if it was made a moment ago; left in place, it would name a
        // data set that was not begun.
        if (record && recorded) ForgetNewDataSet(install);
        // Another program that holds the folder is named; nothing was written into it.
        if (const FolderLockHolder& holder = LastFolderLockRefusal(); !holder.host.empty() || !holder.since.empty() || !holder.error.empty())
            TellFolderBusy(holder, "新規");
        else
            ShowMessage("ﾃﾞｨﾚｸﾄﾘの作成はできません。", "新規", MB_OK | MB_ICONINFORMATION);
        return;
    }
    auto& s = g_settings;
    // All three folders move together, and only once the new data set has been begun.
    s.g_dataFolder = s.g_fileFolder = s.g_timetableFolder = folder;
    // Kept in Shift-JIS, the form whose length was checked above.
    s.g_dataTitle = title;
    // checkedId() is -1 when no button is checked; that falls back to 0, the 5 + 5 week.
    s.g_alternateSaturday = shapes_->checkedId() < 0 ? 0 : shapes_->checkedId();
    kind_ = standard ? 5 : 4;
    autoPieces_ = autoPieces ? 1 : 0;
    done(IDOK);
}

// Offers a class count for each grade, 4 to begin with, and a choice of naming. The only button is
// the one that executes; there is no cancel button beside it.
CStandardClassDlg::CStandardClassDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("中学校ｸﾗｽ情報"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left);
    auto* counts = new QGroupBox(QStringLiteral("ｸﾗｽ数"), this);
    auto* countsLayout = new QGridLayout(counts);
    static const char* const kGrades[3] = {"1年", "2年", "3年"};
    for (int g = 0; g < 3; ++g) {
        countsLayout->addWidget(new QLabel(QString::fromUtf8(kGrades[g]), counts), g, 0);
        counts_[g] = new QLineEdit(QStringLiteral("4"), counts);
        // Limits typing to whole numbers from 0 to 999; the validator belongs to its edit and is
        // deleted with it.
        counts_[g]->setValidator(new QIntValidator(0, 999, counts_[g]));
        counts_[g]->setAlignment(Qt::AlignRight);
        counts_[g]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        SetDlgCtrlID(counts_[g], kCountEdits[g]);
        countsLayout->addWidget(counts_[g], g, 1);
    }
    left->addWidget(counts);
    auto* naming = new QGroupBox(QStringLiteral("ｸﾗｽ名"), this);
    auto* namingLayout = new QVBoxLayout(naming);
    auto* digits = new QRadioButton(QStringLiteral("数字 1-1"), naming);
    SetDlgCtrlID(digits, kDigitsId);
    letters_ = new QRadioButton(QStringLiteral("英字 1-A"), naming);
    SetDlgCtrlID(letters_, kLettersId);
    digits->setChecked(true);
    namingLayout->addWidget(digits);
    namingLayout->addWidget(letters_);
    left->addWidget(naming);
    auto* right = new QVBoxLayout;
    layout->addLayout(right);
    right->addWidget(ExplanationText(this, kTextEdit, "[MSG3S]", "[MSG3E]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* execute = new QPushButton(QStringLiteral("実行(&G)"), this);
    execute->setDefault(true);
    SetDlgCtrlID(execute, kExecuteId);
    buttons->addWidget(execute);
    right->addLayout(buttons);
    connect(execute, &QPushButton::clicked, this, &CStandardClassDlg::OnExecute);
}

int CStandardClassDlg::DoModal() { return RunModalDialog(*this); }

void CStandardClassDlg::OnExecute() {
    ClassCounts counts{};
    // toInt gives 0 for an empty field, so a grade left blank counts as having no classes.
    for (int g = 0; g < 3; ++g) counts[std::size_t(g)] = counts_[g]->text().toInt();
    const int naming = letters_->isChecked() ? kNamingLetters : kNamingDigits;
    // The counts and the naming are judged together before anything is written; a refusal leaves
    // the dialog open with the entries as typed.
    const std::string refusal = StandardClassRefusal(counts, naming);
    if (!refusal.empty()) {
        ShowMessage(refusal, kSettingCaption, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        return;
    }
    // Set only after the counts are accepted, so a refused entry does not change the capacity.
    g_settings.g_classCapacity = kNewDataClassCapacity;
    std::string failure;
    if (!WriteStandardData(StandardDataFolder(), g_settings.g_dataFolder, counts, naming, failure))
        ShowMessage(failure, kSettingCaption, MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
    done(IDOK);
}
