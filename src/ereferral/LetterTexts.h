#pragma once
// The letter's CP932 texts decoded once for its electronic referral: every
// field as Unicode text, half-width katakana made full-width (the service's
// readers show ｱﾑﾛｼﾞﾋﾟﾝ as アムロジピン), a control character a space, and
// every character no document may carry (a user-defined character of the
// gaiji area, a byte that stands for no character) named with its field.

#include "ereferral/DocumentText.h"
#include "letter/Field.h"
#include "letter/Letter.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace mirelo {

struct TextEntry {
    QString text;
    bool unprinted = false;
    friend bool operator==(const TextEntry &, const TextEntry &) = default;
};

// A character that cannot go into a document, and where it stands.
struct UnsendableCharacter {
    Field field;
    Unsendable character;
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

// What is wrong with the form given for a user-defined character: none
// given, or a text that holds a user-defined or control character itself.
// Empty when nothing is.
QString characterFormProblem(const QString &form);

// The text the document writes for a user-defined character, from what was
// typed for it: without end blanks, half-width katakana full-width. None
// when characterFormProblem() finds a fault.
std::optional<QString> characterForm(const QString &typed);

// The texts with each user-defined character that `forms` gives a form for
// (its code to the text the document writes for it, without
// characterFormProblem()) written in that form, half-width katakana made
// full-width, and left out of `unsendable`.
LetterTexts withCharacterForms(LetterTexts texts, const QMap<QString, QString> &forms);

// One text as decodeLetter() decodes it; the characters no document may
// carry are kept as they are, and put into `unsendable` under `field`.
QString decodeForDocument(const QByteArray &cp932, Field field, QList<UnsendableCharacter> &unsendable);

} // namespace mirelo
