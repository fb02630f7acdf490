#pragma once
// What the main window (and mirelo-batch) holds beside the letter, set at
// start-up and never changed afterwards.

#include "letter/Date.h"

#include <QByteArray>
#include <QString>

namespace mirelo {

struct WindowState {
    Date today;              // the local date at start-up; not refreshed at midnight
    QByteArray workFolder;   // CP932; a direct prefix of paths, so it ends with a separator
    QString commandLineFile; // the export the program was started with, or empty
    friend bool operator==(const WindowState &, const WindowState &) = default;
};

} // namespace mirelo
