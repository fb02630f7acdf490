#include "ereferral/PersonName.h"

#include "ereferral/DocumentText.h"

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

QString doctorName(const QString &referralDoctor)
{
    QString name = singleSpaced(referralDoctor);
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
            return {};
    }
    return name;
}

} // namespace mirelo
