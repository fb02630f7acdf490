#pragma once
// The one codec between CP932 bytes (the letter logic) and Unicode text (what a
// widget shows and a person types).
//
// decode() never fails. Every byte pair that CP932 maps to a character is that
// character, also a code the encoder never picks itself (NEC row 13, the IBM
// extensions and their NEC-selected copies: 髙 as EE E0, Ⅱ as FA 4B). Only bytes
// that map to nothing are shown as private-use characters U+F0000 + byte: a lead
// byte with a valid second byte as a pair, a lead byte without one alone, so no
// byte is ever taken into a character that was not in the data. encode() turns
// such an escape back into its byte.
//
// encode() writes every character with the code the encoder chooses, so bytes
// that used a duplicate code come back as the other code of the same
// character; keeping the original bytes of a text nobody changed is the
// caller's business (decodeWithOffsets() says which bytes each character came
// from). Broken bytes and the encoder's own codes come back byte for byte.
//
// encode() never guesses: a character that CP932 cannot hold is reported, never
// dropped or replaced (only encodeHoldable(), asked for it, drops them).
// Characters with two Unicode forms are first mapped to the form that CP932
// holds (WAVE DASH to FULLWIDTH TILDE and the like).

#include "letter/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace mirelo {

// Full-width digits and Latin letters (U+FF10 to U+FF19, U+FF21 to U+FF3A,
// U+FF41 to U+FF5A) as their ASCII forms; every other character as it is. A
// patient number is taken so, as an input method left on types it (１００２).
QString asciiAlphaDigits(const QString &text);

} // namespace mirelo

namespace mirelo::codec {

QString decode(const QByteArray &bytes);

// decode(), also giving for every UTF-16 position of the text, and for its end,
// the offset of the first byte of the character that position belongs to.
QString decodeWithOffsets(const QByteArray &bytes, QList<qsizetype> &byteOffsets);

// `text` as CP932 bytes; or, when it holds characters CP932 cannot hold, the
// Failure that names each of them once, in order, with what to do about it
// (unholdableAdvice(): 「𠮷」を「吉」に置き換えてください（U+20BB7）).
Result<QByteArray> encode(const QString &text);

// The characters of `text` that CP932 cannot hold, in order, each time it
// stands; empty when encode() gives the bytes.
QString unencodable(const QString &text);

// The bytes of the characters of `text` that CP932 holds, the others left
// out: what the letter keeps of a field typed with such characters, which
// an import or an earlier letter starts from.
QByteArray encodeHoldable(const QString &text);

} // namespace mirelo::codec
