#pragma once
// The platform code of the test support: whether a Windows test program runs
// under Wine, and how a test starts a tool of the machine it runs on
// (poppler's pdftotext). On Linux the tool is started by its name. A Windows
// test program under Wine starts the build machine's own Linux tool with the
// files' Unix paths; on Windows, the tool's .exe found on PATH.

#include "letter/Result.h"

#include <QString>
#include <QStringList>

namespace mirelo::test {

// Whether this Windows program runs under Wine: where Wine does otherwise
// than Windows, a test skips under Wine alone and says why. Never on Linux.
bool underWine();

// Makes `link` a symbolic link to `target`, as a clinic links a shared file
// (ln -s; mklink on Windows); false when none was made.
[[nodiscard]] bool makeSymbolicLink(const QString &target, const QString &link);

// Runs poppler's pdftotext with `options` on the PDF at `pdfPath`, writing
// its text into `textPath` (paths as this program names them): done when it
// ends with status 0, or why not, saying what to install when it is missing.
Result<void> runPdftotext(const QStringList &options, const QString &pdfPath, const QString &textPath);

} // namespace mirelo::test
