#include "saved/SaveCommands.h"

#include "letter/Names.h"
#include "letter/Paths.h"
#include "letter/TextCodec.h"
#include "saved/SaveFolder.h"
#include "saved/SavedLetter.h"

namespace mirelo {

OpenDialogSetup openDialogSetup(const QByteArray &patientNumber, const QByteArray &workFolder)
{
    // The number and its "-": 1001's letters without those of 10012. The
    // dialog's pattern is only a first cut; patientLetters() parses names
    // whole.
    const QString prefix = patientNumber.isEmpty() ? QString() : codec::decode(fileNameOfNumber(patientNumber)) + u'-';
    return {nativePath(saveFolderPath(workFolder)), savedLetterExtension(),
            prefix + QLatin1String("*.") + savedLetterExtension()};
}

Result<LetterRead> openSavedLetter(const QString &path, const QDate &today, OpenedLetter *opened)
{
    const FileContent file = readWholeFile(path);
    if (!file.ok())
        return Failure(unknownFileMessage(), readFailureText(file.failure));
    if (opened)
        *opened = openedLetter(path);
    return readSavedLetter(file.bytes, today);
}

QString unknownFileMessage()
{
    return QStringLiteral("ファイル不明です");
}

} // namespace mirelo
