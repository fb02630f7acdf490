/*
 * Runs mirelo-batch as a child process and gathers its exit code and output. The command is built
 * from the inside out: the program, then strace around it, then bash around both.
 */
#include "support/BatchRunner.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace mirelo::test {

BatchRun runBatch(const BatchCall &call)
{
    QProcess p;
    p.setWorkingDirectory(call.workingDirectory);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("MIRELO_DEBUG");
    if (call.asUnderCron)
        env.remove("XDG_RUNTIME_DIR"); // Qt would warn about it
    // Splits at the first = only, so A=b=c sets A to b=c.
    for (const QString &variable : call.environment)
        env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    p.setProcessEnvironment(env);
    QStringList command = QStringList{QStringLiteral(MIRELO_BATCH)} + call.arguments;
    if (!call.strace.isEmpty())
        command = QStringList{"strace", "-f", "-qq", "-o", "/dev/null"} + call.strace + command;
    if (call.fileSizeLimitKb > 0 || !call.redirect.isEmpty()) {
        // bash counts the limit in KB.
        const QString limit =
            call.fileSizeLimitKb > 0 ? QStringLiteral("ulimit -f %1 && ").arg(call.fileSizeLimitKb) : QString();
        // The command arrives as $0 and $@, so its arguments need no quoting; only the redirection
        // is read as shell text. exec makes the exit status the command's own.
        command = QStringList{"bash", "-c", limit + "exec \"$0\" \"$@\" " + call.redirect} + command;
    }
    p.start(command.first(), command.mid(1));
    BatchRun r;
    // Also false when the program could not be started.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = "mirelo-batch did not finish";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QByteArray errLines(const QStringList &texts)
{
    QByteArray out;
    for (const QString &t : texts)
        out += "mirelo: " + t.toUtf8() + '\n';
    return out;
}

} // namespace mirelo::test
