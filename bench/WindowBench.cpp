// The main window's controls through WidgetLetterFields: many lines into the
// multi-line box, many entries into the checked list, and a long saved letter
// read into the window, each at 100, 1 000 and 10 000.

#include "BenchData.h"
#include "app/MainWindow.h"
#include "letter/RecordingHost.h"
#include "saved/SavedLetter.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace mirelo;

namespace {

// One shown main window for all window benchmarks, built as the program
// builds it; its dialogs answered by a recording host. It is left to the end
// of the process on purpose: a static window would be destroyed after the
// application, which widgets do not survive.
MainWindow &window()
{
    static RecordingHost host{Date{2024, 6, 3}};
    static MainWindow *form = [] {
        auto *f = new MainWindow(QStringList{}, &host);
        f->show();
        QApplication::processEvents();
        return f;
    }();
    return *form;
}

void BM_WindowAppendLines(benchmark::State &st)
{
    LetterFields &fields = window().fields();
    const QByteArray row = bench::sj(u"いつもお世話になっております。表題の患者様をご紹介いたします。");
    const int n = int(st.range(0));
    for (auto _ : st) {
        fields.clear(Field::LetterBody);
        for (int i = 0; i < n; ++i)
            fields.appendLine(Field::LetterBody, row);
        // What saving and printing read: every displayed row.
        const QList<QByteArray> rows = fields.lines(Field::LetterBody);
        if (rows.size() < n)
            st.SkipWithError("fewer rows than lines appended");
    }
    st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_WindowAppendLines)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WindowAppendEntries(benchmark::State &st)
{
    LetterFields &fields = window().fields();
    const QByteArray entry = bench::sj(u"慢性胃炎(疑い,再発)");
    const int n = int(st.range(0));
    for (auto _ : st) {
        fields.clear(Field::Diseases);
        for (int i = 0; i < n; ++i)
            fields.appendEntry(Field::Diseases, entry);
        int ticked = 0;
        for (int i = 0; i < fields.entryCount(Field::Diseases); ++i)
            ticked += fields.unprinted(Field::Diseases, i) ? 1 : 0;
        benchmark::DoNotOptimize(ticked);
        benchmark::DoNotOptimize(fields.entries(Field::Diseases).size());
    }
    st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_WindowAppendEntries)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// 保存から's reading into the window's controls, clinic address caret included.
void BM_WindowReadSavedLetter(benchmark::State &st)
{
    MainWindow &form = window();
    const QByteArray data = writeSavedLetter(bench::letterOfLines(int(st.range(0))));
    bool whole = true;
    for (auto _ : st) {
        const LetterRead read = readSavedLetter(data, {2024, 6, 3});
        whole = whole && !read.error;
        showLetter(form.fields(), read.letter);
        benchmark::DoNotOptimize(form.fields().lineCount(Field::ClinicAddress));
    }
    if (!whole)
        st.SkipWithError("the letter should read back without an error");
    st.SetBytesProcessed(st.iterations() * data.size());
}
BENCHMARK(BM_WindowReadSavedLetter)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
