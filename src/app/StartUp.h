#pragma once
// FormCreate: what happens when the main window is created, before it is shown.
// Shared by the window program and mirelo-batch.

#include "Host.h"

#include <QStringList>

namespace mirelo {

// Empties ReferralHospital's items, loads the settings, takes TodayDate from the
// host, writes LetterDate, records CommandLineFile from the first argument and
// imports it. `arguments` are the command-line arguments without the program name.
// An error ends it where it happened; the caller shows it (runCommand).
void FormCreate(LetterContext &ctx, const QStringList &arguments);

// "2010年2月22日" (CP932).
QByteArray letterDateText(const Date &d);

} // namespace mirelo
