#pragma once
// What the fault tests share: one application object, CP932 texts, files.

#include "support/ExportBuilder.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>

namespace mirelo::test {

// The 24 lines of a patient export's particulars: patient 555, line 10 as given.
inline QByteArray exportOfPatient555(const QByteArray &birthLine = "s63 5 12")
{
    return joinedLines(test::exportHeader({.number = "555", .birthLine = birthLine}));
}

} // namespace mirelo::test
