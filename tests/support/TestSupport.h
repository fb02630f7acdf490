#pragma once
// What every test folder needs: CP932 bytes from readable source text, whole
// files read and written, and one Qt application object.

#include "TextCodec.h"

#include <QByteArray>
#include <QFile>
#include <QCoreApplication>
#include <QString>

namespace mirelo::test {

inline QByteArray sj(const QString &text) { return codec::encode(text).bytes; }
inline QByteArray sj(const char16_t *text) { return sj(QString::fromUtf16(text)); }
inline QByteArray sj(const char *utf8) { return sj(QString::fromUtf8(utf8)); }

// The whole file, or "<unreadable>" so that a failed comparison says why.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Makes the application object of type App once; it lives as long as the test program.
template <typename App>
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "mirelo-test";
    static char *argv[] = {name, nullptr};
    new App(argc, argv);
}

} // namespace mirelo::test
