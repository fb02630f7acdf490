#pragma once
// Names as the document writes them: family and given name apart, joined by
// one half-width blank (the service refuses a full-width one).

#include <QString>
#include <optional>

namespace mirelo {

struct NameParts {
    QString family;
    QString given;
    QString text() const { return given.isEmpty() ? family : family + u' ' + given; }
    friend bool operator==(const NameParts &, const NameParts &) = default;
};

// The name split at its first blank (half or full width): family before it,
// given after it, further blanks in the given name as one half-width blank
// each. None when the name holds no blank between two parts.
std::optional<NameParts> splitName(const QString &name);

// A kana name in full-width katakana: half-width katakana made full-width
// (ｶﾞ as ガ), hiragana as katakana. Empty when it holds anything but kana,
// the long-vowel mark, the middle dot and blanks.
QString fullWidthKatakana(const QString &kana);

// The patient's kana name as the document sends it: fullWidthKatakana(),
// split at its first blank. None when it is not katakana or has no blank.
std::optional<NameParts> kanaName(const QString &kana);

// The split the user gave for a name without a blank: both parts given,
// neither with a blank, and the two together the name. None otherwise.
std::optional<NameParts> givenNameSplit(const NameParts &parts, const QString &name);

// The person a ReferralDoctor text names: a leading department or title
// (循環器内科, 外科部長, 院長) and the honorifics and titles at its end
// (先生, 御侍史, 御机下, 様, 部長 ...) taken off; the rest split at its blank,
// or, without one, the family name alone (佐藤先生). None when nothing is
// left or what is left names a role (主治医先生, ご担当医, 院長先生,
// 循環器内科　部長).
std::optional<NameParts> doctorName(const QString &referralDoctor);

} // namespace mirelo
