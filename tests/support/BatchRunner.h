#pragma once
// mirelo-batch run as a record system or a script runs it, for the end-to-end
// and fault tests.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mirelo::test {

struct BatchCall {
    QStringList arguments = {};
    QString workingDirectory = {}; // where mirelo.ini is read from
    int fileSizeLimitKb = 0;       // above 0: run under this file-size limit (ulimit -f)
    QString redirect = {};         // a shell redirection of standard output ("> /dev/full", ">&-")
    QStringList strace = {};       // options of strace to run it under (-e inject=...)
    bool asUnderCron = false;      // without XDG_RUNTIME_DIR, as a cron job runs
    QStringList environment = {};  // VAR=VALUE added to the suite's environment
};

struct BatchRun {
    int exitCode = -1; // -1 when it crashed or did not finish (err then says so)
    QByteArray out;
    QByteArray err;
};

BatchRun runBatch(const BatchCall &call);

// Standard error holding exactly these "mirelo: TEXT" lines.
QByteArray errLines(const QStringList &texts);

} // namespace mirelo::test
