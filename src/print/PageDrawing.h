#pragma once
// Drawing the letter page: one routine for the preview, the printer, a PDF and
// an image. The painter must be on a device whose coordinates start at the
// sheet's top-left corner (a printer or PDF writer in full-page mode, or an
// image of the whole sheet); the page is placed from the device's resolution.

#include "layout/Fonts.h"
#include "print/LetterPage.h"

#include <QFont>
#include <QString>

class QPainter;

namespace mirelo {

// The line pitch of a text box: the font's character cell, which for the page
// font is the point size (11 pt = 3.88 mm, 12 pt = 4.23 mm).
double linePitchMm(double pt);

// How many lines a text box draws at most: a line is drawn when its bottom lies
// no more than 0.1 mm below the box's bottom edge.
int lineCapacity(const PageObject &box);

// Draws every object that is on, in drawing order. A line wider than its
// object's room is drawn condensed to fit, down to half its width, and cut
// beyond that; a letter-text row is condensed down to 80% and wrapped beyond.
void drawPage(QPainter &painter, const LetterPage &page);

// What of one text object will not print.
struct Shortfall {
    QByteArray name;     // the page object
    int rowsLeftOut = 0; // rows below the last row its box prints
    int linesCut = 0;    // lines cut at their room
};

// The text objects that are on and will not print whole, in drawing order,
// measured as drawPage lays them out on a printer. Needs a QGuiApplication.
QList<Shortfall> pageShortfalls(const LetterPage &page);

} // namespace mirelo
