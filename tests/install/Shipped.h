/*
 * Gives the expected contents of the package as paths relative to /usr, and a blocking way to run
 * a program and collect what it wrote. A failed start, a timeout and a crash are folded into the
 * same Outcome as a normal end, so callers need just one check of exitCode and can print err as
 * the reason.
 */
#pragma once
// What the install and the Debian package put on a clinic's machine, and the
// helpers both tests use to look at it.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace mirelo::test {

// Every file below /usr, and nothing else: no test data, no build files.
inline const QStringList ShippedPrograms = {"bin/mirelo", "bin/mirelo-batch"};
// The programs stand here again because the package test compares its files with this list alone.
// A newly installed file has to be added here; the order is free, as the test sorts a copy.
inline const QStringList ShippedFiles = {
    "bin/mirelo",
    "bin/mirelo-batch",
    "share/applications/mirelo.desktop",
    "share/icons/hicolor/scalable/apps/mirelo.svg",
    "share/metainfo/org.example.mirelo.metainfo.xml",
    "share/man/man1/mirelo.1.gz",
    "share/man/man1/mirelo-batch.1.gz",
    "share/man/ja/man1/mirelo.1.gz",
    "share/man/ja/man1/mirelo-batch.1.gz",
    "share/doc/mirelo/copyright",
    "share/doc/mirelo/changelog.Debian.gz",
    "share/doc/mirelo/ja/README.md",
    "share/doc/mirelo/ja/images/ereferral-dialog.png",
    "share/doc/mirelo/ja/images/history.png",
    "share/doc/mirelo/ja/images/page.png",
    "share/doc/mirelo/ja/images/phrases.png",
    "share/doc/mirelo/ja/images/preview.png",
    "share/doc/mirelo/ja/images/window.png",
    "share/doc/mirelo/examples/clinic/mirelo.ini",
    "share/doc/mirelo/examples/clinic/work/1/1001",
    "share/doc/mirelo/examples/clinic/work/1/1002",
    "share/doc/mirelo/examples/clinic/work/1/1003",
    "share/doc/mirelo/examples/clinic/work/1/1004",
    "share/lintian/overrides/mirelo",
};

// The default of -1 makes an Outcome that was not filled in read as a failure.
struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline Outcome runProgram(const QString &program, const QStringList &args, const QString &workingFolder,
                          const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingFolder);
    p.start(program, args);
    // The limit is 300000 ms, five minutes. waitForFinished also returns false when the program
    // could not be started, and a crash is told by exitStatus, since exitCode means nothing then.
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, {}, "did not run to its end: " + p.errorString().toUtf8() + "\n" + p.readAllStandardError()};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace mirelo::test
