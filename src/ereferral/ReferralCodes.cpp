/*
 * Checks and normalizes the codes typed by the user or kept in the settings. The check functions
 * return a Failure with a message for the user, while the parsers return none and leave the
 * message to their caller. Codes for a hospital go from codesOfHospital() through
 * parseHospitalCodeLine() to isInstitutionCode(), and insuranceMemberId() holds its two middle
 * parts to checkCardPart().
 */
#include "ereferral/ReferralCodes.h"

#include "ereferral/DocumentText.h"

#include <QStringList>

namespace mirelo {

namespace {

bool isAllDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

Result<void> checkNoBlank(const QString &text)
{
    // QChar::isSpace() is true for the full-width blank as well, so it is tested first to get its
    // own message.
    if (text.contains(u'\u3000'))
        return Failure(QStringLiteral("全角の空白は入れられません"));
    for (const QChar c : text) {
        if (c.isSpace())
            return Failure(QStringLiteral("空白は入れられません"));
    }
    return {};
}

Result<void> checkCardPart(const QString &text)
{
    if (Result<void> blank = checkNoBlank(text); !blank)
        return blank;
    // An empty text sets neither flag and passes, so a caller that needs a value must test for
    // that itself, as insuranceMemberId() does for the number.
    bool half = false;
    bool full = false;
    for (const QChar c : text) {
        if (c == u':' || c == u'：' || c == u'^')
            return Failure(QStringLiteral("「:」と「^」は入れられません"));
        // Half-width: ASCII and half-width katakana.
        (c.unicode() < 0x80 || (c >= u'\uFF61' && c <= u'\uFF9F') ? half : full) = true;
    }
    if (half && full)
        return Failure(QStringLiteral("半角と全角を混ぜずに入力してください"));
    return {};
}

QString withAsciiDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c >= u'０' && c <= u'９')
            c = QChar(u'0' + (c.unicode() - u'０'));
    }
    return out;
}

bool isInstitutionCode(const QString &code)
{
    // Read character by character: the settings' code lines are checked at
    // every start, where a pattern would first have to be compiled.
    if (code.size() != 10)
        return false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t c = code[i].unicode();
        const char16_t highest = i == 0 ? u'4' : i == 2 ? u'3' : u'9';
        const char16_t lowest = i == 2 ? u'1' : u'0';
        if (c < lowest || c > highest)
            return false;
    }
    // The prefecture number is 01 to 47.
    const int prefecture = (code[0].unicode() - u'0') * 10 + (code[1].unicode() - u'0');
    // The digit ranges above still let 00 and 48 to 49 through: "4812345678" passes the loop and
    // is refused here.
    return prefecture >= 1 && prefecture <= 47;
}

std::optional<HospitalCode> parseHospitalCodeLine(const QByteArray &line)
{
    // Only the first blank separates, so blanks inside the hospital's name stay part of it. A line
    // that starts with a blank has an empty code and fails the code check.
    const qsizetype blank = line.indexOf(' ');
    if (blank < 0 || blank + 1 >= line.size())
        return std::nullopt;
    const QString code = QString::fromLatin1(line.first(blank));
    if (!isInstitutionCode(code))
        return std::nullopt;
    return HospitalCode{code, line.sliced(blank + 1)};
}

QStringList codesOfHospital(const QList<QByteArray> &hospitalCodeLines, const QString &hospital)
{
    QStringList codes;
    for (const QByteArray &line : hospitalCodeLines) {
        const std::optional<HospitalCode> parsed = parseHospitalCodeLine(line);
        // Only the name from the line is trimmed here; `hospital` must come without end blanks or
        // nothing matches.
        if (parsed && trimmedText(parsed->hospital) == hospital && !codes.contains(parsed->code))
            codes += parsed->code;
    }
    return codes;
}

std::optional<QString> insuranceMemberId(const QString &value)
{
    // split() keeps empty parts, so an identifier without symbol and branch still has four:
    // "123456::78:" becomes "00123456::78:".
    const QStringList parts = value.trimmed().split(u':');
    if (parts.size() != 4)
        return std::nullopt;
    QString insurer = withAsciiDigits(parts[0]);
    const QString &symbol = parts[1];
    const QString &number = parts[2];
    const QString branch = withAsciiDigits(parts[3]);
    if (!isAllDigits(insurer) || (insurer.size() != 6 && insurer.size() != 8))
        return std::nullopt;
    if (insurer.size() == 6)
        insurer.prepend(QStringLiteral("00"));
    if (!checkCardPart(symbol) || number.isEmpty() || !checkCardPart(number))
        return std::nullopt;
    // isAllDigits() is true for an empty text, so the lengths are tested too, here and for the
    // insurer number.
    if (!branch.isEmpty() && (branch.size() != 2 || !isAllDigits(branch)))
        return std::nullopt;
    return QStringList{insurer, symbol, number, branch}.join(u':');
}

} // namespace mirelo
