#include "letter/UnholdableCharacters.h"

#include <QSet>

namespace mirelo {
namespace {

QString codePoint(char32_t c)
{
    // Pads to at least four hex digits: µ gives U+00B5, while 𠮷 keeps all five, U+20BB7.
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

const QList<VariantForm> &variantForms()
{
    // 髙 and 﨑 are in CP932 and need no entry; 𩸽 has no usual form and is
    // not here.
    static const QList<VariantForm> forms = {
        {U'𠮷', QStringLiteral("吉")}, {U'𡈽', QStringLiteral("土")}, {U'𣘺', QStringLiteral("橋")},
        {U'𥔎', QStringLiteral("崎")}, {U'𦚰', QStringLiteral("脇")}, {U'𠮟', QStringLiteral("叱")},
        {U'驒', QStringLiteral("騨")}, {U'鷗', QStringLiteral("鴎")}, {U'剝', QStringLiteral("剥")},
        {U'頰', QStringLiteral("頬")}, {U'塡', QStringLiteral("填")}, {U'瘦', QStringLiteral("痩")},
        {U'搔', QStringLiteral("掻")}, {U'噓', QStringLiteral("嘘")}, {U'繫', QStringLiteral("繋")},
        {U'蟬', QStringLiteral("蝉")}, {U'µ', QStringLiteral("μ")},
    };
    return forms;
}

std::optional<QString> cp932FormOf(char32_t c)
{
    for (const VariantForm &f : variantForms())
        if (f.variant == c)
            return f.usual;
    return std::nullopt;
}

QStringList unholdableAdvice(const QString &characters)
{
    QSet<char32_t> seen;
    QStringList lines;
    for (char32_t c : characters.toUcs4()) {
        if (seen.contains(c))
            continue;
        seen.insert(c);
        // Pasted text brings characters that show as nothing: named by what
        // they look like, since 「」 around them would read as empty.
        switch (QChar::category(c)) {
        case QChar::Other_Format:
            lines << QStringLiteral("見えない文字（%1）を消してください").arg(codePoint(c));
            continue;
        case QChar::Separator_Space:
            lines << QStringLiteral("特別な空白（%1）を普通の空白に直してください").arg(codePoint(c));
            continue;
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            lines << QStringLiteral("特別な改行（%1）を普通の改行に直してください").arg(codePoint(c));
            continue;
        default: break;
        }
        // One character as it is (fromUcs4 would drop a byte order mark).
        const QString shown = QStringView(QChar::fromUcs4(c)).toString();
        if (const std::optional<QString> usual = cp932FormOf(c))
            lines << QStringLiteral("「%1」を「%2」に置き換えてください（%3）").arg(shown, *usual, codePoint(c));
        else
            lines << QStringLiteral("「%1」を消すか、別の文字に直してください（%2）").arg(shown, codePoint(c));
    }
    return lines;
}

QString unholdableHeading()
{
    return QStringLiteral("紹介状に使えない文字があります（Shift-JISにない文字）。");
}

} // namespace mirelo
