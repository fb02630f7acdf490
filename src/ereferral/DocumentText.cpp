/*
 * Converts the letter's CP932 bytes to Unicode that a document can hold, then tidies or escapes
 * it. documentText() does the decoding and replaces what must not appear; trimmedText() builds on
 * it. singleSpaced() and xhtmlEscaped() work on text already decoded, and sectionDiv() puts
 * escaped lines into markup.
 */
#include "ereferral/DocumentText.h"

#include "letter/TextCodec.h"

namespace mirelo {

namespace {

// The codec shows a byte that maps to no character as U+F0000 + the byte.
constexpr char32_t kEscapeFirst = 0xF0000;
constexpr char32_t kEscapeLast = 0xF00FF;

} // namespace

QString documentText(const QByteArray &cp932)
{
    const QString decoded = codec::decode(cp932);
    QString text;
    text.reserve(decoded.size());
    // The loop goes by code point because the escapes lie above U+FFFF: in a QString each is a
    // surrogate pair, which a loop over QChar would see as two halves and never find in the range.
    // Tabs and line breaks are below 0x20 and so become spaces as well.
    for (const char32_t c : decoded.toUcs4()) {
        if (c >= kEscapeFirst && c <= kEscapeLast)
            text += QChar(QChar::ReplacementCharacter);
        else if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            text += u' ';
        else
            text += QString::fromUcs4(&c, 1);
    }
    return text;
}

QString trimmedText(const QByteArray &cp932)
{
    const QString text = documentText(cp932);
    qsizetype from = 0;
    qsizetype to = text.size();
    // For a text of blanks alone, from runs up to to, the second loop does nothing and the result
    // is empty.
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

QString singleSpaced(const QString &text)
{
    QString out;
    bool blank = false;
    for (const QChar c : text) {
        if (isBlank(c)) {
            // A blank is only noted here and written before the next other character. Leading
            // blanks are dropped because out is still empty, trailing ones because nothing follows
            // them.
            blank = !out.isEmpty();
            continue;
        }
        if (blank)
            out += u' ';
        blank = false;
        out += c;
    }
    return out;
}

QString xhtmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // One pass over the source text, so the & of an entity just written is not escaped again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString sectionDiv(const QList<QStringList> &groups)
{
    QString div = QStringLiteral(R"(<div xmlns="http://www.w3.org/1999/xhtml">)");
    const bool paragraphs = groups.size() > 1;
    for (const QStringList &lines : groups) {
        QStringList escaped;
        for (const QString &line : lines)
            escaped += xhtmlEscaped(line);
        // The lines are escaped before they are joined, which keeps the <br/> between them as
        // markup. One group with lines a and b gives a<br/>b directly inside the div.
        const QString body = escaped.join(QStringLiteral("<br/>"));
        div += paragraphs ? QStringLiteral("<p>") + body + QStringLiteral("</p>") : body;
    }
    return div + QStringLiteral("</div>");
}

} // namespace mirelo
