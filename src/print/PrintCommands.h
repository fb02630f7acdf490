#pragma once
// The two print commands: which page they build. The preview itself is the
// window's business (src/app/PrintPreview.h); mirelo-batch writes a PDF.

#include "letter/Letter.h"
#include "letter/Result.h"
#include "print/LetterPage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QPageLayout;
class QPagedPaintDevice;

namespace mirelo {

enum class PrintKind {
    All,              // 全て印刷: the letter text printed, no writing lines
    WithoutLetterText // 紹介文以外印刷: writing lines in place of the letter text
};

// What a print command does before its preview opens: a new page, the writing
// lines and the letter text box set for the command, the prescription area's
// writing lines switched off when Prescriptions holds any entry. LetterBody is
// read here, once: every print from the same preview keeps this letter text.
LetterPage createPrintPage(const Letter &letter, PrintKind kind);

// The page of a print command filled from the letter as it stands now
// (fillPage), as every generation of the page begins: when the preview opens
// and again at every print from it. Gives what the physician is to see before
// the page is drawn: the filling's messages (tooManyDiseasesMessage() ...),
// then pageFontMissingMessage() when the page's font is missing, as printPage
// then draws nothing.
[[nodiscard]] QStringList fillPrintPage(LetterPage &page, const Letter &letter);

// Draws the filled page onto the device (a printer, the preview's or a PDF
// writer), which must be set up by applyPageSettings or letterPageLayout.
// A Failure (pageNotDrawnMessage()) when the page's font is missing, as a
// page is never drawn in a face without the letter's characters, or when the
// device cannot be painted on.
Result<void> printPage(const LetterPage &page, QPagedPaintDevice &device);

// The rows the page prints at most of a multi-line field: the letter text
// (24), the remarks (2) and the clinic's address (3). Other fields: 0.
int pageRowsFor(Field field);

// Whether the page of a print command, filled from the letter as it stands,
// prints the whole letter; or what it will not print: one line for each field
// with rows past its box or a text cut at its room, under a heading, which
// the print commands show before the page and then go on. The filling's own
// messages are not told here; fillPrintPage() gives them.
Result<void> printsWhole(const Letter &letter, PrintKind kind);

// printsWhole()'s lines without its heading ("紹介文：6行"); none when
// the letter prints whole.
QStringList notPrintedLines(const Letter &letter, PrintKind kind);

// The filled page drawn as a one-page PDF in memory, laid out by `layout` at
// `resolution` dots per inch (0: the PDF writer's own); printPage()'s Failure
// when it cannot be drawn.
Result<QByteArray> pagePdf(const LetterPage &page, const QPageLayout &layout, int resolution = 0);

// Renders the page as the print command would print it into a one-page A4
// PDF at `path`, written whole or not at all (see writeFileAtomically). Gives
// the filling's messages; a Failure when the file could not be written, with
// the filling's messages and then pdfNotWrittenMessage. Drawing text needs a
// QGuiApplication (offscreen will do); without one nothing is written.
Result<QStringList> writePagePdf(const Letter &letter, PrintKind kind, const QString &path);

// What a print that gives the filling's messages has to tell: those
// messages, or the failure's.
QStringList printMessages(const Result<QStringList> &printed);

// The page as 全て印刷 prints it, as a one-page A4 PDF in memory (pagePdf()),
// with what it has no room for (notPrintedLines()): the page the save puts
// inside the electronic referral. Needs a QGuiApplication, as writePagePdf()
// does.
struct PrintedPage {
    Result<QByteArray> pdf;
    QStringList notPrinted;
};
PrintedPage printedPage(const Letter &letter);

// "PDFファイルに書き込めません: FILE", shown when a PDF of the page could not be written.
QString pdfNotWrittenMessage(const QString &path);

// "印刷ページを描画できません", shown when the page could not be drawn for a printer.
QString pageNotDrawnMessage();

} // namespace mirelo
