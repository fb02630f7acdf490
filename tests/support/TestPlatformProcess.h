#pragma once
// Starting a tool as a process of this program's own platform, for the
// platform files of TestPlatform.h.

#include "letter/Result.h"

#include <QString>
#include <QStringList>

namespace mirelo::test {

// Runs `program` with `arguments`, waiting for its end: done on status 0, or
// the program, its arguments, the status and what it wrote to its standard error.
Result<void> runToolProcess(const QString &program, const QStringList &arguments);

} // namespace mirelo::test
