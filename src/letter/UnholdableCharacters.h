#pragma once
// What the physician is told of characters CP932 cannot hold (𠮷, Hangul, most
// emoji), in words first: the character as text and what to do with it, then
// its code point for the one who has to look it up.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirelo {

// A variant form CP932 lacks, beside the usual form CP932 holds.
struct VariantForm {
    char32_t variant;
    QString usual;
};

// The variant forms that people's and places' names and medical words are
// written with (𠮷 → 吉, 剝 → 剥, µ → μ): only those whose usual form means
// the same.
const QList<VariantForm> &variantForms();

// The usual form of a variant form; nothing for a character without one.
std::optional<QString> cp932FormOf(char32_t c);

// One line for each character of `characters`, each character once, in
// order: 「𠮷」を「吉」に置き換えてください（U+20BB7）, or for a character
// without a usual form 「한」を消すか、別の文字に直してください（U+D55C）.
QStringList unholdableAdvice(const QString &characters);

// "紹介状に使えない文字があります（Shift-JISにない文字）。", the heading of
// the message that lists them.
QString unholdableHeading();

} // namespace mirelo
