/*
 * Writes and parses the line that names a lock file's holder, and asks whether that process still
 * runs, which only its own machine can tell.
 */
#include "files/FolderLockOwner.h"

#include "files/FileSystem.h"

#include <QList>

namespace mirelo {

QByteArray ownerLine()
{
    return fs::machineName() + ' ' + QByteArray::number(fs::processId()) + '\n';
}

bool Owner::runsHere() const
{
    return thisMachine && pid > 0 && fs::processRuns(pid);
}

bool Owner::endedHere() const
{
    // Not the opposite of runsHere(): for another machine's owner both are false.
    return thisMachine && pid > 0 && !fs::processRuns(pid);
}

Owner ownerOf(const QByteArray &content)
{
    Owner owner;
    const QList<QByteArray> parts = content.trimmed().split(' ');
    if (parts.size() != 2 || parts[0].isEmpty())
        return owner;
    bool ok = false;
    owner.pid = parts[1].toLongLong(&ok);
    owner.thisMachine = ok && parts[0] == fs::machineName();
    return owner;
}

} // namespace mirelo
