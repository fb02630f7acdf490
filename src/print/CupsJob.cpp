/*
 * Sends a PDF as one CUPS job through the function pointers of cupsLibrary(): create the job,
 * start its document, write the bytes, finish. The order is fixed, because each step builds on the
 * request before it on the default connection. A failure before the job exists only returns a
 * message; a later one also cancels the job.
 */
#include "print/CupsJob.h"

#include "print/CupsLibrary.h"
#include "print/QueuePrint.h"

namespace mirelo {

Result<void> sendPdfToCups(const QString &queue, const QString &title, const QString &media, const QByteArray &pdf)
{
    const Result<CupsLibrary> &cups = cupsLibrary();
    if (!cups)
        return Failure(printRefusedMessage(queue, cups.message()));
    // An instance (queue/instance) prints on its queue.
    const QByteArray name = queue.section(u'/', 0, 0).toUtf8();
    cups_option_t *options = nullptr;
    int optionCount = cups->addOption("media", media.toUtf8().constData(), 0, &options);
    const int job =
        cups->createJob(CUPS_HTTP_DEFAULT, name.constData(), title.toUtf8().constData(), optionCount, options);
    cups->freeOptions(optionCount, options);
    // Job ids start at 1, so 0 means that nothing was created and there is nothing to cancel.
    if (job == 0)
        return Failure(printRefusedMessage(queue, QString::fromUtf8(cups->lastErrorString())));
    // The server's reason, read before the job is cancelled.
    const auto cancelled = [&] {
        const QString cause = QString::fromUtf8(cups->lastErrorString());
        cups->cancelJob(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return Failure(printRefusedMessage(queue, cause));
    };

    if (cups->startDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.toUtf8().constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return cancelled();
    const bool written =
        cups->writeRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) == HTTP_STATUS_CONTINUE;
    // The document is closed even after a failed write: the server's answer
    // says why.
    const ipp_status_t answer = cups->finishDocument(CUPS_HTTP_DEFAULT, name.constData());
    // Both tests are needed. The successful IPP codes run up to this one, so status 1, attributes
    // ignored or substituted, still counts as taken.
    if (written && answer <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return {};
    return cancelled();
}

} // namespace mirelo
