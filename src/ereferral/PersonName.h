#pragma once
// Names as the document writes them: family and given name apart, joined by
// one half-width blank (the service refuses a full-width one).

#include <QString>
#include <optional>

namespace mirelo {

struct NameParts {
    QString family;
    QString given;
    QString text() const { return family + u' ' + given; }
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

// The person a ReferralDoctor text names, without honorifics (先生, 御侍史,
// 御机下, 様, ...) and blanks at its end; empty when the text is empty or
// only a salutation (主治医先生, 担当医, ご担当医, 院長先生, ...).
QString doctorName(const QString &referralDoctor);

} // namespace mirelo
