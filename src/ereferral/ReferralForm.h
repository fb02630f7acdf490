#pragma once
// The questions txtで保存終了 puts before it saves with densipath= set: what
// the electronic referral needs and the letter lacks, as plain data. The
// window's dialog shows a ReferralForm, checks each box as it is typed with
// checkBox(), and gives back a ReferralChoice; none of it knows a widget.

#include "ereferral/KnownInput.h"
#include "ereferral/ReferralDocument.h"
#include "ereferral/RememberedInput.h"
#include "letter/ExtraExportLines.h"
#include "letter/Letter.h"
#include "letter/Result.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace mirelo {

// The boxes, in the dialog's order.
enum class ReferralBox {
    DestinationCode, // the destination's 医療機関コード
    Family,          // 姓, asked for a name without a blank
    Given,           // 名, the same
    Kana,            // the patient's name in katakana
    Insurer,         // 保険者番号
    Symbol,          // 記号
    Number,          // 番号
    Branch,          // 枝番
    State,           // 都道府県, asked when the address rule cannot tell it
    City,            // 市区町村, the same
};
inline constexpr ReferralBox kReferralBoxes[] = {
    ReferralBox::DestinationCode, ReferralBox::Family, ReferralBox::Given,  ReferralBox::Kana,  ReferralBox::Insurer,
    ReferralBox::Symbol,          ReferralBox::Number, ReferralBox::Branch, ReferralBox::State, ReferralBox::City,
};

// The text of every box.
struct ReferralFormValues {
    QMap<ReferralBox, QString> texts;
    // The boxes of user-defined characters: a character's code ("F040") to
    // the text the document writes for it.
    QMap<QString, QString> characters;
    QString operator[](ReferralBox box) const { return texts.value(box); }
    QString &operator[](ReferralBox box) { return texts[box]; }
    friend bool operator==(const ReferralFormValues &, const ReferralFormValues &) = default;
};

// A user-defined character of the letter, which the document cannot carry:
// the dialog asks for the text to write in its place.
struct AskedCharacter {
    QString code;    // F040
    QString fields;  // the captions of the fields it stands in, 患者氏名、備考
    QString shownAs; // the character as the window shows it (a private-use character)
    friend bool operator==(const AskedCharacter &, const AskedCharacter &) = default;
};

struct ReferralForm {
    QString destination;              // 紹介先, as the letter gives it
    QString patientName;              // 患者氏名
    QString address;                  // 住所, without its postal code
    bool asksName = false;            // 姓 and 名: the name has no blank between them
    bool asksAddress = false;         // 都道府県 and 市区町村: the rule cannot tell them for certain
    QList<AskedCharacter> characters; // the letter's user-defined characters, each once
    ReferralFormValues values;        // what the boxes start with
    QMap<ReferralBox, QString> notes; // where a box's text came from, or what to know about it
    // What the dialog cannot mend (the settings, the letter's dates, ...),
    // one sentence each: while any remains, no document can be made.
    QStringList blockers;
    friend bool operator==(const ReferralForm &, const ReferralForm &) = default;
};

// What the physician chose, and the boxes as they were then.
struct ReferralChoice {
    enum class Kind {
        WithDocument, // 電子紹介状も保存
        LetterOnly,   // 紙の紹介状のみ保存
        Cancel,       // キャンセル: back to the letter, nothing written
    };
    Kind kind = Kind::Cancel;
    ReferralFormValues values;
};

// The questions for a letter: the boxes filled with what is known
// (knownReferralInput()), the address parts as the rule reads them.
ReferralForm referralForm(const Letter &letter, const Clinic &clinic, const ExtraExportTexts &extras,
                          const RememberedInput &remembered);

// Whether the dialog shows the box.
bool isAsked(const ReferralForm &form, ReferralBox box);

// A box's text is right (or the box is not asked), or what is wrong with it,
// to show beside it. An empty kana name, 記号 or 枝番 is no fault.
Result<void> checkBox(const ReferralForm &form, const ReferralFormValues &values, ReferralBox box);

// What is wrong with the form typed for a user-defined character.
QString characterBoxProblem(const ReferralFormValues &values, const QString &code);

// No blocker and no box at fault: 電子紹介状も保存 may be pressed.
bool readyToSend(const ReferralForm &form, const ReferralFormValues &values);

// The boxes as the document's input. Full-width digits in the code are
// taken as digits.
ReferralInput referralInput(const ReferralForm &form, const ReferralFormValues &values);

} // namespace mirelo
