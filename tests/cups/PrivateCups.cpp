/*
 * Runs a cupsd of the tests' own on a free loopback port, with its configuration, spool, logs and
 * printed jobs under one folder, and drives it through CUPS's command line tools and libcups. The
 * constructor does the whole start; a failure is kept as a text in m_error, so a caller has to
 * look at error() before using the server. addQueue gives each queue a job folder as the address
 * of the pdfcopy backend, and awaitPrinted reads the PDF files from there once the queue's jobs
 * have ended. m_folder and m_server are settled during the start, and the later calls rely on
 * both.
 */
#include "PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cupstest {
namespace {

// PATH comes first, then the system folders, which the PATH of an ordinary user often leaves out
// though cupsd and lpadmin may be there. Empty when the program is in none of them.
QString program(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/local/sbin"}) : found;
}

// Where this system keeps CUPS's filters, backends and helpers.
QString systemServerBin()
{
    // A folder counts only if it holds the pdftopdf filter, so a bare or partial installation
    // gives an empty answer, which start() reports.
    for (const char *folder : {"/usr/lib/cups", "/usr/libexec/cups"})
        if (QFileInfo::exists(QStringLiteral("%1/filter/pdftopdf").arg(folder)))
            return QString::fromLatin1(folder);
    return {};
}

// A port of 127.0.0.1 that nothing listens on now.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    // The zeroed address leaves the port at 0, which asks the kernel to pick a free one;
    // getsockname then tells which. The number comes in network byte order: 40000 is 0x9C40, and
    // without ntohs a little-endian machine would read 0x409C, 16540. A result of 0 means failure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

// Whether a user other than the owner can pass through every folder above `path`.
bool reachableByOthers(const QString &path)
{
    QDir dir(path);
    // The folder may not have been made yet, so the check begins at the nearest one that exists:
    // for /a/b/c with only /a there, at /a.
    while (!dir.exists())
        dir.setPath(QFileInfo(dir.absolutePath()).path());
    for (;;) {
        // On a folder the execute bit is the right to pass through it. The root is tested too
        // before the answer is yes.
        if (!(QFileInfo(dir.absolutePath()).permissions() & QFileDevice::ExeOther))
            return false;
        if (dir.isRoot())
            return true;
        dir.setPath(QFileInfo(dir.absolutePath()).path());
    }
}

// Mode 0755: others may enter and read, only the owner may write.
constexpr QFileDevice::Permissions Open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther;

bool makeFolder(const QString &path)
{
    // The mode is set separately because the umask may narrow what mkpath makes. Only the last
    // folder of the path gets it, so start() lists parents such as "bin" by themselves.
    return QDir().mkpath(path) && QFile::setPermissions(path, Open);
}

bool writeText(const QString &path, const QString &text)
{
    // write() may only fill a buffer; flush() brings out an error such as a full disk.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0 && f.flush();
}

} // namespace

QString PrivateCups::cupsd()
{
    return program(QStringLiteral("cupsd"));
}

PrivateCups::PrivateCups(const QString &folder) : m_folder(folder)
{
    // As root, cupsd runs its filters as another user, who could not reach a folder below a closed
    // home directory. The server then moves to the temporary folder, which is removed with this
    // object.
    if (::geteuid() == 0 && !reachableByOthers(folder)) {
        m_fallback = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("mirelo-cups-XXXXXX")));
        m_folder = m_fallback->path();
    }
    // start() can fail with the daemon already running, for example when it never answered. It is
    // ended here, while m_error keeps the reason.
    if (!start() && m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.kill();
        m_cupsd.waitForFinished();
    }
}

PrivateCups::~PrivateCups()
{
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    // The polite signal lets cupsd shut down in order; only after ten seconds without an end is it
    // killed.
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished();
    }
}

