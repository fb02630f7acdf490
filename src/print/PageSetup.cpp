#include "print/PageSetup.h"

#include "print/LetterPage.h"

#include <QPageSize>
#include <QPrinter>

namespace mirelo {

QPageLayout letterPageLayout()
{
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, PageSettings::marginsMm(),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

void applyPageSettings(QPrinter &printer)
{
    printer.setPageLayout(letterPageLayout());
    printer.setFullPage(true);
    printer.setCopyCount(PageSettings::copies);
    printer.setCollateCopies(false);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setDocName(QString());
    printer.setCreator(QString());
    // Only Windows lists a printer's paper sources; elsewhere the print engine
    // keeps the setting and uses it where the device has such a source.
#if defined(Q_OS_WIN)
    if (printer.supportedPaperSources().contains(QPrinter::Upper))
        printer.setPaperSource(QPrinter::Upper);
#else
    printer.setPaperSource(QPrinter::Upper);
#endif
}

} // namespace mirelo
