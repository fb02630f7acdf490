#pragma once
// The letter's CP932 texts as the document's Unicode texts, and the XHTML of
// a section's text.

#include <QByteArray>
#include <QList>
#include <QString>

namespace mirelo {

// A letter text decoded for the document: half-width katakana made
// full-width (withFullWidthKatakana), a control character a space (XML and
// FHIR strings hold none), a byte that stands for no character U+FFFD. The
// characters no document may carry, user-defined ones (the gaiji area, kept
// as their private-use characters) and undefined bytes, are named in
// `unsendable`, each once.
struct Unsendable {
    QString code;      // "F040" for a user-defined character, "{FD}" for undefined bytes
    QString character; // the user-defined character as the text holds it; empty for undefined bytes
    friend bool operator==(const Unsendable &, const Unsendable &) = default;
};
QString documentText(const QByteArray &cp932, QList<Unsendable> *unsendable = nullptr);

// Half-width katakana (U+FF61 to U+FF9F) as full-width, a voiced mark joined
// to its kana (ｶﾞ as ガ); every other character as it is.
QString withFullWidthKatakana(const QString &text);

// The text without the blanks (half or full width) at either end.
QString withoutEndBlanks(const QString &text);

// documentText() without the blanks at either end.
QString trimmedText(const QByteArray &cp932);

// Whether a character is a blank between words: a half- or full-width space.
inline bool isBlank(QChar c)
{
    return c == u' ' || c == u'\u3000';
}

// The text with every run of blanks (half or full width) as one half-width
// space, and none at either end.
QString singleSpaced(const QString &text);

// Text escaped for XHTML: <, >, &, " and ' as entities, never markup.
QString xhtmlEscaped(const QString &text);

// A section's narrative: each line escaped, the lines separated by <br/>.
// Each group of lines becomes a paragraph of its own when there are several.
QString sectionDiv(const QList<QStringList> &groups);
inline QString sectionDiv(const QStringList &lines)
{
    return sectionDiv(QList<QStringList>{lines});
}

} // namespace mirelo
