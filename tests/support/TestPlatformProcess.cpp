/*
 * Runs one tool to its end and turns a failed start, a crash or a nonzero status into a Failure.
 */
#include "support/TestPlatformProcess.h"

#include <QProcess>

namespace mirelo::test {

Result<void> runToolProcess(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Here and below, -1 means no time limit.
    if (!process.waitForStarted(-1))
        return Failure(QStringLiteral("%1 could not be started: %2").arg(program, process.errorString()));
    process.waitForFinished(-1);
    // The exit code means something only after a normal exit, so a crash is asked about
    // separately.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return Failure(QStringLiteral("%1 %2 ended with status %3: %4")
                           .arg(program, arguments.join(u' '))
                           .arg(process.exitCode())
                           .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
    return {};
}

} // namespace mirelo::test
