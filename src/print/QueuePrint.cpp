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
    // The build without CUPS has no cause to give and passes an empty one, which leaves off the
    // colon.
    return cause.isEmpty() ? message : message + QStringLiteral(": ") + cause;
}

Result<QStringList> printToQueue(const Letter &letter, PrintKind kind, const QString &queue)
{
    QPrinterInfo info = queue.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(queue);
    // An instance ("queue/instance") the queue does not have is no printer:
    // the lookup would give the queue itself.
    if (queue.contains(u'/') && !QPrinterInfo::availablePrinterNames().contains(queue))
        info = QPrinterInfo();
    if (info.isNull())
        return Failure(queue.isEmpty() ? noDefaultPrinterMessage() : printerNotFoundMessage(queue));
    QPrinter printer(info, QPrinter::HighResolution);
    applyPageSettings(printer);
    if (const Result<void> prepared = preparePrinter(printer, letter); !prepared)
        return prepared.failure();

    LetterPage page = createPrintPage(letter, kind);
    const QStringList messages = fillPrintPage(page, letter);
#ifdef MIRELO_HAVE_CUPS
    // The page is made in memory, as the PDF file is, and handed to the queue
    // with its answer read.
    const Result<QByteArray> pdf = pagePdf(page, printer.pageLayout(), printer.resolution());
    if (!pdf)
        return Failure(messages + pdf.messages());
    if (const Result<void> sent =
            sendPdfToCups(info.printerName(), printer.docName(), printer.pageLayout().pageSize().key(), *pdf);
        !sent)
        return Failure(messages + sent.messages());
    return messages;
#else
    // On Windows the printer's driver takes the page through Qt's print
    // engine; a printer that refuses the job fails its start or its end, and
    // the page counts as not drawn.
    if (!printPage(page, printer))
        return Failure(messages + QStringList{printRefusedMessage(info.printerName(), QString())});
    return messages;
#endif
}

} // namespace mirelo
