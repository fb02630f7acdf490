#pragma once
// A printer queue set up for one print of the letter. The print set-up gives
// the printer the queue's default paper, which many drivers make Letter: the
// page, laid out for A4 from the sheet's corner, would go out on the smaller
// sheet with its last line (the clinic and the physician) cut off. So the page
// settings are set again right before the page is drawn, whatever the set-up
// chose, and a queue that cannot take A4 is refused before anything is sent.

#include "letter/Letter.h"
#include "letter/Result.h"

#include <QString>

class QPrinter;

namespace mirelo {

// "紹介状 12345": the name the queue lists the job under. The patient is named
// by number only: a queue's job list is open to everyone who prints there.
QString printJobName(const Letter &letter);

// "プリンタ「X」はA4用紙に印刷できません"
QString noA4Message(const QString &printer);

// Sets `printer`, a printer queue (not a PDF file), up for one print of
// `letter`: A4 portrait from the sheet's corner again, and the job's name.
// Copies and the other choices of the print set-up stay as they are. Refused
// with noA4Message, changing nothing, when the queue lists its paper sizes
// without A4 and takes no size of its own; the print is then to be left
// undone. A queue that lists no sizes (one without a driver) is given A4.
Result<void> preparePrinter(QPrinter &printer, const Letter &letter);

} // namespace mirelo
