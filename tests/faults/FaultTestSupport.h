#pragma once
// What the fault tests share: one application object, CP932 texts, files.

#include "TestSupport.h"

#include <QApplication>
#include <QFile>

namespace mirelo::test {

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
