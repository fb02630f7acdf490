#pragma once
// The letter's CP932 texts decoded once for its electronic referral: every
// field as Unicode text, half-width katakana made full-width (the service's
// readers show ｱﾑﾛｼﾞﾋﾟﾝ as アムロジピン), a control character a space, and
// every character no document may carry (a user-defined character of the
// gaiji area, a byte that stands for no character) named with its field.

#include "letter/Field.h"
#include "letter/Letter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mirelo {

struct TextEntry {
    QString text;
    bool unprinted = false;
    friend bool operator==(const TextEntry &, const TextEntry &) = default;
};

// A character that cannot go into a document, and where it stands.
struct UnsendableCharacter {
    Field field;
    QString shown; // its code: a user-defined character as "F040", undefined bytes as "{FD}"
    friend bool operator==(const UnsendableCharacter &, const UnsendableCharacter &) = default;
};

struct LetterTexts {
    QString patientNumber;
    QString patientName;
    QString sex;
    QString birthDate;
    QString address;
    QString referralHospital;
    QString department;
    QString referralDoctor;
    QString letterDate;
    QString purpose;
    QString clinicName;
    QString physicianName;
    QList<TextEntry> diseases;
    QList<TextEntry> prescriptions;
    QStringList letterBody;
    QStringList remarks;
    QStringList clinicAddress;
    // In field order, each character once per field; ticked entries, which
    // are not sent, are not looked at.
    QList<UnsendableCharacter> unsendable;
    friend bool operator==(const LetterTexts &, const LetterTexts &) = default;
};

LetterTexts decodeLetter(const Letter &letter);

// One text as decodeLetter() decodes it; the characters no document may
// carry are kept as they are, and put into `unsendable` under `field`.
QString decodeForDocument(const QByteArray &cp932, Field field, QList<UnsendableCharacter> &unsendable);

} // namespace mirelo