bool PrivateCups::start()
{
    const QString daemon = cupsd();
    const QString serverBin = systemServerBin();
    if (daemon.isEmpty() || serverBin.isEmpty()) {
        m_error = QStringLiteral("CUPS is not installed whole (Debian: cups)");
        return false;
    }
    // Queues, logs and printed files of an earlier run would otherwise mix with this one's.
    QDir(m_folder).removeRecursively();
    const QDir root(m_folder);
    // "." makes the server's folder anew with the open mode; a QTemporaryDir by itself is closed
    // to other users.
    for (const char *sub : {".", "etc", "spool", "cache", "run", "log", "bin", "bin/backend", "jobs"}) {
        if (!makeFolder(root.filePath(QLatin1String(sub)))) {
            m_error = QStringLiteral("cannot make the server's folders in %1").arg(m_folder);
            return false;
        }
    }
    // The filters write their temporary files here, as whatever user CUPS runs them as.
    if (!QDir().mkpath(root.filePath("tmp"))
        || ::chmod(QFile::encodeName(root.filePath("tmp")).constData(), 01777) != 0) {
        m_error = QStringLiteral("cannot make the server's temporary folder");
        return false;
    }
    // The system's filters and helpers, and our backend alone: CUPS runs a
    // backend readable by its owner only as root when it runs as root itself,
    // as cups-pdf's is.
    for (const char *sub : {"filter", "daemon", "driver", "monitor", "notifier", "cgi-bin"})
        QFile::link(QStringLiteral("%1/%2").arg(serverBin, QLatin1String(sub)),
                    root.filePath("bin/" + QLatin1String(sub)));
    const QString backend = root.filePath("bin/backend/pdfcopy");
    if (!QFile::copy(QStringLiteral(MIRELO_TEST_DATA "/pdfcopy"), backend)
        || !QFile::setPermissions(backend, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        m_error = QStringLiteral("cannot set up the pdfcopy backend");
        return false;
    }

    // Without this driver the start still succeeds: m_cupsPdfPpd stays empty, and addQueue turns
    // that into a message.
    QFile driver(QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"));
    if (driver.open(QIODevice::ReadOnly)) {
        QByteArray ppd = driver.readAll();
        // A PPD has to begin with its *PPD-Adobe line, so the new entry goes in behind the first
        // line break: with that at index 20, the insertion is at 21.
        const qsizetype firstLine = ppd.indexOf('\n') + 1;
        // The entry takes the job as PDF to the backend: "-" names no filter program, and 0 is the
        // cost of the step.
        ppd.insert(firstLine, "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n");
        m_cupsPdfPpd = root.filePath("cups-pdf.ppd");
        QFile out(m_cupsPdfPpd);
        if (!out.open(QIODevice::WriteOnly) || out.write(ppd) != ppd.size())
            m_cupsPdfPpd.clear();
    }

    const int port = freePort();
    m_server = QStringLiteral("127.0.0.1:%1").arg(port);
    // abort-job ends a job that fails instead of retrying it or stopping the queue, so
    // awaitPrinted comes to an end and the queue can take the next job. MaxLogSize 0 turns log
    // rotation off, which keeps the whole run in the file logTail() reads.
    const QString conf =
        QStringLiteral("# This test's own server: one port of this machine, nothing shared or\n"
                       "# browsed, and everyone here may do anything.\n"
                       "Listen %1\n"
                       "ServerName localhost\n"
                       "LogLevel debug\n"
                       "MaxLogSize 0\n"
                       "Browsing No\n"
                       "BrowseLocalProtocols none\n"
                       "WebInterface No\n"
                       "DefaultAuthType None\n"
                       "ErrorPolicy abort-job\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n"
                       "</Policy>\n")
            .arg(m_server);
    // These paths keep the server's state away from the system's own CUPS. They are absolute, so
    // the daemon's working directory does not matter.
    const QString files = QStringLiteral("ServerRoot %1/etc\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/tmp\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/run\n"
                                         "ServerBin %1/bin\n"
                                         "AccessLog %1/log/access_log\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "Printcap %1/run/printcap\n")
                              .arg(root.absolutePath());
    if (port == 0 || !writeText(root.filePath("etc/cupsd.conf"), conf)
        || !writeText(root.filePath("etc/cups-files.conf"), files)) {
        m_error = QStringLiteral("cannot write the server's configuration");
        return false;
    }

    // This process and every program it starts print here.
    qputenv("CUPS_SERVER", m_server.toUtf8());
    // The variable reaches the programs started later; this call sets the server for libcups in
    // this process even if it has already settled on another.
    cupsSetServer(m_server.toUtf8().constData());

    m_cupsd.setProgram(daemon);
    // -f keeps cupsd in the foreground as this object's child. Were it to detach, its state would
    // read as ended and it could not be stopped through m_cupsd.
    m_cupsd.setArguments({"-f", "-c", root.filePath("etc/cupsd.conf"), "-s", root.filePath("etc/cups-files.conf")});
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.setStandardOutputFile(root.filePath("log/cupsd.out"));
    // The server ends with the test, even when the test is killed.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd.start();
    // Started means only that the program runs, not that it listens yet, hence the attempts to
    // connect below.
    if (!m_cupsd.waitForStarted()) {
        m_error = QStringLiteral("cupsd did not start: %1").arg(m_cupsd.errorString());
        return false;
    }
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // A daemon that gave up, over its configuration for instance, is reported at once with its
        // log instead of after the full 30 seconds.
        if (m_cupsd.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("cupsd ended at once:\n%1").arg(logTail());
            return false;
        }
        if (http_t *http = httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 200, nullptr)) {
            httpClose(http);
            return true;
        }
        QThread::msleep(100);
    }
    m_error = QStringLiteral("cupsd did not answer on %1:\n%2").arg(m_server, logTail());
    return false;
}

// Nothing returned means success; a text is the failure, with what the tool wrote to standard
// error.
std::optional<QString> PrivateCups::admin(const QString &name, const QStringList &arguments) const
{
    const QString path = program(name);
    if (path.isEmpty())
        return QStringLiteral("%1 is not installed (Debian: cups-client)").arg(name);
    QProcess p;
    p.setProcessEnvironment(clientEnvironment(m_folder));
    p.start(path, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("%1 %2: %3")
            .arg(name, arguments.join(u' '), QString::fromLocal8Bit(p.readAllStandardError()));
    return std::nullopt;
}

QString PrivateCups::jobFolder(const QString &queue) const
{
    return QDir(m_folder).filePath(QStringLiteral("jobs/") + queue);
}

void PrivateCups::clearJobFolder(const QString &queue) const
{
    // Only the files go. The server still remembers the queue's earlier jobs, so jobs() keeps
    // listing them.
    QDir(jobFolder(queue)).removeRecursively();
    makeFolder(jobFolder(queue));
}

std::optional<QString> PrivateCups::addQueue(const QString &name, const QString &ppd, const QStringList &options)
{
    if (ppd.isEmpty())
        return QStringLiteral("no PPD for %1 (Debian: printer-driver-cups-pdf)").arg(name);
    clearJobFolder(name);
    // -E has to follow -p: there it enables the queue and lets it accept jobs, while before it the
    // same letter asks for an encrypted connection.
    QStringList arguments{"-p", name, "-E", "-v", QStringLiteral("pdfcopy:") + jobFolder(name), "-P", ppd};
    for (const QString &option : options)
        arguments << QStringLiteral("-o") << option;
    return admin(QStringLiteral("lpadmin"), arguments);
}

QList<PrivateCups::Job> PrivateCups::jobs(const QString &queue) const
{
    cups_job_t *list = nullptr;
    // Jobs of every user, ended ones included. With no jobs or a failed request the count is not
    // positive and the list comes back empty.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QList<Job> out;
    // The IPP states from canceled upwards, canceled, aborted and completed, are final, so a job
    // can be done without having been completed.
    for (int i = 0; i < count; ++i)
        out.append({list[i].id, QString::fromUtf8(list[i].title), list[i].state >= IPP_JSTATE_CANCELED,
                    list[i].state == IPP_JSTATE_COMPLETED});
    cupsFreeJobs(count, list);
    return out;
}

QStringList PrivateCups::awaitPrinted(const QString &queue) const
{
    const QDeadlineTimer deadline(60000);
    for (;;) {
        const QList<Job> list = jobs(queue);
        // With no jobs at all this holds at once, so the job has to be with the server before the
        // call. After 60 seconds the files there so far are returned, and the caller's count shows
        // what is lacking.
        if (deadline.hasExpired() || std::all_of(list.begin(), list.end(), [](const Job &j) { return j.done; }))
            break;
        QThread::msleep(100);
    }
    QStringList files;
    const QDir dir(jobFolder(queue));
    QList<int> ids;
    // "job-12.pdf" has 10 characters; 4 for "job-" and 4 for ".pdf" leave 2, the "12".
    for (const QString &name : dir.entryList({"job-*.pdf"}, QDir::Files))
        ids.append(name.mid(4, name.size() - 8).toInt());
    // Sorted as numbers, job 9 comes before job 10; by name "job-10.pdf" would be first.
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
        files.append(dir.filePath(QStringLiteral("job-%1.pdf").arg(id)));
    return files;
}

// PRINTER and LPDEST can name a default printer, as can a user's own CUPS options below HOME. With
// these out of the way, the default is the one this server has, or none.
QProcessEnvironment PrivateCups::clientEnvironment(const QString &home) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), m_server);
    env.insert(QStringLiteral("HOME"), home);
    env.remove(QStringLiteral("PRINTER"));
    env.remove(QStringLiteral("LPDEST"));
    return env;
}

QString PrivateCups::logTail() const
{
    QFile log(QDir(m_folder).filePath("log/error_log"));
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no error log)");
    const QList<QByteArray> lines = log.readAll().split('\n');
    // The last 40 entries: of 100 those from index 60, of 12 all from index 0. A line break at the
    // log's end counts as one empty entry.
    return QString::fromUtf8(lines.mid(std::max<qsizetype>(0, lines.size() - 40)).join('\n'));
}

} // namespace cupstest
