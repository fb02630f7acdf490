// The referral ledger in a save folder of 50,000 letters, each with its side
// file and row: one save with its row against the save without it (what a
// save cost before the ledger), the ledger read from its index, made anew
// without it, and the tab 紹介台帳 built and filtered.

#include "app/LedgerView.h"
#include "ereferral/ReferralSave.h"
#include "ledger/LedgerIndex.h"
#include "ledger/LedgerSave.h"
#include "letter/RunContext.h"
#include "saved/LetterSide.h"
#include "saved/SavedLetter.h"
#include "support/ReferralTestData.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

constexpr int kLetters = 50000;

// Peak resident memory of the process so far, in MB.
double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The save folder, made once: 50,000 letters of 25,000 patients over two
// years, each with its side file holding its row, and the index.
struct Clinic50k {
    QTemporaryDir dir;
    Clinic clinic = referralClinic();
    QString saveFolder;
    Clinic50k()
    {
        QDir(dir.path()).mkpath(QStringLiteral("work/mirelo"));
        clinic.workFolder = QFile::encodeName(dir.filePath(QStringLiteral("work/")));
        saveFolder = dir.filePath(QStringLiteral("work/mirelo"));
        const QDate first(2023, 1, 1);
        Letter letter = referralLetter();
        for (int i = 0; i < kLetters; ++i) {
            const QDate day = first.addDays(i % 730);
            letter.patientNumber = QByteArray::number(100000 + i / 2);
            letter.letterDate = sj(QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day()));
            const QString path = saveFolder
                                 + QStringLiteral("/%1-%2%3.mrl")
                                       .arg(QString::fromLatin1(letter.patientNumber))
                                       .arg(day.month())
                                       .arg(day.day());
            const QByteArray bytes = writeSavedLetter(letter);
            (void)writeFile(path, bytes);
            QJsonObject side = newLetterSide(letter.patientNumber);
            LedgerEntry entry = entryAfterSave(std::nullopt, letter, QStringLiteral("1319876543"),
                                               QDateTime(day, QTime(9, 0)), std::nullopt);
            if (i % 3 == 0)
                entry.reply = LedgerReply{day.addDays(14), QStringLiteral("返書あり")};
            side.insert(QStringLiteral("ledger"), ledgerJson(entry));
            (void)writeFile(letterSidePath(path), letterSideBytes(side));
        }
        (void)readLedger(saveFolder); // the index
    }
    RunContext state(const QDate &today) const { return {today, clinic.workFolder, QString()}; }
};

Clinic50k &clinic50k()
{
    static Clinic50k folder;
    return folder;
}

// What one save costs: with its row (the index added to, the patient's
// letters of the month looked up), and without (saveLetterAndDocument, the
// save as it was before the ledger). Argument: 1 with the row, 0 without.
void BM_SaveWithLedger(benchmark::State &st)
{
    Clinic50k &c = clinic50k();
    const QDate today = QDate::currentDate();
    Letter letter = referralLetter();
    letter.patientNumber = "900001";
    const bool withLedger = st.range(0) == 1;
    for (auto _ : st) {
        const Result<QStringList> outcome =
            withLedger ? saveWithLedger(letter, c.state(today), TodaysLetter::Replace, c.clinic, {false, {}},
                                        QDateTime::currentDateTime())
                       : saveLetterAndDocument(letter, c.state(today), TodaysLetter::Replace, c.clinic, {false, {}},
                                               QDateTime::currentDateTime());
        if (!outcome)
            st.SkipWithError("the letter was not saved");
    }
    st.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_SaveWithLedger)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The ledger as the window and --ledger read it: from its index, and made
// anew from the 50,000 side files when the index is missing (argument 1).
void BM_ReadLedger(benchmark::State &st)
{
    Clinic50k &c = clinic50k();
    const bool rebuild = st.range(0) == 1;
    qsizetype rows = 0;
    for (auto _ : st) {
        if (rebuild) {
            st.PauseTiming();
            QFile::remove(ledgerIndexPath(c.saveFolder));
            st.ResumeTiming();
        }
        rows = readLedger(c.saveFolder).rows.size();
    }
    if (rows < kLetters)
        st.SkipWithError("rows are missing");
    st.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_ReadLedger)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The tab 紹介台帳 with 50,000 rows: built and shown (the ledger read,
// the fee counted, the table laid out), then a patient number typed into
// its filter, one key at a time (argument 1).
void BM_LedgerTab(benchmark::State &st)
{
    Clinic50k &c = clinic50k();
    const bool typing = st.range(0) == 1;
    LedgerView view({c.saveFolder, c.clinic.hospitalCodes, 30, QDate(2024, 12, 31)});
    view.resize(1000, 600);
    view.show();
    QApplication::processEvents();
    for (auto _ : st) {
        if (typing) {
            view.patient()->clear();
            for (const QChar ch : QStringLiteral("112345")) {
                view.patient()->insert(QString(ch));
                QApplication::processEvents();
            }
        } else {
            LedgerView built({c.saveFolder, c.clinic.hospitalCodes, 30, QDate(2024, 12, 31)});
            built.resize(1000, 600);
            built.show();
            QApplication::processEvents();
        }
    }
    st.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_LedgerTab)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
