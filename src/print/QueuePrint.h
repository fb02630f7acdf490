#pragma once
// The page of a print command sent to a printer queue without a window, for
// mirelo-batch: a record system prints unattended and must learn when nothing
// went out.

#include "letter/Letter.h"
#include "letter/Result.h"
#include "print/PrintCommands.h"

#include <QString>
#include <QStringList>

namespace mirelo {

// The page as the print command `kind` prints it, sent on A4 to the queue
// `queue`, or to the default queue when `queue` is empty. Gives the filling's
// messages once the queue took the job; else a Failure with the filling's
// messages and then why nothing went out: no such queue, no default queue, a
// queue without A4 paper (noA4Message), or the queue refusing the job. Needs
// a QGuiApplication, as every drawing of the page does.
Result<QStringList> printToQueue(const Letter &letter, PrintKind kind, const QString &queue);

// "プリンタ「X」が見つかりません"
QString printerNotFoundMessage(const QString &printer);
// "既定のプリンタがありません"
QString noDefaultPrinterMessage();
// "プリンタ「X」が印刷を受け付けません: CAUSE"
QString printRefusedMessage(const QString &printer, const QString &cause);

} // namespace mirelo
