#include "TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace mirelo {

std::optional<QByteArray> readWholeFile(const QString &path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

} // namespace mirelo
