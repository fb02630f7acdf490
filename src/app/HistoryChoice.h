#pragma once
// What the dialog 履歴 is shown, and what the physician chose in it.

#include "letter/Letter.h"
#include "saved/PatientLetters.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace mirelo {

struct HistoryRequest {
    QByteArray patientNumber;     // the patient loaded (CP932); empty when none is
    QList<EarlierLetter> letters; // that patient's saved letters, newest first
    QByteArray workFolder;        // the work folder start-up read, for the clinic's records in it
    // For the clinic's ledger: the settings' byouincode= lines and
    // hensyokigen=, and the day the window started.
    QList<QByteArray> hospitalCodes = {};
    int replyDays = kDefaultReplyDays;
    QDate today = {};
};

struct HistoryChoice {
    enum class Kind {
        Close, // nothing chosen
        Open,  // 開く: the letter as it was saved
        Reuse, // 今日の紹介状に使う
    } kind = Kind::Close;
    QString path; // the saved letter chosen
    friend bool operator==(const HistoryChoice &, const HistoryChoice &) = default;
};

} // namespace mirelo
