#pragma once
// What every test folder needs: CP932 bytes from readable source text, whole
// files read and written, and one Qt application object.

#include <QDate>
#include "letter/Letter.h"
#include "letter/TextCodec.h"
#include "support/TestPlatform.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QCoreApplication>
#include <QString>

namespace mirelo::test {

// The date the tests run on, unless a test says otherwise: 22 February 2010.
inline const QDate TestToday{2010, 2, 22};

// CP932 bytes of a text written in the source. A character CP932 cannot hold
// is a mistake in the test itself: it stops the test program with its name.
QByteArray sj(const QString &text);
inline QByteArray sj(const char16_t *text)
{
    return sj(QString::fromUtf16(text));
}
inline QByteArray sj(const char *utf8)
{
    return sj(QString::fromUtf8(utf8));
}

// Entries of the texts, all unticked, as every entry a command adds starts.
inline QList<Entry> untickedEntries(const QList<QByteArray> &texts)
{
    QList<Entry> entries;
    entries.reserve(texts.size());
    for (const QByteArray &t : texts)
        entries.append(Entry{t, false});
    return entries;
}

// The rows of a multi-line text as a plain text box holds them: one per line,
// no empty last one after a final line break.
inline QList<QByteArray> lines(const QByteArray &text)
{
    QList<QByteArray> rows = text.split('\n');
    if (rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

// An entry of a checked list, unticked as every entry a command adds.
inline Entry entry(const QByteArray &text)
{
    return Entry{text, false};
}

// The whole file, or "<unreadable>" so that a failed comparison says why.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Writes the whole file; false when it could not be written completely.
[[nodiscard]] inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// Every file below `root` (relative path to bytes): what a command left on disk.
inline QMap<QString, QByteArray> filesBelow(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), readFile(path));
    }
    return files;
}

// The demo clinic of examples/clinic (its settings, work folder and exports)
// copied into `folder`; false when a file could not be copied.
[[nodiscard]] bool copyDemoClinic(const QString &folder);

// Gives a file the modification time a letter of another day would have.
inline bool setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

// The environment variable that names the user's configuration folder, in
// which the program keeps its own folder: %APPDATA% on Windows,
// $XDG_CONFIG_HOME elsewhere. A test points it at a folder of its own.
inline const char *userConfigVariable()
{
#ifdef Q_OS_WIN
    return "APPDATA";
#else
    return "XDG_CONFIG_HOME";
#endif
}

// Makes the application object of type App once; it lives as long as the test program.
template <typename App> void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "mirelo-test";
    static char *argv[] = {name, nullptr};
    new App(argc, argv);
}

} // namespace mirelo::test
