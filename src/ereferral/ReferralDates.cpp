/*
 * Reads the letter's dates into QDate values and refuses those that are no real day. The letter
 * date is matched as Western text; the birth date is parsed by the letter module, and its era name
 * is then checked against a table of spans. readBirthDate stops at the first problem, so its order
 * of checks decides which one is reported.
 */
#include "ereferral/ReferralDates.h"

#include "ereferral/DocumentText.h"
#include "letter/EraDate.h"
#include "letter/TextCodec.h"

#include <QRegularExpression>

#include <array>

namespace mirelo {

namespace {

// The days each era covers. 明治 starts here with 明治6年1月1日, the day the
// solar calendar was taken up: a date before it was a lunar one, which the
// era year does not convert.
struct EraSpan {
    const char16_t *name;
    QDate first;
    QDate last; // null for the current era
};
const std::array<EraSpan, 5> &eraSpans()
{
    static const std::array<EraSpan, 5> spans{{
        {u"明治", QDate(1873, 1, 1), QDate(1912, 7, 29)},
        {u"大正", QDate(1912, 7, 30), QDate(1926, 12, 24)},
        {u"昭和", QDate(1926, 12, 25), QDate(1989, 1, 7)},
        {u"平成", QDate(1989, 1, 8), QDate(2019, 4, 30)},
        {u"令和", QDate(2019, 5, 1), QDate()},
    }};
    return spans;
}

} // namespace

std::optional<QDate> parseLetterDate(const QByteArray &letterDate)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{4})年([0-9]{1,2})月([0-9]{1,2})日$"));
    // NFKC turns full-width digits and full-width blanks into ASCII ones, so the ASCII-only
    // pattern and the removal of u' ' cover both widths.
    QString text = documentText(letterDate).normalized(QString::NormalizationForm_KC);
    text.remove(u' ');
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern admits 2010年2月30日; QDate finds that it is no calendar day.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return date.isValid() ? std::optional(date) : std::nullopt;
}

BirthDateReading readBirthDate(const QByteArray &birthDate, const std::optional<QDate> &letterDate)
{
    const std::optional<BirthDate> parsed = parseDisplayedBirthDate(birthDate);
    if (!parsed)
        return {{}, ReferralProblemKind::BirthDateUnreadable};
    const QString era = codec::decode(displayedEraName(birthDate));
    if (era.isEmpty())
        return {{}, ReferralProblemKind::BirthDateWithoutEra};
    const QDate date(parsed->year, parsed->month, parsed->day);
    if (!date.isValid())
        return {{}, ReferralProblemKind::BirthDateUnreadable};
    for (const EraSpan &span : eraSpans()) {
        if (era != QString::fromUtf16(span.name))
            continue;
        // 昭和64年1月8日 is 1989-01-08, one day past the last day of 昭和, and is refused. The current
        // era has a null last day, so it has no upper bound here.
        if (date < span.first || (span.last.isValid() && date > span.last))
            return {{}, ReferralProblemKind::BirthDateOutsideEra};
    }
    if (letterDate && date > *letterDate)
        return {{}, ReferralProblemKind::BirthDateAfterLetterDate};
    return {date, std::nullopt};
}

} // namespace mirelo
