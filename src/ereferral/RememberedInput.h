#pragma once
// What the physician gave for the electronic referral, offered again the
// next time: for a patient number its kana name, its insurance member
// identifier, the split of a name without a blank and the forms of its
// user-defined characters; for a hospital the
// settings give no code for, its 医療機関コード. Kept in one small file of the
// program's own in the save folder, ".mirelo.ereferral-input", never
// world-readable (it holds insurance numbers), written whole or not at all.

#include "ereferral/PersonName.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace mirelo {

struct RememberedPatient {
    QByteArray number;             // CP932, as the letter holds it
    QString kana;                  // empty when none was given
    QString insurance;             // 保険者番号:記号:番号:枝番; empty when none was given
    std::optional<NameParts> name; // the split of a name without a blank
    // The forms given for user-defined characters of the patient's letters:
    // a character's code ("F040") to the text the document writes for it.
    QMap<QString, QString> characters;
    friend bool operator==(const RememberedPatient &, const RememberedPatient &) = default;
};

struct RememberedHospital {
    QString name; // as the letter's 紹介先 gives it, without end blanks
    QString code;
    friend bool operator==(const RememberedHospital &, const RememberedHospital &) = default;
};

struct RememberedInput {
    QList<RememberedPatient> patients;   // the most recently saved first
    QList<RememberedHospital> hospitals; // the same

    // The entry of a patient number or a hospital, or nothing.
    const RememberedPatient *patient(const QByteArray &number) const;
    QString hospitalCode(const QString &hospital) const;

    // Puts the entry first. A patient's datum left empty keeps what was
    // remembered before. The oldest entries go past a few thousand.
    void remember(const RememberedPatient &patient);
    void remember(const RememberedHospital &hospital);

    friend bool operator==(const RememberedInput &, const RememberedInput &) = default;
};

// The file's bytes (UTF-8 JSON), and what they hold: none when they are not
// such a file.
QByteArray rememberedInputBytes(const RememberedInput &input);
std::optional<RememberedInput> parseRememberedInput(const QByteArray &bytes);

// The file in the save folder of `workFolder` (CP932).
QString rememberedInputPath(const QByteArray &workFolder);

// The file read: nothing remembered when it is missing; none when it is
// there but cannot be read or is no such file, so that it is not replaced
// by one that would lose its entries.
std::optional<RememberedInput> loadRememberedInput(const QString &path);

// Writes the file whole, under the save folder's lock, as the program's
// files of the save folder are (letter/OwnFile.h: 0660 with the folder's
// group under umask 002, 0600 otherwise).
[[nodiscard]] bool saveRememberedInput(const QString &path, const RememberedInput &input);

} // namespace mirelo
