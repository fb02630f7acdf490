#include "ereferral/PersonName.h"

#include "ereferral/DocumentText.h"

#include <algorithm>
#include <array>

namespace mirelo {

namespace {

// Written after a doctor's name: honorifics and titles, taken off one by one.
constexpr std::array kHonorifics{
    u"御侍史", u"侍史", u"御机下", u"机下", u"先生", u"様",     u"殿",   u"御中", u"宛",
    u"副院長", u"院長", u"部長",   u"科長", u"医長", u"准教授", u"教授", u"医師",
};

// A text that ends with one of these names a role, not a person: 主治医,
// ご担当医, 外来担当医, ...
constexpr std::array kRoles{u"主治医", u"担当医", u"担当", u"主治", u"担当の", u"各位"};

// The departments a letter may name before the doctor, longest first where
// one ends another (循環器内科 before 内科).
constexpr std::array kDepartments{
    u"循環器内科", u"消化器内科", u"呼吸器内科",
    u"脳神経内科", u"腎臓内科",   u"糖尿病内科",
    u"内分泌内科", u"血液内科",   u"神経内科",
    u"心療内科",   u"総合内科",   u"腫瘍内科",
    u"感染症内科", u"膠原病内科", u"心臓血管外科",
    u"呼吸器外科", u"消化器外科", u"脳神経外科",
    u"整形外科",   u"形成外科",   u"乳腺外科",
    u"小児外科",   u"口腔外科",   u"内科",
    u"外科",       u"小児科",     u"産婦人科",
    u"婦人科",     u"皮膚科",     u"眼科",
    u"耳鼻咽喉科", u"泌尿器科",   u"精神科",
    u"放射線科",   u"麻酔科",     u"歯科",
    u"救急科",     u"総合診療科", u"リハビリテーション科",
    u"リウマチ科",
};

// Titles a letter may name before the doctor, or alone.
constexpr std::array kTitles{u"副院長", u"院長",       u"部長", u"科長", u"医長",  u"准教授",
                             u"教授",   u"センター長", u"医師", u"主任", u"理事長"};

bool isTitle(const QString &word)
{
    for (const char16_t *title : kTitles) {
        if (word == QStringView(title))
            return true;
    }
    return false;
}

// The length of the department (and a title after it) the text begins
// with, or 0.
qsizetype departmentPrefix(const QString &text)
{
    for (const char16_t *name : kDepartments) {
        const QStringView department(name);
        if (!text.startsWith(department))
            continue;
        qsizetype length = department.size();
        for (const char16_t *title : kTitles) {
            if (QStringView(text).sliced(length).startsWith(QStringView(title))) {
                length += QStringView(title).size();
                break;
            }
        }
        return length;
    }
    return 0;
}

// A word that is a department, a title, or a department with its title
// (外科部長), or a word of three characters or more ending in 科 (a
// department not in the table; 仁科 is a family name).
bool isDepartmentOrTitle(const QString &word)
{
    return isTitle(word) || (!word.isEmpty() && departmentPrefix(word) == word.size())
           || (word.size() >= 3 && word.endsWith(u'科'));
}

bool isKatakana(QChar c)
{
    // ァ..ヺ, the middle dot, the long-vowel mark and the iteration marks.
    return c >= u'\u30A1' && c <= u'\u30FE';
}

} // namespace

std::optional<NameParts> splitName(const QString &name)
{
    const QString spaced = singleSpaced(name);
    const qsizetype blank = spaced.indexOf(u' ');
    if (blank < 0)
        return std::nullopt;
    return NameParts{spaced.first(blank), spaced.sliced(blank + 1)};
}

QString fullWidthKatakana(const QString &kana)
{
    // NFKC makes half-width katakana full-width, joins a voiced mark to its
    // kana and makes a full-width blank half-width.
    QString text = kana.normalized(QString::NormalizationForm_KC);
    for (QChar &c : text) {
        if (c >= u'\u3041' && c <= u'\u3096') // hiragana
            c = QChar(c.unicode() + 0x60);
        else if (!isKatakana(c) && c != u' ')
            return {};
    }
    return text;
}

std::optional<NameParts> kanaName(const QString &kana)
{
    return splitName(fullWidthKatakana(kana));
}

std::optional<NameParts> givenNameSplit(const NameParts &parts, const QString &name)
{
    auto blank = [](const QString &part) { return std::any_of(part.cbegin(), part.cend(), isBlank); };
    if (parts.family.isEmpty() || parts.given.isEmpty() || blank(parts.family) || blank(parts.given)
        || parts.family + parts.given != name)
        return std::nullopt;
    return parts;
}

std::optional<NameParts> doctorName(const QString &referralDoctor)
{
    QString name = singleSpaced(referralDoctor);
    // Leading departments and titles, one word at a time.
    for (bool stripped = true; stripped && !name.isEmpty();) {
        stripped = false;
        const qsizetype blank = name.indexOf(u' ');
        const QString word = blank < 0 ? name : name.first(blank);
        if (isDepartmentOrTitle(word)) {
            name = blank < 0 ? QString() : name.sliced(blank + 1);
            stripped = true;
        } else if (const qsizetype length = departmentPrefix(name); length > 0 && length < name.size()) {
            name = singleSpaced(name.sliced(length));
            stripped = true;
        }
    }
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const char16_t *word : kHonorifics) {
            const QString w = QString::fromUtf16(word);
            if (name.endsWith(w)) {
                name = singleSpaced(name.chopped(w.size()));
                stripped = true;
            }
        }
    }
    for (const char16_t *role : kRoles) {
        if (name.endsWith(QString::fromUtf16(role)))
            return std::nullopt;
    }
    if (name.isEmpty() || isDepartmentOrTitle(name))
        return std::nullopt;
    if (const auto split = splitName(name))
        return split;
    return NameParts{name, {}};
}

} // namespace mirelo
