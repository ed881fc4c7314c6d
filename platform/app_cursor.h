#pragma once
// The program's own mouse pointer (cursor 139): over the client area of every screen and of the
// program's dialogs the pointer is this one; over captions and borders it stays the system's, and
// the platform's standard dialogs (files, printing, fonts) keep theirs. An edit field shows its text
// cursor over itself as usual.
class QCursor;
class QDialog;
class QWidget;

// The pointer itself: a dark blue arrow with a black edge and a white rim, its hot spot at the tip.
const QCursor& AppCursor();
// Gives the widget's client area the program's pointer (its children inherit it).
void AppSetCursor(QWidget& widget);
// A dialog of the program gets the pointer; a standard dialog of the platform keeps its own.
void AppSetDialogCursor(QDialog& dialog);

// While a long count runs on a screen: the wait pointer, the program's pointer again afterwards,
// on every path out.
class AppWaitCursor {
public:
    explicit AppWaitCursor(QWidget& widget);
    ~AppWaitCursor();
    AppWaitCursor(const AppWaitCursor&) = delete;
    AppWaitCursor& operator=(const AppWaitCursor&) = delete;

private:
    QWidget& widget_;
};
