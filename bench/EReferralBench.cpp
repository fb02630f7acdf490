// The electronic referral: one letter's document built, and built and
// written into the referral folder as the save writes it (hidden name,
// synced, renamed without replacing).

#include "BenchData.h"
#include "ereferral/DocumentFolder.h"
#include "ereferral/ReferralDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace mirelo;

namespace {

// The demo patient 1001's letter as the physician sends it, with the
// clinic's codes and the data the letter lacks.
struct SentLetter {
    SentLetter()
    {
        using bench::sj;
        letter.patientNumber = "1001";
        letter.patientName = sj(u"見本　太郎");
        letter.sex = sj(u"男");
        letter.birthDate = sj(u"昭和38年7月15日");
        letter.address = sj(u"東京都千代田区見本町三丁目4番5号");
        letter.referralHospital = sj(u"見本総合病院");
        letter.department = sj(u"循環器内科");
        letter.referralDoctor = sj(u"担当医");
        letter.letterDate = sj(u"2024年6月3日");
        letter.purpose = sj(u"御高診お願い致します");
        letter.diseases =
            test::untickedEntries({sj(u"高血圧症"), sj(u"胃潰瘍(疑い,再発)"), sj(u"糖尿病 2型"), sj(u"脂質異常症")});
        letter.prescriptions =
            test::untickedEntries({sj(u"ｻﾝﾌﾟﾙ錠5mg 1錠"), sj(u" 分1朝食後 28日分"), sj(u"ﾐﾎﾝﾁﾝ錠250mg 3錠"),
                                   sj(u" 分3毎食後 28日分"), sj(u"ｶｹｲｴｷｽ顆粒 7.5g"), sj(u" 分3毎食前 14日分")});
        letter.letterBody = {sj(u"いつもお世話になっております。"), sj(u"高血圧症にて加療中の方です。"),
                             sj(u"ご高診のほどよろしくお願い申し上げます。")};
        letter.clinicAddress = {sj(u"〒100-0001 東京都千代田区見本町一丁目2番3号"), sj(u"TEL 000-000-0000")};
        letter.clinicName = sj(u"見本内科クリニック");
        letter.physicianName = sj(u"見本　一郎");
        clinic.institutionCode = "1312345678";
        clinic.hospitalCodes = {"1319876543 " + sj(u"見本総合病院")};
        input.insurance = QStringLiteral("06138123:１２３:４５６７:01");
        input.kana = QStringLiteral("ﾐﾎﾝ ﾀﾛｳ");
    }
    Letter letter;
    Clinic clinic;
    ReferralInput input;
    DocumentIdentity identity{QStringLiteral("0123456789abcdef0123456789abcdef"), 1, QDate(2024, 6, 3)};
    QDateTime now{QDate(2024, 6, 3), QTime(14, 5, 9), QTimeZone(9 * 3600)};
};

void BM_BuildReferralDocument(benchmark::State &st)
{
    const SentLetter s;
    qint64 bytes = 0;
    for (auto _ : st) {
        const Result<QByteArray> document = buildReferralDocument(s.letter, s.clinic, s.input, s.identity, s.now);
        if (!document.ok())
            st.SkipWithError("the letter should give a document");
        bytes = document.valueOr(QByteArray()).size();
    }
    st.counters["json_bytes"] = double(bytes);
}
BENCHMARK(BM_BuildReferralDocument)->Unit(benchmark::kMicrosecond);

// What the save adds for densipath=: the document built and written whole
// into the folder. Each iteration writes a new name (a second later); the
// files are removed outside the timing.
void BM_BuildAndWriteReferralDocument(benchmark::State &st)
{
    const SentLetter s;
    QTemporaryDir folder;
    int second = 0;
    for (auto _ : st) {
        const Result<QString> written =
            saveReferralDocument(folder.path(), s.letter, s.clinic, s.input, s.identity, s.now.addSecs(second++));
        st.PauseTiming();
        if (written)
            QFile::remove(*written);
        else
            st.SkipWithError(qPrintable(written.message()));
        st.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndWriteReferralDocument)->Unit(benchmark::kMillisecond);

} // namespace
