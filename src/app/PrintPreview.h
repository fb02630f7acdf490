#pragma once
// The print preview of one print command. It is not modal: the main window
// stays usable while it is open, and each print command opens a preview of
// its own. The dialog owns its page and its printer (Qt's dialog makes and
// deletes the printer it paints on) and deletes itself when closed; the
// command that opened it has long returned by then.

#include "letter/LetterContext.h"
#include "print/LetterPage.h"
#include "print/PrintCommands.h"

#include <QPrintPreviewDialog>

class QPrinter;

namespace mirelo {

class PrintPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // The page is built for `kind` now (the letter text is read once, here);
    // every generation, at opening and at each print, fills it anew from the
    // letter as it stands then. `ctx` must outlive the dialog: it is the main
    // window's, and the window is the dialog's parent.
    PrintPreview(const LetterContext &ctx, PrintKind kind, QWidget *parent);

    const LetterPage &page() const { return m_page; }

    // A print has gone out: the preview stays open, so that the letter can be
    // printed again from it, until the user closes it.
    void done(int result) override;

private:
    void generate(QPrinter *target);

    LetterContext m_ctx;
    LetterPage m_page;
};

// Builds the preview for a print command and shows it maximized; returns at once.
PrintPreview *openPrintPreview(const LetterContext &ctx, PrintKind kind, QWidget *parent);

} // namespace mirelo
