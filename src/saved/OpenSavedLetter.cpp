#include "saved/SaveCommands.h"

#include "letter/Names.h"
#include "letter/Paths.h"
#include "letter/TextCodec.h"
#include "saved/SaveFolder.h"
#include "saved/SavedLetter.h"

namespace mirelo {

OpenDialogSetup openDialogSetup(const QByteArray &patientNumber, const QByteArray &workFolder)
{
    return {nativePath(saveFolderPath(workFolder)), savedLetterExtension(),
            codec::decode(fileNameOfNumber(patientNumber)) + QLatin1String("*.") + savedLetterExtension()};
}

OpenOutcome openSavedLetter(const QString &path, const Date &today)
{
    const FileContent file = readWholeFile(path);
    if (!file.ok())
        return {file.failure, {}, {}};
    return {ReadFailure::None, readSavedLetter(file.bytes, today), openedLetter(path, file.bytes)};
}

QString unknownFileMessage()
{
    return QStringLiteral("ファイル不明です");
}

} // namespace mirelo
