#include "screens/exam/free_teacher_dialog.h"

#include <array>
#include <cstdio>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/tables.h"
#include "models/exam/free_teachers.h"
#include "platform/sjis_codec.h"
#include "screens/common/sort_key_dialog.h"

namespace {

QString Name(const char* code, int bytes, bool abbreviation) {
    std::array<char, 20> text{};
    if (abbreviation) LookupCodeAbbrev(code, text);
    else LookupCodeName(code, text);
    // The first bytes, never half a character.
    char head[24] = {};
    CopySjisText(head, text.data(), bytes);
    std::string cut(head);
    const auto last = cut.find_last_not_of(' ');
    return QString::fromStdString(SjisToUtf8(last == std::string::npos ? std::string() : cut.substr(0, last + 1)));
}

}  // namespace

CFreeTeacherDlg::CFreeTeacherDlg(QWidget* parent, int absentTeacher, int day, int period)
    : QDialog(parent), absent_(absentTeacher), day_(day), period_(period) {
    setWindowTitle(QString::fromUtf8("空き先生情報"));
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(QString::fromStdString(SjisToUtf8(FreeTeacherTitle(day, period, absentTeacher))), this);
    layout->addWidget(title_);
    table_ = new QTableWidget(this);
    table_->setColumnCount(7);
    table_->setHorizontalHeaderLabels({"No.", QString::fromUtf8("先生名"), QString::fromUtf8("略号"),
                                       QString::fromUtf8("教科名"), QString::fromUtf8("クラス名"),
                                       QString::fromUtf8("非常"), QString::fromUtf8("実績")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(table_);
    auto* row = new QHBoxLayout;
    auto* confirm = new QPushButton(QString::fromUtf8("確 定(&K)"), this);
    auto* sort = new QPushButton(QString::fromUtf8("ｿｰﾄ(&S)"), this);
    auto* close = new QPushButton(QString::fromUtf8("終 了(&X)"), this);
    row->addStretch();
    row->addWidget(confirm);
    row->addWidget(sort);
    row->addWidget(close);
    layout->addLayout(row);
    connect(confirm, &QPushButton::clicked, this, [this] { OnConfirm(table_->currentRow()); });
    connect(sort, &QPushButton::clicked, this, [this] { OnSort(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { OnConfirm(r); });
    resize(560, 400);
    Rebuild();
}

void CFreeTeacherDlg::Rebuild() {
    list_ = BuildFreeTeacherList(day_, period_, sortKey);
    table_->setRowCount(int(list_.size()));
    for (int i = 0; i < int(list_.size()); ++i) {
        const TeacherRec& t = g_store.g_teachers[std::size_t(list_[std::size_t(i)])];
        char count[8];
        std::snprintf(count, sizeof count, "%2d", t.selfStudyCount);
        const QString cells[7] = {QString::number(i + 1), Name(t.code, 8, false), Name(t.code, 3, true),
                                  Name(t.subjectArea, 10, false), Name(t.homeroomClass, 10, false),
                                  QString::fromUtf8((t.flags & TEACHER_FLAG_PART_TIME) ? "○" : "　"), QString(count)};
        for (int c = 0; c < 7; ++c) table_->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    table_->resizeColumnsToContents();
}

void CFreeTeacherDlg::OnConfirm(int row) {
    if (ConfirmFreeTeacher(list_, row)) accept();
}

void CFreeTeacherDlg::OnSort() {
    CSortKeyDlg dlg(this);
    dlg.listKind = 701;
    dlg.DoModal();
    if (dlg.result < 0) return;
    sortKey = dlg.result;
    Rebuild();
}
