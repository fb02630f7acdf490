#pragma once
// The rows of a multi-line box. The window's boxes wrap their text at their
// width, and the letter holds the rows as the window shows them: the saved
// letter, the page and the electronic referral take these rows. One function
// breaks a paragraph into rows, for the window and for mirelo-batch alike
// (Qt Gui's text layout; a QGuiApplication must exist for the fonts).

#include "letter/Field.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

namespace mirelo {

struct BoxFormat {
    QFont font;
    qreal width = 0;   // the width the text is laid out in, in pixels
    bool wraps = true; // false: every paragraph is one row, however long
};

// What a text box takes off its width before its text: its frame on both
// sides, as Qt's Fusion style draws it (1 pixel), and the document's margin
// on both sides (4 pixels). The window measures its own boxes; a test holds
// the two to the same width.
inline constexpr int kBoxFrame = 1;
inline constexpr int kBoxTextMargin = 4;

// The format of a multi-line field's box as the window is designed: its
// width, its face and size, and whether it wraps (the clinic's address,
// its letterhead, does not).
BoxFormat boxFormat(Field f);

// A row of a paragraph: where it starts and how many UTF-16 units it holds. A
// line separator (U+2028) that ends a row breaks it there and is not part of it.
struct RowSpan {
    int start = 0;
    int length = 0;
};

// The rows the box shows for one paragraph; an empty paragraph is one empty row.
QList<RowSpan> paragraphRows(const QString &paragraph, const BoxFormat &format);

// The rows a box shows for `lines`, each a paragraph of CP932 bytes, as CP932
// bytes: every row is cut from its line's own bytes, so a duplicate code or
// a broken byte stays as it was.
QList<QByteArray> boxRows(const QList<QByteArray> &lines, const BoxFormat &format);

} // namespace mirelo
