#pragma once
// The print preview of one print command. It is not modal: the main window
// stays usable while it is open, and each print command opens a preview of
// its own. The dialog owns its page and its printer (Qt's dialog makes and
// deletes the printer it paints on) and deletes itself when closed; the
// command that opened it has long returned by then.

#include "app/Host.h"
#include "letter/Result.h"
#include "print/LetterPage.h"
#include "print/PrintCommands.h"

#include <QPrintPreviewDialog>

#include <functional>

class QPrinter;

namespace mirelo {

// The letter as the window shows it now.
using LetterSource = std::function<Result<Letter>()>;

class PrintPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // The page is built for `kind` from `letter` now (the letter text is read
    // once, here); every generation, at opening and at each print, fills it
    // anew from the letter `source` gives then, and its messages are shown
    // through `host` once the page is painted. `host` and `source` must
    // outlive the dialog: they are the main window's, and the window is the
    // dialog's parent.
    PrintPreview(const Letter &letter, LetterSource source, Host &host, PrintKind kind, QWidget *parent);

    const LetterPage &page() const { return m_page; }

    // A print has gone out: the preview stays open, so that the letter can be
    // printed again from it, until the user closes it.
    void done(int result) override;

private:
    // Ctrl+P prints, Tab reaches the print and page set-up buttons, Escape
    // closes (the dialog's own key).
    void setUpKeys();
    void nameControls();
    void generate(QPrinter *target);
    // Shows the messages of a generation, after the paint request that made them.
    void showLater(const QStringList &messages, bool asErrors);

    LetterSource m_source;
    Host &m_host;
    LetterPage m_page;
};

// Builds the preview for a print command and shows it maximized; returns at once.
PrintPreview *openPrintPreview(const Letter &letter, LetterSource source, Host &host, PrintKind kind, QWidget *parent);

} // namespace mirelo
