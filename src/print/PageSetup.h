#pragma once
// The page settings of the printed letter on a printer or PDF writer: A4
// portrait, margins top 6, bottom 12, left 20, right 10 mm, one copy, the upper
// paper source where the printer has one, no job title. The device works in
// full-page coordinates: the page is drawn from the sheet's corner, and the
// margins neither move nor clip it.

#include <QPageLayout>

class QPrinter;

namespace mirelo {

// The resolution the page is drawn at on a printer: high enough that nothing
// on the sheet is placed on a screen's 96-dpi grid.
inline constexpr int kPrinterDpi = 1200;

QPageLayout letterPageLayout();
void applyPageSettings(QPrinter &printer);

} // namespace mirelo
