#pragma once
// A PDF handed to a CUPS queue as one job, with the queue's answer read: Qt's
// own printer hands its file over without telling whether the queue took it.

#include <QByteArray>
#include <QString>

#include <optional>

namespace mirelo {

// Sends `pdf` to the queue `queue` of the CUPS server the environment names
// (CUPS_SERVER, client.conf), as the job `title` on the paper `media` ("A4").
// Gives the server's reason when the job was not taken whole; a job begun and
// then refused is cancelled.
[[nodiscard]] std::optional<QString> sendPdfToCups(const QString &queue, const QString &title, const QString &media,
                                                   const QByteArray &pdf);

} // namespace mirelo
