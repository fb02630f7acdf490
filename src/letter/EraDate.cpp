#include "letter/EraDate.h"

#include "letter/Cp932.h"
#include "letter/Cp932Text.h"
#include "letter/Integer.h"
#include "letter/LetterError.h"

#include <array>
#include <limits>

namespace mirelo {

namespace {

struct Era {
    char letter;          // the export letter
    const char16_t *name; // shown name; empty for "a"
    int baseYear;         // Western year = era year + base year
};

// The export letters and the era names. "r" (令和) is the current era; the
// record system writes it as it writes the others.
constexpr std::array<Era, 6> kEras{{
    {'m', u"明治", 1867},
    {'t', u"大正", 1911},
    {'s', u"昭和", 1925},
    {'h', u"平成", 1988},
    {'a', u"", 1988},
    {'r', u"令和", 2018},
}};

// The base year when a displayed date holds no era name.
constexpr int kNoEraBaseYear = 1988;

const Era *eraOfLetter(char letter)
{
    for (const Era &era : kEras)
        if (era.letter == letter)
            return &era;
    return nullptr;
}

// The bytes from `start` up to, not including, `end`; empty when `end` is
// missing (-1) or stands before `start`.
QByteArray between(const QByteArray &text, qsizetype start, qsizetype end)
{
    if (end < start)
        return {};
    return text.sliced(start, end - start);
}

// The Western year of an era year text; a sum beyond int counts as a text that
// is not a number.
int westernYear(const QByteArray &yearText, int baseYear)
{
    const qint64 year = qint64(toInteger(yearText)) + baseYear;
    if (year < std::numeric_limits<int>::min() || year > std::numeric_limits<int>::max())
        throw conversionError(yearText);
    return int(year);
}

} // namespace

QByteArray ageText(const QDate &today, int birthYear, int birthMonth, int birthDay)
{
    // In 64 bits: a year read back from an edited text can lie anywhere in int.
    qint64 age = qint64(today.year()) - birthYear;
    if (today.month() < birthMonth || (today.month() == birthMonth && today.day() < birthDay))
        --age;
    static const QByteArray years = cp932Text(u"歳");
    return QByteArray::number(age) + years;
}

namespace {

ConvertedBirthDate convertLine(const QByteArray &line, const QDate &today)
{
    static const QByteArray yearMark = cp932Text(u"年");
    static const QByteArray monthMark = cp932Text(u"月");
    static const QByteArray dayMark = cp932Text(u"日");

    const Era *era = eraOfLetter(line[0]);
    // An unknown letter is built without an era name, like "a", but has no base year.
    QByteArray built = era ? cp932Text(era->name) : QByteArray();
    const QByteArray date = line.sliced(1);

    // Positions below count from 1: 1 is the byte after the era letter.
    auto isSpace = [&date](qsizetype pos) { return pos >= 1 && pos <= date.size() && date[pos - 1] == ' '; };
    auto part = [&date](qsizetype from, qsizetype to) { return date.sliced(from - 1, to - from + 1); };

    BirthDate birth;
    int taken = 0;
    qsizetype start = 1;
    qsizetype i = 1;
    do {
        if (taken == 0 && isSpace(i)) {
            const QByteArray year = part(1, i - 1);
            built += year + yearMark;
            birth.year = westernYear(year, era ? era->baseYear : 0);
            taken = 1;
            start = ++i;
        }
        if (taken == 1 && isSpace(i)) {
            const QByteArray month = part(start, i - 1);
            built += month + monthMark;
            birth.month = toInteger(month);
            taken = 2;
            start = ++i;
        }
        if (taken == 2) {
            const QByteArray day = date.sliced(start - 1);
            built += day + dayMark;
            birth.day = toInteger(day);
            taken = 3;
            break;
        }
        ++i;
    } while (i < 10);

    // Without an era's base year or all three numbers the age is not known.
    return ConvertedBirthDate{built,
                              era && taken == 3 ? ageText(today, birth.year, birth.month, birth.day) : QByteArray()};
}

} // namespace

Result<ConvertedBirthDate> convertExportBirthDate(const QByteArray &line, const QDate &today)
{
    Q_ASSERT(!line.isEmpty());
    try {
        return convertLine(line, today);
    } catch (const LetterError &e) {
        return Failure(e.message());
    }
}

std::optional<BirthDate> parseDisplayedBirthDate(const QByteArray &text)
{
    static const QByteArray yearMark = cp932Text(u"年");
    static const QByteArray monthMark = cp932Text(u"月");
    static const QByteArray dayMark = cp932Text(u"日");

    int baseYear = kNoEraBaseYear;
    qsizetype start = 0;
    for (const Era &era : kEras) {
        if (era.name[0] == u'\0')
            continue;
        const qsizetype at = cp932::indexOf(text, cp932Text(era.name));
        if (at < 0)
            continue;
        baseYear = era.baseYear;
        // The year digits start at the first one-byte character after the name.
        start = at;
        while (start < text.size() && cp932::charLength(text, start) == 2)
            start += 2;
        break;
    }

    const qsizetype yearAt = cp932::indexOf(text, yearMark);
    const qsizetype monthAt = cp932::indexOf(text, monthMark);
    const qsizetype dayAt = cp932::indexOf(text, dayMark);

    const std::optional<int> eraYear = parseInteger(between(text, start, yearAt));
    const std::optional<int> month =
        parseInteger(yearAt < 0 ? QByteArray() : between(text, yearAt + yearMark.size(), monthAt));
    const std::optional<int> day =
        parseInteger(monthAt < 0 ? QByteArray() : between(text, monthAt + monthMark.size(), dayAt));
    if (!eraYear || !month || !day)
        return std::nullopt;
    const qint64 year = qint64(*eraYear) + baseYear;
    if (year > std::numeric_limits<int>::max())
        return std::nullopt;
    return BirthDate{int(year), *month, *day};
}

QByteArray displayedEraName(const QByteArray &text)
{
    // The same search as parseDisplayedBirthDate's, in the table's order.
    for (const Era &era : kEras) {
        if (era.name[0] != u'\0' && cp932::contains(text, cp932Text(era.name)))
            return cp932Text(era.name);
    }
    return {};
}

} // namespace mirelo
