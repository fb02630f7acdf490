#pragma once
// The letter as its electronic form: a JP-CLINS 診療情報提供書, a FHIR R4
// document Bundle (JP_Bundle_eReferral) in UTF-8 JSON, with the clinic, the
// destination, the physician and the patient as resources and every clinical
// item of the letter as section text.

#include "ereferral/AddressParts.h"
#include "ereferral/DocumentIdentity.h"
#include "ereferral/PersonName.h"
#include "ereferral/ReferralProblem.h"
#include "letter/Letter.h"
#include "letter/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace mirelo {

// The letter's page as the print command 全て印刷 prints it, made by the
// save command, which stands above the page and the document.
struct PagePdf {
    QByteArray pdf;         // the one-page PDF; empty: the document carries no page
    QStringList notPrinted; // what the page has no room for, one line each; empty when it prints whole
};

// What the caller gives that the letter does not hold.
struct ReferralInput {
    QString insurance;                   // 保険者番号:記号:番号:枝番
    QString kana;                        // the patient's name in katakana, family and given apart; empty: not sent
    QString destinationCode;             // the destination's 医療機関コード; stands over byouincode=
    std::optional<NameParts> name;       // the patient's name split by the user, for a name without a blank
    std::optional<AddressParts> address; // state and city as the user confirmed them
    PagePdf page;                        // the page inside the document (pdfSection 230)
    // A user-defined character's code ("F040") to the text the document
    // writes for it.
    QMap<QString, QString> characterForms;
};

// The document of `letter`; or, when something stops it, the Failure whose
// message names every problem checkReferral() finds (refusalMessage()).
// Nothing but the letter's fields, the clinic's settings and `input` go into
// it; entries ticked as not to be printed are left out, every other entry and
// row is sent. `now` dates the document and must carry its UTC offset.
Result<QByteArray> buildReferralDocument(const Letter &letter, const Clinic &clinic, const ReferralInput &input,
                                         const DocumentIdentity &identity, const QDateTime &now);

} // namespace mirelo
