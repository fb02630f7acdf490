#pragma once
// The names of the atomic file's temporaries, shared by its platform sides.

#include <QString>
#include <QStringList>

namespace mirelo {

// The random part of an output's temporary name: six letters or digits.
constexpr int kRandomLength = 6;

// ".<name>.mirelo-tmp": the part every temporary name of `path` begins with.
QString temporaryStem(const QString &path);

// ".<name>.mirelo-tmp-XXXXXX" beside `path`, XXXXXX random.
QString randomTemporaryPath(const QString &path);

// Whether the file name `name` is a random temporary name of the file whose
// stem's file name is `stemName`.
bool isRandomTemporaryName(const QString &name, const QString &stemName);

// The paths of the random temporary files of `path` in its folder (left by
// killed writers, or a running writer's own).
QStringList randomTemporaryFiles(const QString &path);

} // namespace mirelo
