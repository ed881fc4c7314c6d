#include "platform/dialog_items.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr char kCtrlIdProperty[] = "kelmorCtrlId";
}  // namespace

void SetDlgCtrlID(QWidget* item, int id) {
    if (item) item->setProperty(kCtrlIdProperty, id);
}

int GetDlgCtrlID(const QWidget* item) {
    if (!item) return 0;
    const QVariant id = item->property(kCtrlIdProperty);
    return id.isValid() ? id.toInt() : 0;
}

QWidget* GetDlgItem(QWidget* dialog, int id) {
    if (!dialog || id == 0) return nullptr;
    for (QWidget* child : dialog->findChildren<QWidget*>())
        if (GetDlgCtrlID(child) == id) return child;
    return nullptr;
}
