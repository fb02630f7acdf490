#include "print/PrinterSetup.h"

#include "letter/TextCodec.h"
#include "print/PageSetup.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace mirelo {

QString printJobName(const Letter &letter)
{
    const QString number = codec::decode(letter.patientNumber).trimmed();
    return number.isEmpty() ? QStringLiteral("紹介状") : QStringLiteral("紹介状 %1").arg(number);
}

QString noA4Message(const QString &printer)
{
    return QStringLiteral("プリンタ「%1」はA4用紙に印刷できません").arg(printer);
}

namespace {

// Whether the queue takes A4: it lists A4, takes sizes of its own, or lists
// no sizes at all (a queue without a driver passes the paper on).
bool takesA4(const QPrinter &printer)
{
    const QPrinterInfo queue(printer);
    const QList<QPageSize> sizes = queue.supportedPageSizes();
    const QPageSize a4(QPageSize::A4);
    return sizes.isEmpty() || queue.supportsCustomPageSizes()
           || std::any_of(sizes.begin(), sizes.end(), [&](const QPageSize &s) { return s.isEquivalentTo(a4); });
}

} // namespace

Result<void> preparePrinter(QPrinter &printer, const Letter &letter)
{
    if (!takesA4(printer))
        return Failure(noA4Message(printer.printerName()));
    printer.setPageLayout(letterPageLayout());
    printer.setFullPage(true);
    printer.setDocName(printJobName(letter));
    return {};
}

} // namespace mirelo
