#include "ereferral/DocumentText.h"

#include "letter/TextCodec.h"

#include <utility>

namespace mirelo {

namespace {

// The codec shows a byte that maps to no character as U+F0000 + the byte.
constexpr char32_t kEscapeFirst = 0xF0000;
constexpr char32_t kEscapeLast = 0xF00FF;
// CP932's user-defined rows F040 to F9FC decode to U+E000 to U+E757; the
// rest of the private-use area is no CP932 character at all.
constexpr char32_t kUserDefinedFirst = 0xE000;
constexpr char32_t kUserDefinedLast = 0xF8FF;

bool isHalfWidthKatakana(QChar c)
{
    return c >= u'\uFF61' && c <= u'\uFF9F';
}

// The CP932 code of a user-defined character (F040 to F9FC, 188 codes to a
// lead byte), or U+ and its number for a private-use character past them.
QString userDefinedCode(char32_t c)
{
    const uint index = uint(c - kUserDefinedFirst);
    const uint lead = 0xF0 + index / 188;
    uint trail = index % 188 + 0x40;
    if (trail >= 0x7F)
        ++trail;
    if (lead > 0xF9)
        return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("%1%2").arg(lead, 2, 16).arg(trail, 2, 16).toUpper();
}

} // namespace

QString withFullWidthKatakana(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (!isHalfWidthKatakana(text[i])) {
            out += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && isHalfWidthKatakana(text[end]))
            ++end;
        // NFKC of the run alone: the rest of the text stays as entered.
        out += text.sliced(i, end - i).normalized(QString::NormalizationForm_KC);
        i = end;
    }
    return out;
}

QString documentText(const QByteArray &cp932, QList<Unsendable> *unsendable)
{
    QString text;
    QString escapes; // a run of undefined bytes, in hexadecimal
    auto found = [unsendable](const QString &code, const QString &character = {}) {
        const Unsendable u{code, character};
        if (unsendable && !unsendable->contains(u))
            *unsendable += u;
    };
    for (const char32_t c : codec::decode(cp932).toUcs4()) {
        if (c >= kEscapeFirst && c <= kEscapeLast) {
            escapes += QStringLiteral("%1").arg(uint(c - kEscapeFirst), 2, 16, QLatin1Char('0')).toUpper();
            text += QChar(QChar::ReplacementCharacter);
            continue;
        }
        if (!escapes.isEmpty())
            found(u'{' + std::exchange(escapes, QString()) + u'}');
        if (c >= kUserDefinedFirst && c <= kUserDefinedLast)
            found(userDefinedCode(c), QString::fromUcs4(&c, 1));
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            text += u' ';
        else
            text += QString::fromUcs4(&c, 1);
    }
    if (!escapes.isEmpty())
        found(u'{' + escapes + u'}');
    return withFullWidthKatakana(text);
}

QString withoutEndBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

QString trimmedText(const QByteArray &cp932)
{
    return withoutEndBlanks(documentText(cp932));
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
