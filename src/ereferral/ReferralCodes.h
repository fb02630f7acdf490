#pragma once
// The numbers an electronic referral needs and the letter does not hold: the
// 10-digit 医療機関コード of the clinic and of the destination, and the
// patient's insurance member identifier.

#include "letter/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mirelo {

// A box's text that may hold no blank: a Failure saying what is wrong when
// it holds one.
Result<void> checkNoBlank(const QString &text);

// A 記号 or 番号 as the service takes them: a Failure saying what is wrong
// when it holds a blank, a separator (: ^), or half-width and full-width
// characters mixed; the one rule of the dialog's boxes and the identifier.
Result<void> checkCardPart(const QString &text);

// Full-width digits as ASCII digits; other characters as they are.
QString withAsciiDigits(const QString &text);

// A 医療機関コード: prefecture number (2 digits, 01 to 47), fee table (1
// digit, 1 to 3) and the institution's own 7 digits.
bool isInstitutionCode(const QString &code);

// One byouincode= line: "<code><one half-width blank><hospital name exactly
// as a byouin= line gives it>", the name as CP932 bytes.
struct HospitalCode {
    QString code;
    QByteArray hospital;
};
// The line's parts; none when the line has not that form.
std::optional<HospitalCode> parseHospitalCodeLine(const QByteArray &line);

// The codes the well-formed byouincode= lines give the hospital `hospital`
// (the name without its end blanks), each once, in the lines' order.
QStringList codesOfHospital(const QList<QByteArray> &hospitalCodeLines, const QString &hospital);

// 保険者番号:記号:番号:枝番 in the form the service takes: the insurer number
// in 8 digits (a 6-digit one padded with two zeros), 記号 possibly empty,
// 番号 not empty, neither with a blank or a colon and each all half-width or
// all full-width, and 枝番 empty or two digits. Full-width digits in the
// insurer number and 枝番 count as digits. None when `value` has not that
// form.
std::optional<QString> insuranceMemberId(const QString &value);

} // namespace mirelo
