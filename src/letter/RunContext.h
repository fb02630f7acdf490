#pragma once
// What a run of the window (or of mirelo-batch) works with beside the letter,
// set at start-up and never changed afterwards.

#include <QDate>

#include <QByteArray>
#include <QString>

namespace mirelo {

struct RunContext {
    QDate today;             // the local date at start-up; not refreshed at midnight
    QByteArray workFolder;   // CP932; a direct prefix of paths, so it ends with a separator
    QString commandLineFile; // the export the program was started with, or empty
    friend bool operator==(const RunContext &, const RunContext &) = default;
};

// The former name, for the branches begun before the rename; it goes once
// they have landed.
using WindowState = RunContext;

} // namespace mirelo
