#pragma once
// Qt's own texts (the buttons and labels of the folder picker, the context menus of the edit
// fields) in Japanese, like everything else the program shows.

class QCoreApplication;
class QTranslator;

// Loads Qt's Japanese translations (qtbase_ja.qm from Qt's translations folder) and installs them
// into the application, which owns them. The translator installed, or nullptr when the file is not
// there (Qt's texts then stay in English).
QTranslator* InstallQtTranslations(QCoreApplication& app);
