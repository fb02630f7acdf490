#pragma once
// What the fault tests share: one application object, CP932 texts, files.

#include "TextCodec.h"

#include <QApplication>
#include <QFile>

namespace mirelo::test {

inline void ensureApplication()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_faults";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives as long as the test program
}

inline QByteArray sj(const char16_t *text) { return codec::encode(QString::fromUtf16(text)).bytes; }

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The 24 lines of a patient export's particulars: patient 555, line 10 as given.
inline QByteArray exportHeader(const QByteArray &birthLine = "s63 5 12")
{
    QList<QByteArray> lines(24, QByteArray("-"));
    lines[0] = sj(u"見本医院\\555(2010/03/05)");
    lines[2] = sj(u"見本　花子");
    lines[4] = sj(u"女");
    lines[5] = sj(u"架空県見本市一丁目2番3号");
    lines[9] = birthLine;
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + '\n';
    return out;
}

} // namespace mirelo::test
