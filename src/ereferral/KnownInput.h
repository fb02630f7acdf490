#pragma once
// What the electronic referral needs and the letter lacks, as far as it is
// known without asking: the export's lines the settings name, the
// byouincode= lines, and what was given for the patient or the hospital
// before. And, after a save, what was given, kept for the next time.

#include "ereferral/ReferralDocument.h"
#include "ereferral/RememberedInput.h"
#include "letter/ExtraExportLines.h"
#include "letter/Letter.h"

namespace mirelo {

// Where a known datum came from.
enum class InputOrigin {
    None,       // not known
    Settings,   // a byouincode= line
    Export,     // a line of the export the settings name
    Remembered, // given for this patient or hospital before
};

struct KnownInput {
    // The kana name, the insurance identifier, the destination's code, and
    // the split of a name without a blank; empty (none) where not known.
    ReferralInput input;
    InputOrigin kana = InputOrigin::None;
    InputOrigin insurance = InputOrigin::None;
    InputOrigin destinationCode = InputOrigin::None;
    InputOrigin name = InputOrigin::None;
};

// An export line's value: the text after its first blank when it has one
// (a label before it: "記号 1234", and "記号 " for none), else the whole
// line, without end blanks.
QString exportLineValue(const QByteArray &line);

// What is known for `letter`. The export's datum comes first when it has the
// form the document takes (the record system knows the patient's insurance
// of today), then what was given before, then the export's datum as it
// stands, for the physician to mend. The forms of user-defined characters
// are what was given for the patient before. The destination's code is the one
// byouincode= line of its hospital, else the code given before; a split of
// the name is known only when it still gives the letter's name.
KnownInput knownReferralInput(const Letter &letter, const Clinic &clinic, const ExtraExportTexts &extras,
                              const RememberedInput &remembered);

// Keeps in `remembered` what `input` gives for the letter's patient and
// destination that has the form the document takes: the kana name, the
// insurance identifier, the split of the name, the forms of user-defined
// characters, and the destination's code
// when no byouincode= line gives its hospital one.
void rememberInput(RememberedInput &remembered, const Letter &letter, const Clinic &clinic, const ReferralInput &input);

} // namespace mirelo
