#include "ereferral/AddressParts.h"

#include "ereferral/DocumentText.h"
#include "ereferral/ReferralCodes.h"

#include <QRegularExpression>

#include <array>
#include <optional>

namespace mirelo {

namespace {

constexpr std::array kPrefectures{
    u"北海道", u"青森県", u"岩手県", u"宮城県",   u"秋田県", u"山形県",   u"福島県", u"茨城県", u"栃木県", u"群馬県",
    u"埼玉県", u"千葉県", u"東京都", u"神奈川県", u"新潟県", u"富山県",   u"石川県", u"福井県", u"山梨県", u"長野県",
    u"岐阜県", u"静岡県", u"愛知県", u"三重県",   u"滋賀県", u"京都府",   u"大阪府", u"兵庫県", u"奈良県", u"和歌山県",
    u"鳥取県", u"島根県", u"岡山県", u"広島県",   u"山口県", u"徳島県",   u"香川県", u"愛媛県", u"高知県", u"福岡県",
    u"佐賀県", u"長崎県", u"熊本県", u"大分県",   u"宮崎県", u"鹿児島県", u"沖縄県",
};

// The designated cities, whose 区 belongs to the city part.
constexpr std::array kDesignatedCities{
    u"札幌市", u"仙台市", u"さいたま市", u"千葉市",   u"横浜市", u"川崎市", u"相模原市",
    u"新潟市", u"静岡市", u"浜松市",     u"名古屋市", u"京都市", u"大阪市", u"堺市",
    u"神戸市", u"岡山市", u"広島市",     u"北九州市", u"福岡市", u"熊本市",
};

// Municipalities and counties whose names hold 市, 区, 町, 村 or 郡 before
// their end where the rule would cut them wrong: followed by a character
// that is not one of those (東村山市 would give 東村), or by one that is
// (四日市市, which the rule only finds undecided).
constexpr std::array kKnownNames{
    u"四日市市",   u"廿日市市", u"野々市市", u"大和郡山市", u"小郡市",   u"蒲郡市",   u"東村山市",
    u"武蔵村山市", u"田村市",   u"羽村市",   u"大村市",     u"十日町市", u"大町市",   u"大町町",
    u"玉村町",     u"余市郡",   u"高市郡",   u"田村郡",     u"西村山郡", u"北村山郡", u"東村山郡",
};

QString skipBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return text.sliced(i);
}

std::optional<QString> knownNameAt(const QString &text)
{
    for (const char16_t *name : kKnownNames) {
        if (text.startsWith(QString::fromUtf16(name)))
            return QString::fromUtf16(name);
    }
    return std::nullopt;
}

// The index of the first of `marks` after at least one character, or -1.
qsizetype markAt(const QString &text, QStringView marks)
{
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (marks.contains(text[i]))
            return i;
    }
    return -1;
}

// Whether the character after `i` is one of `chars`.
bool followedBy(const QString &text, qsizetype i, QStringView chars)
{
    return i + 1 < text.size() && chars.contains(text[i + 1]);
}

// The town or village that follows a county. A 町 or 村 directly followed
// by 町 may go on (大町町, 玉村町): not certain.
std::optional<QString> townAt(const QString &text)
{
    const QString rest = skipBlanks(text);
    if (const auto known = knownNameAt(rest))
        return known;
    const qsizetype i = markAt(rest, u"町村");
    if (i < 0 || followedBy(rest, i, u"町"))
        return std::nullopt;
    return rest.first(i + 1);
}

