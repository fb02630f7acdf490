#pragma once
// Opens the print preview for a print command and returns when it is closed.
// The preview is not modal: the main window stays usable meanwhile.

#include "Host.h"
#include "PrintCommands.h"

class QWidget;

namespace mirelo {

void runPrintPreview(LetterContext &ctx, PrintKind kind, QWidget *parent);

} // namespace mirelo
