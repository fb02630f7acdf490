// The printed page: prescription packing on long lists, and one page filled
// and drawn as a print command generates it, into a PDF in memory and onto
// an image at screen resolution.

#include "BenchData.h"
#include "import/Import.h"
#include "print/PageDrawing.h"
#include "print/PageFilling.h"
#include "print/PageSetup.h"
#include "print/PrescriptionPacking.h"
#include "print/PrintCommands.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

using namespace mirelo;

namespace {

// Argument: the entries of Prescriptions (1 000, 10 000, 100 000), groups of
// two drug lines and a usage line, every seventh entry ticked.
void BM_PackPrescriptions(benchmark::State &st)
{
    Letter letter;
    const QByteArray drug = bench::sj(u"ｱｲｳ錠5mg1錠");
    for (int i = 0; i < st.range(0); ++i)
        letter.prescriptions.append({i % 3 == 2 ? bench::sj(u" 7日分") : drug + QByteArray::number(i), i % 7 == 6});
    for (auto _ : st) {
        LetterPage page;
        benchmark::DoNotOptimize(packPrescriptions(letter, page));
        benchmark::DoNotOptimize(page.object("QRMemo8").lines.size());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_PackPrescriptions)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The demo patient 1001 with a destination, a letter text and the clinic's
// address, as the physician would print it.
struct PrintedLetter {
    PrintedLetter()
    {
        letter = importExport(bench::demoExport("1001"), {}, {2024, 6, 3}, true).letter;
        letter.referralHospital = bench::sj(u"見本総合病院");
        letter.referralDoctor = bench::sj(u"担当");
        letter.clinicName = bench::sj(u"見本内科クリニック");
        letter.letterBody = {bench::sj(u"いつもお世話になっております。"),
                             bench::sj(u"高血圧症にて加療中の方です。ご高診のほどよろしくお願い申し上げます。")};
        letter.clinicAddress = {bench::sj(u"架空県見本市二丁目4-5"), bench::sj(u"TEL 000-000-0000")};
    }
    Letter letter;
};

// 全て印刷's page, filled by fillPage and drawn into a one-page PDF
// held in memory: what printing costs (a printer on this platform is fed a
// PDF too), the PDF writer's font embedding and compression included.
void BM_GenerateAndDrawPagePdf(benchmark::State &st)
{
    PrintedLetter l;
    qint64 pdfBytes = 0;
    for (auto _ : st) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setPageLayout(letterPageLayout());
            LetterPage page = createPrintPage(l.letter, PrintKind::All);
            if (!fillPrintPage(page, l.letter).isEmpty() || !printPage(page, writer))
                st.SkipWithError("the page should be drawn without a message");
        }
        pdfBytes = buffer.size();
    }
    st.counters["pdf_bytes"] = double(pdfBytes);
}
BENCHMARK(BM_GenerateAndDrawPagePdf)->Unit(benchmark::kMillisecond);

// The same page filled and drawn at screen resolution, as the preview shows
// it: the page code's own cost, without a PDF writer.
void BM_GenerateAndDrawPageScreen(benchmark::State &st)
{
    PrintedLetter l;
    const double dotsPerMm = 96 / 25.4;
    QImage image(int(PageSettings::paperWidthMm * dotsPerMm), int(PageSettings::paperHeightMm * dotsPerMm),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dotsPerMm * 1000));
    image.setDotsPerMeterY(int(dotsPerMm * 1000));
    for (auto _ : st) {
        LetterPage page = createPrintPage(l.letter, PrintKind::All);
        if (!fillPage(page, l.letter).isEmpty())
            st.SkipWithError("the page should generate without a message");
        image.fill(Qt::white);
        QPainter painter(&image);
        drawPage(painter, page);
    }
}
BENCHMARK(BM_GenerateAndDrawPageScreen)->Unit(benchmark::kMillisecond);

} // namespace