// The municipality at the start of the text after the prefecture. A 市, 町
// or 村 directly followed by 市 or 郡 may go on (四日市市, 十日町市, 余市郡):
// not certain.
std::optional<QString> cityAt(const QString &text)
{
    // An island's name written before its town or village (東京都三宅島三宅村,
    // 八丈島八丈町) is no part of the municipality. The island is a name
    // ending in 島 without a unit in it, and a town or village name follows.
    static const QRegularExpression island(QStringLiteral("^[^市区町村郡島\\s]+島(?=[^市区町村郡\\s]+[町村])"));
    if (const QRegularExpressionMatch m = island.match(text); m.hasMatch()) {
        const QString rest = text.sliced(m.capturedEnd());
        const qsizetype i = markAt(rest, u"市区町村郡");
        if (i > 0 && QStringView(u"町村").contains(rest[i]) && !followedBy(rest, i, u"市郡町"))
            return rest.first(i + 1);
    }
    std::optional<QString> unit = knownNameAt(text);
    if (!unit) {
        for (const char16_t *name : kDesignatedCities) {
            const QString city = QString::fromUtf16(name);
            if (!text.startsWith(city))
                continue;
            // A ward name is one to four characters before its 区.
            const qsizetype ward = text.indexOf(u'区', city.size());
            return ward > city.size() && ward - city.size() <= 4 ? text.first(ward + 1) : city;
        }
        const qsizetype i = markAt(text, u"市区町村郡");
        if (i < 0 || (QStringView(u"市町村").contains(text[i]) && followedBy(text, i, u"市郡")))
            return std::nullopt;
        unit = text.first(i + 1);
    }
    if (!unit->endsWith(u'郡'))
        return unit;
    const auto town = townAt(text.sliced(unit->size()));
    return town ? std::optional(*unit + *town) : std::nullopt;
}

} // namespace

bool isPrefecture(const QString &name)
{
    for (const char16_t *prefecture : kPrefectures) {
        if (name == QStringView(prefecture))
            return true;
    }
    return false;
}

Result<void> checkState(const QString &state)
{
    if (state.isEmpty())
        return Failure(QStringLiteral("都道府県を入力してください"));
    if (!isPrefecture(state))
        return Failure(QStringLiteral("都道府県名ではありません（東京都、北海道のように）"));
    return {};
}

Result<void> checkCity(const QString &city)
{
    if (city.isEmpty())
        return Failure(QStringLiteral("市区町村を入力してください"));
    if (Result<void> blank = checkNoBlank(city); !blank)
        return blank;
    if (!QStringView(u"市区町村").contains(city.back()))
        return Failure(QStringLiteral("市、区、町、村のどれかで終わる名前を入力してください"));
    return {};
}

SplitAddress splitAddress(const QString &address)
{
    // A postal code anywhere: after 〒, or NNN-NNNN with no digit beside it,
    // or seven digits at the start.
    static const QRegularExpression postal(
        QStringLiteral("〒[ \u3000]*([0-9０-９]{3})[ \u3000]*[-－ー‐−―]?[ \u3000]*([0-9０-９]{4})(?![0-9０-９])|"
                       "(?<![0-9０-９])([0-9０-９]{3})[-－ー‐−―]([0-9０-９]{4})(?![0-9０-９]|[-－ー‐−―][0-9０-９])|"
                       "^[ \u3000]*([0-9０-９]{3})([0-9０-９]{4})(?![0-9０-９])"));
    SplitAddress split;
    QString text = address;
    if (const QRegularExpressionMatch m = postal.match(text); m.hasMatch()) {
        const int first = m.hasCaptured(1) ? 1 : m.hasCaptured(3) ? 3 : 5;
        QString code = m.captured(first) + u'-' + m.captured(first + 1);
        for (QChar &c : code) {
            if (c >= u'０' && c <= u'９')
                c = QChar(u'0' + (c.unicode() - u'０'));
        }
        split.postalCode = code;
        // The text on either side of the code, joined by a blank when both hold some.
        const QString before = withoutEndBlanks(text.first(m.capturedStart()));
        const QString after = withoutEndBlanks(text.sliced(m.capturedEnd()));
        text = before.isEmpty() || after.isEmpty() ? before + after : before + u' ' + after;
    }
    split.text = withoutEndBlanks(text);
    for (const char16_t *name : kPrefectures) {
        const QString state = QString::fromUtf16(name);
        if (!split.text.startsWith(state))
            continue;
        split.parts.state = state;
        const auto city = cityAt(skipBlanks(split.text.sliced(state.size())));
        split.outcome = city ? SplitAddress::Split : SplitAddress::Undecided;
        split.parts.city = city.value_or(QString());
        return split;
    }
    return split;
}

} // namespace mirelo
