#pragma once
// What the ledger needs of a saved letter's side file, the file beside it
// that holds what belongs to the letter but not to its text: the part under
// one key, read, and written back with every other part as it was.

#include "letter/Result.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace mirelo {

// The side file of the saved letter `letterPath`: its name with ".mrj" in
// place of ".mrl" (JSON).
QString sideFilePath(const QString &letterPath);

// Whether `fileName` is a side file's name; sideFilePath() of a letter gives one.
bool isSideFileName(const QString &fileName);

// The part `key` of the letter's side file: none when the file or the part
// is missing; a failure, naming the file, when it is there but unreadable.
Result<std::optional<QJsonObject>> readSidePart(const QString &letterPath, const QString &key);

// Puts `part` under `key` in the letter's side file, keeping its other parts;
// the file is written whole or not at all. The caller holds the save
// folder's lock.
Result<void> writeSidePart(const QString &letterPath, const QString &key, const QJsonObject &part);

// Moves the side file of `fromLetter` to be that of `toLetter`, which has none
// (the letter was moved aside). Nothing to move is no failure.
Result<void> moveSideFile(const QString &fromLetter, const QString &toLetter);

} // namespace mirelo
