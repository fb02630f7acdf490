#pragma once
// What a lock file says of its holder, shared by the folder lock's platform
// sides: "<machine> <process>\n".

#include <QByteArray>

namespace mirelo {

// The line a holder writes into its lock file.
QByteArray ownerLine();

struct Owner {
    bool thisMachine = false;
    qint64 pid = 0;

    bool runsHere() const;
    bool endedHere() const;
};

// The holder a lock file's content names; nobody's when it names none.
Owner ownerOf(const QByteArray &content);

} // namespace mirelo
