#pragma once
// Every file the letter logic reads is read whole and closed at once; the piece
// reader then takes it apart in memory.

#include <QByteArray>
#include <QString>

namespace mirelo {

// Why a file could not be read.
enum class ReadFailure {
    None,
    Missing,    // no such file, or an empty path
    NotRegular, // a folder, a FIFO, a device (also behind a link): it could block or never end
    TooLarge,   // larger than kMaxReadFileSize
    Unreadable, // no permission, or an error while reading
};

struct FileContent {
    QByteArray bytes;
    ReadFailure failure = ReadFailure::None;
    bool ok() const { return failure == ReadFailure::None; }
};

// The whole content of the regular file at `path`, or the reason it could
// not be read.
FileContent readWholeFile(const QString &path);

// The reason in words, for the end of a message: "ファイルがありません".
QString readFailureText(ReadFailure failure);

} // namespace mirelo
