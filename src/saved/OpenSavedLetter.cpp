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

Result<LetterRead> openSavedLetter(const QString &path, const Date &today, OpenedLetter *opened)
{
    const FileContent file = readWholeFile(path);
    if (!file.ok())
        return Failure(unknownFileMessage(), readFailureText(file.failure));
    if (opened)
        *opened = openedLetter(path, file.bytes);
    return readSavedLetter(file.bytes, today);
}

QString unknownFileMessage()
{
    return QStringLiteral("ファイル不明です");
}

} // namespace mirelo
