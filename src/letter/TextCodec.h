#pragma once
// The one codec between CP932 bytes (the letter logic) and Unicode text (what a
// widget shows and a person types).
//
// decode() never fails: a byte that is not part of a valid CP932 character is
// shown as a private-use character U+F0000 + byte, and encode() turns that back
// into the same byte, so every byte string comes back byte for byte.
// encode() never guesses: a character that CP932 cannot hold is reported, never
// dropped or replaced. Characters with two Unicode forms are first mapped to the
// form that CP932 holds (WAVE DASH to FULLWIDTH TILDE and the like).

#include <QByteArray>
#include <QString>

namespace mirelo::codec {

QString decode(const QByteArray &bytes);

struct Encoded {
    QByteArray bytes;
    QString unencodable; // the characters that CP932 cannot hold, in order; empty when all went
    bool ok() const { return unencodable.isEmpty(); }
};
Encoded encode(const QString &text);

// encode(), raising the error "'…' はShift-JISで保存できない文字です" when a
// character cannot be held.
QByteArray encodeOrThrow(const QString &text);

} // namespace mirelo::codec
