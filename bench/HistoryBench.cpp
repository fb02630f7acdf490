// The patient's earlier letters (the dialog 履歴, mirelo-batch --letters) in
// a save folder of 50 000 letters: 30 of the patient's, the rest of other
// patients, among them numbers that begin with the patient's own.

#include "BenchData.h"
#include "ereferral/LetterHistory.h"
#include "saved/SavedLetter.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace mirelo;

namespace {

constexpr int kLetters = 50000;
constexpr int kOwnLetters = 30;

// The folder, made once: the patient's letters whole, the others' empty, as
// nothing but their names is ever looked at.
const QTemporaryDir &saveFolder()
{
    static const QTemporaryDir dir = [] {
        QTemporaryDir d;
        QDir(d.path()).mkdir(QStringLiteral("mirelo"));
        const QString folder = d.path() + QStringLiteral("/mirelo/");
        Letter letter = bench::letterOfLines(60);
        letter.patientNumber = "1001";
        for (int i = 0; i < kOwnLetters; ++i) {
            const int month = 1 + i % 12;
            const int day = 1 + i % 28;
            letter.letterDate = bench::sj(QStringLiteral("%1年%2月%3日").arg(2000 + i).arg(month).arg(day));
            const QString name = i < 12 ? QStringLiteral("1001-%1%2.mrl").arg(month).arg(day)
                                        : QStringLiteral("1001-%1%2.%3%4%5.mrl")
                                              .arg(month)
                                              .arg(day)
                                              .arg(2000 + i)
                                              .arg(month, 2, 10, QLatin1Char('0'))
                                              .arg(day, 2, 10, QLatin1Char('0'));
            (void)test::writeFile(folder + name, writeSavedLetter(letter));
        }
        for (int i = 0; i < kLetters - kOwnLetters; ++i) {
            // Every tenth number begins with 1001 (10010 ... 1001999).
            const QString number = i % 10 == 0 ? QStringLiteral("1001%1").arg(i / 10) : QString::number(20000 + i);
            QFile f(folder + QStringLiteral("%1-%2%3.mrl").arg(number).arg(1 + i % 12).arg(1 + i % 28));
            (void)f.open(QIODevice::WriteOnly);
        }
        return d;
    }();
    return dir;
}

void BM_LetterHistory(benchmark::State &st)
{
    const QByteArray workFolder = QFile::encodeName(saveFolder().path() + u'/');
    qsizetype listed = 0;
    for (auto _ : st) {
        const QList<EarlierLetter> letters = letterHistory("1001", workFolder);
        listed = letters.size();
        benchmark::DoNotOptimize(letters.constData());
    }
    if (listed != kOwnLetters)
        st.SkipWithError("the patient's 30 letters should be listed");
}
BENCHMARK(BM_LetterHistory)->Unit(benchmark::kMillisecond);

} // namespace
