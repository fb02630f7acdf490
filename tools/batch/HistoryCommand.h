#pragma once
// mirelo-batch's commands over a patient's earlier letters: --letters (the
// list the window's dialog 履歴 shows) and --reuse (今日の紹介状に使う).

#include "letter/Letter.h"
#include "letter/Result.h"

#include <QByteArray>
#include <QString>

namespace mirelo::batch {

// A patient number as typed into ファイル名 (full-width digits and letters as
// ASCII), in CP932; the window's error when it cannot be one.
Result<QByteArray> typedPatientNumber(const QString &typed);

// The lines of --letters for the patient: one per saved letter, newest
// first, tab-separated: file, date, hospital, department, purpose,
// electronic referral yes/no.
QString letterListText(const QByteArray &patientNumber, const QByteArray &workFolder);

// `letter` with the earlier letter saved at `path` reused, as
// 今日の紹介状に使う does; the window's message (and the file's cause) when
// that letter cannot be read.
Result<Letter> reusedLetter(const Letter &letter, const QString &path, const QDate &today);

} // namespace mirelo::batch
