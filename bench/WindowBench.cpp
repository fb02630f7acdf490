// The main window's form: many rows into the multi-line box, shown and typed,
// many entries into the checked list, and a long saved letter read into the
// window, each at 100, 1 000 and 10 000, each given back as a letter.

#include "BenchData.h"
#include "app/LetterForm.h"
#include "app/MainWindow.h"
#include "support/RecordingHost.h"
#include "saved/SavedLetter.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

using namespace mirelo;

namespace {

// One shown main window for all window benchmarks, built as the program
// builds it; its dialogs answered by a recording host. It is left to the end
// of the process on purpose: a static window would be destroyed after the
// application, which widgets do not survive.
MainWindow &window()
{
    static RecordingHost host{QDate{2024, 6, 3}};
    static MainWindow *form = [] {
        auto *f = new MainWindow(startUp(loadSettingsFile(), host.today(), {}), &host);
        f->show();
        QApplication::processEvents();
        return f;
    }();
    return *form;
}

// A letter text of n rows shown in its box and given back: what 保存から,
// printing and saving cost in the window.
void BM_WindowShowRows(benchmark::State &st)
{
    LetterForm &form = window().form();
    const QByteArray row = bench::sj(u"いつもお世話になっております。表題の患者様をご紹介いたします。");
    const int n = int(st.range(0));
    Letter letter;
    letter.letterBody = QList<QByteArray>(n, row);
    for (auto _ : st) {
        form.show(letter, {Field::LetterBody});
        if (form.letter()->letterBody.size() < n)
            st.SkipWithError("fewer rows than shown");
    }
    st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_WindowShowRows)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same text as typed: every row is laid out and encoded anew.
void BM_WindowTypedRows(benchmark::State &st)
{
    LetterForm &form = window().form();
    const QString row = QStringLiteral("いつもお世話になっております。表題の患者様をご紹介いたします。\n");
    const int n = int(st.range(0));
    auto *box = static_cast<QPlainTextEdit *>(form.control(Field::LetterBody));
    for (auto _ : st) {
        box->setPlainText(row.repeated(n));
        if (form.letter()->letterBody.size() < n)
            st.SkipWithError("fewer rows than typed");
    }
    st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_WindowTypedRows)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WindowShowEntries(benchmark::State &st)
{
    LetterForm &form = window().form();
    const QByteArray entry = bench::sj(u"慢性胃炎(疑い,再発)");
    const int n = int(st.range(0));
    Letter letter;
    letter.diseases = QList<Entry>(n, Entry{entry, false});
    for (auto _ : st) {
        form.show(letter, {Field::Diseases});
        benchmark::DoNotOptimize(form.letter()->diseases.size());
    }
    st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_WindowShowEntries)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// 保存から's reading into the window's controls.
void BM_WindowReadSavedLetter(benchmark::State &st)
{
    LetterForm &form = window().form();
    const QByteArray data = writeSavedLetter(bench::letterOfLines(int(st.range(0))));
    bool whole = true;
    for (auto _ : st) {
        const LetterRead read = readSavedLetter(data, {2024, 6, 3});
        whole = whole && !read.error;
        form.show(read.letter);
        benchmark::DoNotOptimize(form.rowCount(Field::ClinicAddress));
    }
    if (!whole)
        st.SkipWithError("the letter should read back without an error");
    st.SetBytesProcessed(st.iterations() * data.size());
}
BENCHMARK(BM_WindowReadSavedLetter)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
