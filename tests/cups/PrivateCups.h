#pragma once
// A CUPS server of the test's own. Its configuration, spool, logs and the
// folders its queues print into lie in one folder of the build tree; it
// listens on a free port of 127.0.0.1, which CUPS_SERVER names to this process
// and to the programs it starts. Nothing of the machine's own printing is read
// or changed, and no system cupsd has to run.
//
// Its queues print through pdfcopy (data/pdfcopy), a backend of our own that
// keeps each job as the PDF CUPS hands it after its filters: a queue's paper
// choice and any scaling are in that file, as a printer would get them.

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace cupstest {

class PrivateCups {
public:
    // The cupsd program; empty when CUPS's scheduler is not installed.
    static QString cupsd();

    // Starts the server in `folder`, emptied first. When the server runs as
    // root, its filters run as the unprivileged user CUPS names (lp) and must
    // reach every file; a folder they cannot reach is replaced by one in the
    // system's temporary folder.
    explicit PrivateCups(const QString &folder);
    ~PrivateCups(); // stops the server

    // Why the server is not running; empty when it is.
    const QString &error() const { return m_error; }
    const QString &folder() const { return m_folder; }

    // A CUPS administration program (lpadmin, cupsreject ...) run against
    // this server; gives what it said when it failed.
    std::optional<QString> admin(const QString &program, const QStringList &arguments) const;

    // A queue named `name` that prints through `ppd` into jobFolder(name),
    // with lpadmin's -o options; gives what went wrong.
    std::optional<QString> addQueue(const QString &name, const QString &ppd, const QStringList &options = {});

    // The PPD of Debian's cups-pdf driver, but handing the printer the PDF
    // that CUPS's own pdftopdf makes in place of PostScript, whose text
    // pdftotext cannot read back. Empty when the driver is not installed.
    QString cupsPdfPpd() const { return m_cupsPdfPpd; }

    QString jobFolder(const QString &queue) const;
    void clearJobFolder(const QString &queue) const;

    struct Job {
        int id = 0;
        QString title;
        bool done = false;      // completed, cancelled or aborted
        bool completed = false; // printed
    };
    // The CUPS job list of a queue, done jobs included.
    QList<Job> jobs(const QString &queue) const;

    // Waits (a minute at most) until the queue has no job left to do, then
    // gives the files it printed, oldest first.
    QStringList awaitPrinted(const QString &queue) const;

    // The environment for a program that prints here: CUPS_SERVER, and no
    // default printer from the user's settings (HOME, PRINTER, LPDEST).
    QProcessEnvironment clientEnvironment(const QString &home) const;

    // The tail of the server's error log, for a failure message.
    QString logTail() const;

private:
    bool start();

    QString m_folder;
    std::unique_ptr<QTemporaryDir> m_fallback;
    QString m_server; // host:port
    QString m_cupsPdfPpd;
    QString m_error;
    QProcess m_cupsd;
};

} // namespace cupstest
