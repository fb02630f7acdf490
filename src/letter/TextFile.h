#pragma once
// Every file the letter logic reads is read whole and closed at once; the piece
// reader then takes it apart in memory.

#include <QByteArray>
#include <QString>
#include <optional>

namespace mirelo {

// The whole content of the regular file at `path`, or nothing when it cannot
// be opened or read: no such file, a folder, no permission, an empty path, a
// file larger than kMaxReadFileSize, or anything that is not a regular file
// (a FIFO or a device, also behind a link), which could block the read or
// never end.
std::optional<QByteArray> readWholeFile(const QString &path);

} // namespace mirelo
