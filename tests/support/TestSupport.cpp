/*
 * Backs the tests with CP932 sample text and with a copy of the demo clinic they may change
 * freely.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace mirelo::test {

QByteArray sj(const QString &text)
{
    const Result<QByteArray> encoded = codec::encode(text);
    // qFatal ends the program, so the dereference below only meets an encoded text.
    if (!encoded)
        qFatal("test text holds characters CP932 cannot hold: %s", qUtf8Printable(codec::unencodable(text)));
    return *encoded;
}

bool copyDemoClinic(const QString &folder)
{
    const QString from = QString::fromUtf8(MIRELO_SOURCE_DIR) + QStringLiteral("/examples/clinic");
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The path relative to the source keeps the subfolders in the copy.
        const QString copy = QDir(folder).filePath(QDir(from).relativeFilePath(source));
        // QFile::copy does not overwrite: a file already in the target folder makes this false,
        // and earlier copies stay.
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(source, copy))
            return false;
    }
    return true;
}

} // namespace mirelo::test
