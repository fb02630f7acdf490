/*
 * Keeps what was typed for earlier electronic referrals, per patient and per hospital, and stores
 * it as one JSON file in the save folder. Both lists run from the most recently remembered entry
 * to the oldest, and lookup, trimming and reading rely on that order. A change goes through
 * loadRememberedInput(), remember() and saveRememberedInput(). Loading tells a file that does not
 * exist, which gives an empty record, from one that cannot be used, which gives none, so that a
 * caller can avoid overwriting the latter.
 */
#include "ereferral/RememberedInput.h"

#include "files/AtomicFile.h"
#include "files/FileSystem.h"
#include "files/OwnFile.h"
#include "letter/Paths.h"
#include "letter/TextFile.h"
#include "saved/SavedLetter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace mirelo {

namespace {

// Written into the file and compared exactly on reading: with another text here, files already
// saved would no longer load.
const QString kFormat = QStringLiteral("mirelo electronic referral input 1");
// A clinic sees a few thousand patients a year; the file stays small.
constexpr qsizetype kMaxPatients = 5000;
constexpr qsizetype kMaxHospitals = 1000;

// Removes the entries that `same` matches, puts the new one in front and cuts the list at its end.
// With 5000 patients stored, a new one makes 5001 and the one remembered longest ago drops out; a
// known one only moves to the front.
template <typename Entry, typename Same> void putFirst(QList<Entry> &list, Entry entry, Same same, qsizetype max)
{
    list.removeIf(same);
    list.prepend(std::move(entry));
    if (list.size() > max)
        list.resize(max);
}

// A JSON member that must be a string, and its text.
bool stringAt(const QJsonObject &o, const QString &key, QString &out)
{
    const QJsonValue v = o.value(key);
    // A missing member counts as empty text, because the writer leaves out empty ones. A JSON null
    // or a number is present but no string, and fails below.
    if (v.isUndefined()) {
        out.clear();
        return true;
    }
    out = v.toString();
    return v.isString();
}

} // namespace

// Gives a pointer into the list, or null for an unknown number. It holds only until the list
// changes.
const RememberedPatient *RememberedInput::patient(const QByteArray &number) const
{
    for (const RememberedPatient &p : patients) {
        if (p.number == number)
            return &p;
    }
    return nullptr;
}

// The name must match exactly; an unknown hospital gives an empty text.
QString RememberedInput::hospitalCode(const QString &hospital) const
{
    for (const RememberedHospital &h : hospitals) {
        if (h.name == hospital)
            return h.code;
    }
    return {};
}

// Fills the gaps of the new entry from the stored one before replacing it, so a field left empty
// this time does not erase what was known. All reading through `before` must be done before
// putFirst(), which removes the entry it points to.
void RememberedInput::remember(const RememberedPatient &patient)
{
    RememberedPatient merged = patient;
    if (const RememberedPatient *before = this->patient(patient.number)) {
        if (merged.kana.isEmpty())
            merged.kana = before->kana;
        if (merged.insurance.isEmpty())
            merged.insurance = before->insurance;
        if (!merged.name)
            merged.name = before->name;
        // The forms of both entries are united and the new one wins: with F040 stored and F041
        // given, both are kept, while a new text for F040 replaces the old.
        for (auto it = before->characters.cbegin(); it != before->characters.cend(); ++it) {
            if (!merged.characters.contains(it.key()))
                merged.characters.insert(it.key(), it.value());
        }
    }
    putFirst(
        patients, merged, [&](const RememberedPatient &p) { return p.number == patient.number; }, kMaxPatients);
}

// Nothing is merged here: the new code replaces the one stored under the same name.
void RememberedInput::remember(const RememberedHospital &hospital)
{
    putFirst(
        hospitals, hospital, [&](const RememberedHospital &h) { return h.name == hospital.name; }, kMaxHospitals);
}

QByteArray rememberedInputBytes(const RememberedInput &input)
{
    QJsonArray patients;
    for (const RememberedPatient &p : input.patients) {
        // The number's bytes in hexadecimal: two numbers that read alike
        // (an IBM extension and its NEC copy) stay two patients.
        QJsonObject o{{QStringLiteral("number"), QString::fromLatin1(p.number.toHex())}};
        if (!p.kana.isEmpty())
            o[QStringLiteral("kana")] = p.kana;
        if (!p.insurance.isEmpty())
            o[QStringLiteral("insurance")] = p.insurance;
        // Both parts are written together, even if one is empty, so the reader gets the same split
        // back.
        if (p.name) {
            o[QStringLiteral("family")] = p.name->family;
            o[QStringLiteral("given")] = p.name->given;
        }
        if (!p.characters.isEmpty()) {
            QJsonObject characters;
            for (auto it = p.characters.cbegin(); it != p.characters.cend(); ++it)
                characters[it.key()] = it.value();
            o[QStringLiteral("characters")] = characters;
        }
        patients += o;
    }
    QJsonArray hospitals;
    for (const RememberedHospital &h : input.hospitals)
        hospitals += QJsonObject{{QStringLiteral("name"), h.name}, {QStringLiteral("code"), h.code}};
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), kFormat},
                                     {QStringLiteral("patients"), patients},
                                     {QStringLiteral("hospitals"), hospitals}})
        .toJson(QJsonDocument::Indented);
}

