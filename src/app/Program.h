#pragma once
// The window program once its QApplication exists. main() runs it; the
// start-up benchmark runs the very same start, so what it measures is what
// the physician waits for.

#include <QStringList>

#include <functional>

class QCoreApplication;
class QLocale;
class QWidget;

namespace mirelo {

// Loads Qt's own translations for `locale` into `app`, so that the standard
// dialogs and buttons (print, page set-up, file dialog, the preview's tool
// tips, the message boxes' buttons) speak the physician's language. False
// when none is installed for it; Qt's English stays then.
bool installQtTranslations(QCoreApplication &app, const QLocale &locale);

// Names the application (the caption of every message box), loads Qt's
// translations for the system's locale, builds the main
// window, whose start-up runs on `arguments` (the command-line arguments
// without the program name), shows it and runs the event loop until the
// window closes; gives the event loop's result. `shown`, when given, is called with the window right after
// it is shown, before the event loop starts.
int runProgram(const QStringList &arguments, const std::function<void(QWidget &)> &shown = {});

} // namespace mirelo
