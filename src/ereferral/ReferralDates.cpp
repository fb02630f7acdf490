#include "ereferral/ReferralDates.h"

#include <QRegularExpression>

#include <array>

namespace mirelo {

namespace {

// The days each era covers. 明治 starts here with 明治6年1月1日, the day the
// solar calendar was taken up: a date before it was a lunar one, which the
// era year does not convert.
struct EraSpan {
    const char16_t *name;
    char16_t letter; // the one-letter form, upper case
    int firstYear;   // the Western year of its year 1 (元年)
    QDate first;
    QDate last; // null for the current era
};
const std::array<EraSpan, 5> &eraSpans()
{
    static const std::array<EraSpan, 5> spans{{
        {u"明治", u'M', 1868, QDate(1873, 1, 1), QDate(1912, 7, 29)},
        {u"大正", u'T', 1912, QDate(1912, 7, 30), QDate(1926, 12, 24)},
        {u"昭和", u'S', 1926, QDate(1926, 12, 25), QDate(1989, 1, 7)},
        {u"平成", u'H', 1989, QDate(1989, 1, 8), QDate(2019, 4, 30)},
        {u"令和", u'R', 2019, QDate(2019, 5, 1), QDate()},
    }};
    return spans;
}

const EraSpan *eraNamed(const QString &name)
{
    for (const EraSpan &span : eraSpans()) {
        if (name == QStringView(span.name) || (name.size() == 1 && name[0].toUpper() == QChar(span.letter)))
            return &span;
    }
    return nullptr;
}

// The first year of an era is written 1 or 元.
DateReading readDate(const QString &text, ReferralProblemKind unreadable, ReferralProblemKind withoutEra)
{
    // NFKC: full-width digits, letters and ．／－ as ASCII.
    QString folded = text.normalized(QString::NormalizationForm_KC);
    folded.remove(u' ');
    static const QRegularExpression form(
        QStringLiteral("^(明治|大正|昭和|平成|令和|[MTSHRmtshr])?(元|[0-9]{1,4})(?:年([0-9]{1,3})月([0-9]{1,3})日|"
                       "([./\\-])([0-9]{1,2})\\5([0-9]{1,2}))$"));
    const QRegularExpressionMatch m = form.match(folded);
    if (!m.hasMatch())
        return {{}, unreadable};
    const QString eraName = m.captured(1);
    const QString yearText = m.captured(2);
    const int month = (m.hasCaptured(3) ? m.captured(3) : m.captured(6)).toInt();
    const int day = (m.hasCaptured(4) ? m.captured(4) : m.captured(7)).toInt();
    const int eraYear = yearText == u"元" ? 1 : yearText.toInt();
    if (eraName.isEmpty()) {
        if (yearText.size() != 4)
            return {{}, yearText == u"元" ? unreadable : withoutEra};
        const QDate date(eraYear, month, day);
        return date.isValid() ? DateReading{date, std::nullopt} : DateReading{{}, unreadable};
    }
    // An era year has one or two digits: 令和2024年 is a Western year
    // written after an era name, not a year of the era.
    const EraSpan *era = eraNamed(eraName);
    if (!era || yearText.size() > 2)
        return {{}, unreadable};
    if (eraYear < 1)
        return {{}, ReferralProblemKind::BirthDateOutsideEra};
    const QDate date(era->firstYear + eraYear - 1, month, day);
    if (!date.isValid())
        return {{}, unreadable};
    if (date < era->first || (era->last.isValid() && date > era->last))
        return {{}, ReferralProblemKind::BirthDateOutsideEra};
    return {date, std::nullopt};
}

} // namespace

DateReading readLetterDate(const QString &text)
{
    DateReading reading =
        readDate(text, ReferralProblemKind::LetterDateUnreadable, ReferralProblemKind::LetterDateUnreadable);
    if (reading.problem == ReferralProblemKind::BirthDateOutsideEra)
        reading.problem = ReferralProblemKind::LetterDateOutsideEra;
    return reading;
}

DateReading readBirthDate(const QString &text)
{
    return readDate(text, ReferralProblemKind::BirthDateUnreadable, ReferralProblemKind::BirthDateWithoutEra);
}

DateReading readBirthDate(const QString &text, const std::optional<QDate> &letterDate)
{
    DateReading reading = readBirthDate(text);
    if (!reading.problem && letterDate && reading.date > *letterDate)
        return {{}, ReferralProblemKind::BirthDateAfterLetterDate};
    return reading;
}

} // namespace mirelo
