#pragma once
// The main window: the form that shows the referral letter, start-up and the
// commands behind its buttons.
//
// The window guards the physician's work: closing it, 新規, 保存から and
// 今日の紹介状に使う ask
// before they drop a letter changed since it was loaded, and its save asks
// before it files the letter under another patient or in place of another
// letter written today.

#include "ereferral/ReferralSave.h"
#include "letter/ExtraExportLines.h"
#include "letter/Letter.h"
#include "letter/RunContext.h"
#include "print/PrintCommands.h"
#include "saved/SaveGuards.h"
#include "startup/StartUp.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace mirelo {

class Host;
class LetterForm;
class PhraseMenu;
class WindowHost;
class WindowZoom;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The window shows the letter `started` opens with and tells its
    // problems, while it is still hidden; `host` answers the dialogs (none:
    // the window's own message boxes and file dialog).
    explicit MainWindow(const StartUp &started, Host *host = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    LetterForm &form() { return *m_form; }
    PhraseMenu &phrases() { return *m_phrases; }
    WindowZoom &zoom() { return *m_zoom; }
    const RunContext &state() const { return m_state; }

public slots:
    void newFromPatientNumber();   // 新規: import the export of the typed patient number
    void printAll();               // 全て印刷: preview of the whole letter
    void printWithoutLetterText(); // 紹介文以外印刷: writing lines in place of the letter text
    void saveAndClose();           // txtで保存終了: save the letter and end the program
    void openSaved();              // 保存から: fill the window from a saved letter
    void showHistory();            // 履歴: the patient's earlier letters, to open or to use for today's

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addPageRowCounters(QWidget *page);
    void print(PrintKind kind);
    // Fills the window from the saved letter at `path`, as 保存から does
    // once its file is chosen.
    void openSavedFile(const QString &path);
    // 今日の紹介状に使う: the earlier letter's destination, purpose, text and
    // remarks into the letter shown, which becomes a new letter.
    void reuseEarlierLetter(const QString &path);

    // The letter differs from what was last loaded (ファイル名 and the ticks
    // aside); compared as the controls show it, without laying out rows.
    bool letterChanged() const;
    // Asks before a command drops a changed letter; true when it may go on.
    bool mayDropChanges(const QString &question);
    // Asks whether to discard what `text` names; true when the physician agrees.
    bool askToDiscard(const QString &text);
    // The letter now shown came from outside: it is the one the guards compare with.
    void letterLoaded(const OpenedLetter &opened);

    // With densipath= set, the dialog 電子紹介状 before the save: what goes
    // with the letter, or nothing when the physician cancelled.
    std::optional<DocumentRequest> askForDocument(const Letter &letter);

    std::unique_ptr<WindowHost> m_ownHost;
    Host *m_host;
    RunContext m_state;
    LetterForm *m_form;
    PhraseMenu *m_phrases = nullptr; // the letter text's phrases
    WindowZoom *m_zoom;
    LetterOrigin m_origin;
    OpenedLetter m_opened;      // the saved letter 保存から read, which the save continues
    QStringList m_loaded;       // the letter as last loaded, as the form showed it (LetterForm::shownTexts)
    QStringList m_loadedReused; // of it, the fields an earlier letter gives when reused
    bool m_saving = false;      // the save is running: the close it ends with asks nothing

    // For the electronic referral: the settings as start-up read them, and
    // the export's lines the settings name, of the patient they were read for.
    Clinic m_clinic;
    ExtraExportTexts m_extras;
    QByteArray m_extrasNumber;
};

} // namespace mirelo
