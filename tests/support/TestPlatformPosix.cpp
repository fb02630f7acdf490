/*
 * Supplies the platform calls of the tests with plain Qt and POSIX means; the process itself is
 * started and judged by runToolProcess.
 */
#include "support/TestPlatform.h"
#include "support/TestPlatformProcess.h"

#include <QFile>
#include <QStandardPaths>

namespace mirelo::test {

bool underWine()
{
    return false;
}

bool makeSymbolicLink(const QString &target, const QString &link)
{
    return QFile::link(target, link);
}

Result<void> runPdftotext(const QStringList &options, const QString &pdfPath, const QString &textPath)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Looked up first so that a missing tool yields an installation hint instead of a bare start
    // error.
    if (program.isEmpty())
        return Failure(QStringLiteral("pdftotext is not installed: it comes with poppler-utils"));
    return runToolProcess(program, options + QStringList{pdfPath, textPath});
}

} // namespace mirelo::test
