#pragma once
// A PDF handed to a CUPS queue as one job, with the queue's answer read: Qt's
// own printer hands its file over without telling whether the queue took it.

#include "letter/Result.h"

#include <QByteArray>
#include <QString>

namespace mirelo {

// Sends `pdf` to the queue `queue` of the CUPS server the environment names
// (CUPS_SERVER, client.conf), as the job `title` on the paper `media` ("A4").
// A Failure when the job was not taken whole, printRefusedMessage() with the
// server's reason; a job begun and then refused is cancelled.
Result<void> sendPdfToCups(const QString &queue, const QString &title, const QString &media, const QByteArray &pdf);

} // namespace mirelo
