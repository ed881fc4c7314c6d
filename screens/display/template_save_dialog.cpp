/*
 * Builds the save dialog and hands its input to CTemplateSaveModel. The constructor opens the
 * model for the screen and fills the list from its rows, DoModal runs the dialog only if that
 * opening succeeded, and OnOk passes the typed title with the layout and format to the model's
 * Save. The title travels in Shift-JIS, while Qt is given converted text.
 */
#include "screens/display/template_save_dialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"

namespace {
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
QString FromSjis(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }
}  // namespace


// The layout and format are copied into members, so Save writes the values passed here.
CTemplateSaveDlg::CTemplateSaveDlg(QWidget* owner, int screen, bool printToolMode, const DisplayLayoutRec& layout,
                                   const PrintFormatRec& format)
    : QDialog(owner), layout_(layout), format_(format) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("テンプレート保存"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("テンプレートタイトル"), this), 0, 0);
    title_ = new SjisLineEdit(this);
    SetDlgCtrlID(title_, kTitleEdit);
    title_->setMinimumWidth(320);
    grid->addWidget(title_, 0, 1, 1, 2);
    list_ = new QTableWidget(0, 3, this);
    SetDlgCtrlID(list_, kList);
    list_->setHorizontalHeaderLabels({QStringLiteral("タイトル"), QStringLiteral("日付"), QStringLiteral("時間")});
    list_->setColumnWidth(0, 200);
    list_->setColumnWidth(1, 110);
    list_->setColumnWidth(2, 100);
    list_->verticalHeader()->hide();
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setMinimumSize(440, 220);
    grid->addWidget(list_, 1, 0, 1, 3);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    SetDlgCtrlID(ok, kOk);
    SetDlgCtrlID(cancel, kCancel);
    ok->setDefault(true);
    grid->addWidget(ok, 2, 1);
    grid->addWidget(cancel, 2, 2);
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // A failed Open is only remembered here; DoModal then returns Rejected without showing the
    // window.
    opened_ = model_.Open(screen, printToolMode);
    for (const TemplateListRow& row : model_.Rows()) {
        const int r = list_->rowCount();
        list_->insertRow(r);
        // A row's title is Shift-JIS and is converted, while its date and time go to Qt as UTF-8.
        list_->setItem(r, 0, new QTableWidgetItem(FromSjis(row.title)));
        list_->setItem(r, 1, new QTableWidgetItem(Q(row.date)));
        list_->setItem(r, 2, new QTableWidgetItem(Q(row.time)));
    }
}

int CTemplateSaveDlg::DoModal() { return opened_ ? RunModalDialog(*this) : int(QDialog::Rejected); }

void CTemplateSaveDlg::OnOk() {
    // On TEMPLATE_REFUSED the dialog stays open with the title still in the field, so the user can
    // change it or cancel.
    if (model_.Save(title_->SjisText(), layout_, format_, result_) == TEMPLATE_REFUSED) return;
    accept();
}
