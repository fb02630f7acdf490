#pragma once
// The main window: the controls that hold the referral letter, start-up and
// the five commands behind its buttons. Controls are placed at fixed pixel
// positions; each keeps its name of the layout (Edit1, ComboBox1 ...) as its
// objectName, and the letter logic reaches them only through fields().
//
// The window guards the physician's work: closing it, 新規 and 保存から ask
// before they drop a letter changed since it was loaded, and its save asks
// before it files the letter under another patient or in place of another
// letter written today.

#include "letter/LetterContext.h"
#include "print/PrintCommands.h"
#include "saved/SaveGuards.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace mirelo {

class WidgetLetterFields;
class WindowHost;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `arguments` are the command-line arguments without the program name;
    // `host` answers the dialogs and gives today's date (none: the window's own
    // message boxes, file dialog and the local date). Start-up runs before the
    // constructor returns, while the window is still hidden.
    explicit MainWindow(const QStringList &arguments = {}, Host *host = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    LetterFields &fields();
    const WindowState &state() const { return m_state; }

public slots:
    void newFromPatientNumber();   // 新規: import the export of the typed patient number
    void printAll();               // 全て印刷: preview of the whole letter
    void printWithoutLetterText(); // 紹介文以外印刷: writing lines in place of the letter text
    void saveAndClose();           // txtで保存終了: save the letter and end the program
    void openSaved();              // 保存から: fill the window from a saved letter

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void print(PrintKind kind);
    void fillDesignTimeItems();
    LetterContext context();

    // What the controls show, ファイル名 first; the work-folder display and the
    // ticks, which no save keeps, are left out.
    QStringList shownLetter() const;
    // The letter differs from what was last loaded (ファイル名 aside, which the
    // physician types to load the next patient).
    bool letterChanged() const;
    // Asks before a command drops a changed letter; true when it may go on.
    bool mayDropChanges(const QString &question);
    // The letter now shown came from outside: it is the one the guards compare with.
    void letterLoaded(const QString &openedFile);

    std::unique_ptr<WindowHost> m_ownHost;
    Host *m_host;
    WindowState m_state;
    std::unique_ptr<WidgetLetterFields> m_fields;
    LetterOrigin m_origin;
    QStringList m_loadedLetter; // shownLetter() when the letter was last loaded
    bool m_saving = false;      // the save is running: the close it ends with asks nothing
};

} // namespace mirelo
