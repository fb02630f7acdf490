/*
 * Works out what the user must still be asked before a letter can be sent, judges the answers and
 * turns them into the input of the document's check. A form starts from the letter's texts and the
 * input already known, then is checked once with those values; problems that no box can mend
 * become its blockers. After that, each box is judged alone as its text changes, and sending needs
 * all boxes good and no blocker. The form itself is not altered by the answers, which live in the
 * separate values.
 */
#include "ereferral/ReferralForm.h"

#include "ereferral/AddressParts.h"
#include "ereferral/DocumentText.h"
#include "ereferral/LetterTexts.h"
#include "ereferral/PersonName.h"
#include "ereferral/ReferralCodes.h"
#include "ereferral/ReferralData.h"
#include "letter/FieldCaption.h"

#include <algorithm>

namespace mirelo {

namespace {

using Box = ReferralBox;

// The problems a box of the dialog mends; every other one is a blocker.
bool mendedByABox(ReferralProblemKind kind)
{
    using K = ReferralProblemKind;
    // A kind not listed here becomes a blocker, and blockers are not worked out again while the
    // user types. A new kind that a box can mend must be added, or the form would stay shut
    // whatever is entered.
    switch (kind) {
    case K::DestinationCodeMissing:
    case K::DestinationCodeAmbiguous:
    case K::DestinationCodeMalformed:
    case K::PatientNameNotSplit:
    case K::KanaMalformed:
    case K::AddressWithoutPrefecture:
    case K::AddressCityUndecided:
    case K::InsuranceMissing:
    case K::InsuranceMalformed:
    case K::UserDefinedCharacter: return true;
    default: return false;
    }
}

QString originNote(InputOrigin origin)
{
    // No origin gives an empty note, which referralForm() replaces with a hint or removes.
    switch (origin) {
    case InputOrigin::Settings: return QStringLiteral("設定（byouincode=）から");
    case InputOrigin::Export: return QStringLiteral("受診データから");
    case InputOrigin::Remembered: return QStringLiteral("前回の入力から");
    case InputOrigin::None: break;
    }
    return {};
}

// A number of `sizes` digits (half or full width).
Result<void> checkDigits(const QString &text, const QString &sizes, QList<qsizetype> allowed)
{
    // Blanks are reported first, so that a number with a gap is not blamed on its digits or its
    // length.
    if (Result<void> blank = checkNoBlank(text); !blank)
        return blank;
    // Only the folded copy is tested, so １２ passes just as 12 does.
    for (const QChar c : withAsciiDigits(text)) {
        if (c < u'0' || c > u'9')
            return Failure(QStringLiteral("数字だけで入力してください"));
    }
    // An empty text gets through the loop and fails here as 0 digits. Callers that have their own
    // answer for an empty box must give it before calling.
    if (!allowed.contains(text.size()))
        return Failure(QStringLiteral("%1で入力してください（いま%2桁）").arg(sizes).arg(text.size()));
    return {};
}

Result<void> checkCode(const QString &text)
{
    if (text.isEmpty())
        return Failure(QStringLiteral("紹介先の医療機関コード（10桁）を入力してください"));
    if (Result<void> digits = checkDigits(text, QStringLiteral("10桁"), {10}); !digits)
        return digits;
    // Ten digits are not enough: 4812345678 has the right length, but the message admits only
    // prefectures 01 to 47.
    if (!isInstitutionCode(withAsciiDigits(text)))
        return Failure(QStringLiteral("医療機関コードではありません（都道府県番号01〜47、点数表番号1〜3、7桁の番号）"));
    return {};
}

Result<void> checkKana(const QString &text)
{
    // The reading is optional, so an empty box or one with only blanks is good.
    if (text.trimmed().isEmpty())
        return {};
    // The script is tested before the split, so that each mistake gets its own message.
    if (fullWidthKatakana(text).isEmpty())
        return Failure(QStringLiteral("カタカナで入力してください"));
    if (!kanaName(text))
        return Failure(QStringLiteral("姓と名の間に空白を入れてください"));
    return {};
}

// A part of the patient's name: `missing` when it is empty.
Result<void> checkNamePart(const QString &text, const QString &missing)
{
    if (text.isEmpty())
        return Failure(missing);
    return checkNoBlank(text);
}

// The patient's name with its user-defined characters in the forms typed
// for them, as the document's check reads it.
QString nameInDocument(const ReferralForm &form, const ReferralFormValues &values)
{
    // A character whose typed form is not usable yet stays as the letter shows it. The verdict on
    // the name boxes can therefore change when a character box does.
    QString name = form.patientName;
    for (const AskedCharacter &c : form.characters) {
        if (const std::optional<QString> written = characterForm(values.characters.value(c.code)))
            name.replace(c.shownAs, *written);
    }
    return name;
}

} // namespace

// The order matters: the questions are settled first, then the values filled, and only then the
// check run, because referralInput() reads all of these.
ReferralForm referralForm(const Letter &letter, const Clinic &clinic, const ExtraExportTexts &extras,
                          const RememberedInput &remembered)
{
    ReferralForm form;
    const LetterTexts texts = decodeLetter(letter);
    form.destination = withoutEndBlanks(texts.referralHospital);
    form.patientName = withoutEndBlanks(texts.patientName);
    const SplitAddress address = splitAddress(texts.address);
    form.address = address.text;
    // An empty name is not asked for, as there is nothing to split; the same holds for an empty
    // address.
    form.asksName = !form.patientName.isEmpty() && !splitName(form.patientName);
    form.asksAddress = !address.text.isEmpty() && address.outcome != SplitAddress::Split;

    const KnownInput known = knownReferralInput(letter, clinic, extras, remembered);
    ReferralFormValues &values = form.values;
    values[Box::DestinationCode] = known.input.destinationCode;
    values[Box::Kana] = known.input.kana;
    if (!known.input.insurance.isEmpty()) {
        // Empty parts are kept: `12345678::123:` still gives four parts, with symbol and branch
        // empty. Text of another shape goes whole into the first box, where the user can see and
        // correct it.
        const QStringList parts = known.input.insurance.split(u':');
        if (parts.size() == 4) {
            values[Box::Insurer] = parts[0];
            values[Box::Symbol] = parts[1];
            values[Box::Number] = parts[2];
            values[Box::Branch] = parts[3];
        } else {
            values[Box::Insurer] = known.input.insurance;
        }
    }
    if (form.asksName && known.input.name) {
        values[Box::Family] = known.input.name->family;
        values[Box::Given] = known.input.name->given;
    }
    if (form.asksAddress) {
        values[Box::State] = address.parts.state;
        values[Box::City] = address.parts.city;
    }

    form.notes[Box::DestinationCode] = originNote(known.destinationCode);
    // With no code known, the note tells two cases apart: the settings hold several codes for this
    // hospital, so the user must choose, or they offer none.
    if (known.destinationCode == InputOrigin::None && !form.destination.isEmpty())
        form.notes[Box::DestinationCode] =
            codesOfHospital(clinic.hospitalCodes, form.destination).size() > 1
                ? QStringLiteral("設定（byouincode=）にこの病院のコードが二つ以上あります")
                : QStringLiteral("設定（byouincode=）にこの病院のコードがありません");
    form.notes[Box::Kana] =
        known.kana == InputOrigin::None ? QStringLiteral("空欄のときは送りません") : originNote(known.kana);
    form.notes[Box::Insurer] = originNote(known.insurance);
    if (form.asksName)
        form.notes[Box::Family] = known.name == InputOrigin::None
                                      ? QStringLiteral("患者氏名に姓と名の間の空白がありません")
                                      : originNote(known.name);
    if (form.asksAddress)
        form.notes[Box::State] = address.outcome == SplitAddress::NoPrefecture
                                     ? QStringLiteral("住所が都道府県名で始まっていません")
                                     : QStringLiteral("住所から市区町村を決められません。確かめてください");
    // After this, an entry in `notes` means there is something to show.
    form.notes.removeIf([](const auto &note) { return note.value().isEmpty(); });

    for (const UnsendableCharacter &u : texts.unsendable) {
        if (u.character.character.isEmpty())
            continue;
        // One box per code, however often the character occurs. Found in two fields, it is asked
        // once, with both captions joined by 、.
        auto asked = std::find_if(form.characters.begin(), form.characters.end(),
                                  [&](const AskedCharacter &a) { return a.code == u.character.code; });
        if (asked == form.characters.end()) {
            form.characters += AskedCharacter{u.character.code, fieldCaption(u.field), u.character.character};
            values.characters.insert(u.character.code, known.input.characterForms.value(u.character.code));
        } else if (!asked->fields.contains(fieldCaption(u.field))) {
            asked->fields += u'、' + fieldCaption(u.field);
        }
    }

    // The check reads the values as filled in so far, the same way as it will read the user's
    // answers. Problems with a box are passed over here because checkBox() reports them in place.
    for (const ReferralProblem &problem : checkReferral(texts, clinic, referralInput(form, values)).problems) {
        if (!mendedByABox(problem.kind))
            form.blockers += problem.text;
    }
    return form;
}

bool isAsked(const ReferralForm &form, ReferralBox box)
{
    switch (box) {
    case Box::Family:
    case Box::Given: return form.asksName;
    case Box::State:
    case Box::City: return form.asksAddress;
    default: return true;
    }
}

Result<void> checkBox(const ReferralForm &form, const ReferralFormValues &values, ReferralBox box)
{
    // A box that is not shown must pass, or its empty value would block sending for good.
    if (!isAsked(form, box))
        return {};
    const QString text = values[box];
    switch (box) {
    case Box::DestinationCode: return checkCode(text);
    case Box::Kana: return checkKana(text);
    case Box::Family: return checkNamePart(text, QStringLiteral("姓を入力してください"));
    case Box::Given:
        if (Result<void> part = checkNamePart(text, QStringLiteral("名を入力してください")); !part)
            return part;
        // The two parts are compared with the name only when the family name is usable by itself;
        // otherwise that box carries the error. For 山田太郎, 山田 and 太郎 pass, while 山田 and 次郎 do not.
        if (!values[Box::Family].isEmpty() && checkNoBlank(values[Box::Family])
            && !givenNameSplit({values[Box::Family], text}, nameInDocument(form, values)))
            return Failure(
                QStringLiteral("姓と名を続けると患者氏名「%1」になるように分けてください").arg(form.patientName));
        return {};
    case Box::Insurer:
        if (text.isEmpty())
            return Failure(
                QStringLiteral("保険者番号を入力してください（保険者番号のない方の電子紹介状は作れません）"));
        return checkDigits(text, QStringLiteral("6桁か8桁"), {6, 8});
    case Box::Symbol: return checkCardPart(text);
    case Box::Number: return text.isEmpty() ? Failure(QStringLiteral("番号を入力してください")) : checkCardPart(text);
    // The branch may be left empty, but once something is typed it must be two digits. The number
    // above it is required.
    case Box::Branch: return text.isEmpty() ? Result<void>() : checkDigits(text, QStringLiteral("2桁"), {2});
    case Box::State: return checkState(text);
    case Box::City: return checkCity(text);
    }
    return {};
}

Result<void> checkCharacterBox(const ReferralFormValues &values, const QString &code)
{
    return checkCharacterForm(values.characters.value(code));
}

// Goes through the same checks that the single boxes use, so it cannot refuse without a blocker or
// a box that says why.
bool readyToSend(const ReferralForm &form, const ReferralFormValues &values)
{
    if (!form.blockers.isEmpty())
        return false;
    for (const AskedCharacter &c : form.characters) {
        if (!checkCharacterBox(values, c.code))
            return false;
    }
    for (const ReferralBox box : kReferralBoxes) {
        if (!checkBox(form, values, box))
            return false;
    }
    return true;
}

ReferralInput referralInput(const ReferralForm &form, const ReferralFormValues &values)
{
    ReferralInput input;
    input.destinationCode = withAsciiDigits(values[Box::DestinationCode].trimmed());
    input.kana = values[Box::Kana].trimmed();
    const QStringList insurance{values[Box::Insurer].trimmed(), values[Box::Symbol].trimmed(),
                                values[Box::Number].trimmed(), values[Box::Branch].trimmed()};
    // Joined without colons first: four empty boxes leave `insurance` empty, not `:::`, so it
    // counts as missing. With only the number 123 it becomes `::123:`.
    if (!insurance.join(QString()).isEmpty())
        input.insurance = insurance.join(u':');
    // Name and address are set only when they were asked for. Otherwise they stay unset, which is
    // different from being set with empty parts.
    if (form.asksName)
        input.name = NameParts{values[Box::Family].trimmed(), values[Box::Given].trimmed()};
    if (form.asksAddress)
        input.address = AddressParts{values[Box::State].trimmed(), values[Box::City].trimmed()};
    for (const AskedCharacter &c : form.characters)
        input.characterForms.insert(c.code, values.characters.value(c.code));
    return input;
}

} // namespace mirelo
