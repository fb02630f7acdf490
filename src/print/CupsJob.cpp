/*
 * Sends a PDF in the CUPS order of create job, start document, write data and finish document, all
 * on the default connection. Once the job exists, a failed step cancels it and returns the error
 * text; success returns nothing.
 */
#include "print/CupsJob.h"

#include <cups/cups.h>

namespace mirelo {

std::optional<QString> sendPdfToCups(const QString &queue, const QString &title, const QString &media,
                                     const QByteArray &pdf)
{
    // An instance (queue/instance) prints on its queue.
    const QByteArray name = queue.section(u'/', 0, 0).toUtf8();
    cups_option_t *options = nullptr;
    int optionCount = cupsAddOption("media", media.toUtf8().constData(), 0, &options);
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.toUtf8().constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0)
        return QString::fromUtf8(cupsLastErrorString());

    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.toUtf8().constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        // The cause is copied before the cancel, because that request sets the last error anew.
        const QString cause = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return cause;
    }
    const bool written =
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) == HTTP_STATUS_CONTINUE;
    // The document is closed even after a failed write: the server's answer
    // says why.
    const ipp_status_t answer = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
    // Success has several IPP statuses, up to this one, so a job accepted with some attributes
    // ignored or substituted still counts as sent.
    if (written && answer <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::nullopt;
    const QString cause = QString::fromUtf8(cupsLastErrorString());
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
    return cause;
}

} // namespace mirelo