// All or nothing: one malformed entry rejects the whole file, so that a damaged file is not read
// in part and then saved back without the rest.
std::optional<RememberedInput> parseRememberedInput(const QByteArray &bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != kFormat
        || !root.value(QStringLiteral("patients")).isArray() || !root.value(QStringLiteral("hospitals")).isArray())
        return std::nullopt;
    RememberedInput input;
    for (const QJsonValue &v : root.value(QStringLiteral("patients")).toArray()) {
        const QJsonObject o = v.toObject();
        RememberedPatient p;
        QString number, family, given;
        if (!v.isObject() || !stringAt(o, QStringLiteral("number"), number)
            || !stringAt(o, QStringLiteral("kana"), p.kana) || !stringAt(o, QStringLiteral("insurance"), p.insurance)
            || !stringAt(o, QStringLiteral("family"), family) || !stringAt(o, QStringLiteral("given"), given))
            return std::nullopt;
        p.number = QByteArray::fromHex(number.toLatin1());
        // fromHex() skips characters that are no hex digits and pads an odd count, so the bytes
        // are encoded again and compared. The text 123 would become 0123 and is refused, as are
        // capital hex digits and an empty number.
        if (p.number.isEmpty() || p.number.toHex() != number.toLatin1())
            return std::nullopt;
        // Absent family and given names both read as empty, which means that no split was
        // remembered.
        if (!family.isEmpty() || !given.isEmpty())
            p.name = NameParts{family, given};
        const QJsonValue characters = o.value(QStringLiteral("characters"));
        if (!characters.isUndefined() && !characters.isObject())
            return std::nullopt;
        const QJsonObject forms = characters.toObject();
        for (auto it = forms.constBegin(); it != forms.constEnd(); ++it) {
            if (!it.value().isString())
                return std::nullopt;
            p.characters.insert(it.key(), it.value().toString());
        }
        // The newest entry stands first, so a later one with the same number is passed over, as is
        // whatever exceeds the limit. Such entries must still be well formed.
        if (input.patients.size() < kMaxPatients && !input.patient(p.number))
            input.patients += p;
    }
    for (const QJsonValue &v : root.value(QStringLiteral("hospitals")).toArray()) {
        const QJsonObject o = v.toObject();
        RememberedHospital h;
        if (!v.isObject() || !stringAt(o, QStringLiteral("name"), h.name)
            || !stringAt(o, QStringLiteral("code"), h.code) || h.name.isEmpty())
            return std::nullopt;
        // A hospital whose code is already known from an earlier, newer entry is passed over.
        if (input.hospitals.size() < kMaxHospitals && input.hospitalCode(h.name).isEmpty())
            input.hospitals += h;
    }
    return input;
}

QString rememberedInputPath(const QByteArray &workFolder)
{
    // The path is put together in bytes and converted once, as a whole.
    return nativePath(saveFolderPath(workFolder) + dirSeparator() + ".mirelo.ereferral-input");
}

std::optional<RememberedInput> loadRememberedInput(const QString &path)
{
    const OwnFile file = readOwnFile(path, fs::folderOf(path));
    if (file.state == OwnFile::State::Absent)
        return RememberedInput{};
    // A file that is there but could not be read gives no record, not an empty one;
    // rememberGiven() then writes nothing over it.
    if (file.state != OwnFile::State::Read)
        return std::nullopt;
    return parseRememberedInput(file.bytes);
}

bool saveRememberedInput(const QString &path, const RememberedInput &input)
{
    // One temporary name of its own, under the save folder's lock: a
    // killed write's is removed by the next, without a look at the folder.
    const QString temporary = savingTemporaryPath(path);
    fs::removeName(temporary);
    AtomicFile file(path, temporary);
    file.setAccess(sharedFileAccess(fs::folderOf(path)));
    // Each step runs only if the one before it succeeded, so commit() is not reached after a
    // failed open or write.
    return file.open() && file.write(rememberedInputBytes(input)) && file.commit();
}

} // namespace mirelo
