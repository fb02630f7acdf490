#include "print/QueuePrint.h"

#include "print/PageSetup.h"
#include "print/PrinterSetup.h"

#include <QPrinter>
#include <QPrinterInfo>

#ifdef MIRELO_HAVE_CUPS
#include "print/CupsJob.h"
#endif

namespace mirelo {

QString printerNotFoundMessage(const QString &printer)
{
    return QStringLiteral("プリンタ「%1」が見つかりません").arg(printer);
}

QString noDefaultPrinterMessage()
{
    return QStringLiteral("既定のプリンタがありません");
}

QString printRefusedMessage(const QString &printer, const QString &cause)
{
    const QString message = QStringLiteral("プリンタ「%1」が印刷を受け付けません").arg(printer);
    return cause.isEmpty() ? message : message + QStringLiteral(": ") + cause;
}

PrintedToQueue printToQueue(const Letter &letter, PrintKind kind, const QString &queue)
{
    QPrinterInfo info = queue.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(queue);
    // An instance ("queue/instance") the queue does not have is no printer:
    // the lookup would give the queue itself.
    if (queue.contains(u'/') && !QPrinterInfo::availablePrinterNames().contains(queue))
        info = QPrinterInfo();
    if (info.isNull())
        return {false, {queue.isEmpty() ? noDefaultPrinterMessage() : printerNotFoundMessage(queue)}};
    QPrinter printer(info, QPrinter::HighResolution);
    applyPageSettings(printer);
    if (const Result<void> prepared = preparePrinter(printer, letter); !prepared)
        return {false, prepared.messages()};

    LetterPage page = createPrintPage(letter, kind);
    PrintedToQueue printed;
#ifdef MIRELO_HAVE_CUPS
    // The page is made in memory, as the PDF file is, and handed to the queue
    // with its answer read.
    const GeneratedPdf generated = generatePagePdf(page, letter, printer.pageLayout(), printer.resolution());
    printed.messages = generated.messages;
    if (!generated.pdf) {
        printed.messages << pageNotDrawnMessage();
    } else if (const std::optional<QString> cause = sendPdfToCups(
                   info.printerName(), printer.docName(), printer.pageLayout().pageSize().key(), *generated.pdf)) {
        printed.messages << printRefusedMessage(info.printerName(), *cause);
    } else {
        printed.printed = true;
    }
#else
    // On Windows the printer's driver takes the page through Qt's print
    // engine; a printer that refuses the job fails its start or its end, and
    // the page counts as not drawn.
    const Generated generated = generatePage(page, letter, printer);
    printed.messages = generated.messages;
    printed.printed = generated.drawn;
    if (!generated.drawn)
        printed.messages << printRefusedMessage(info.printerName(), QString());
#endif
    return printed;
}

} // namespace mirelo
