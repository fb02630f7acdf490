/*
 * Supplies benchmark input: one function reads an export from the source tree, the other builds a
 * letter in memory from fixed text and a line count. Neither keeps state, so equal counts give
 * equal letters.
 */
#include "BenchData.h"

#include "support/TestSupport.h"

#include <QFile>

namespace mirelo::bench {

using test::sj;

QByteArray demoExport(const char *number)
{
    // The directory macro must be a string literal, as it is joined at compile time.
    QFile f(QStringLiteral(MIRELO_SOURCE_DIR "/examples/clinic/work/1/") + QLatin1String(number));
    // qFatal ends the process, so no benchmark times an empty export.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("demo export %s is missing", number);
    return f.readAll();
}

Letter letterOfLines(int lines)
{
    Letter letter;
    letter.patientNumber = "9001";
    letter.patientName = sj(u"見本　花子");
    letter.sex = sj(u"女");
    letter.birthDate = sj(u"昭和38年7月15日");
    letter.address = sj(u"架空県見本市一丁目2番3号");
    letter.referralHospital = sj(u"見本総合病院");
    letter.department = sj(u"内科");
    letter.referralDoctor = sj(u"担当先生");
    letter.letterDate = sj(u"2024年6月3日");
    letter.purpose = sj(u"御高診お願い致します");
    letter.clinicName = sj(u"見本内科クリニック");
    letter.physicianName = sj(u"見本　一郎");

    // 12 lines give part 2 and rest 4; below 5, part is 0 and the letter text takes everything.
    const int part = lines / 5;
    const int rest = lines - 4 * part; // the letter text takes what does not divide
    const QByteArray disease = sj(u"慢性胃炎(疑い,再発)");
    const QByteArray drug = sj(u"ｱｲｳ錠5mg1錠");
    const QByteArray usage = sj(u" 7日分");
    const QByteArray row = sj(u"いつもお世話になっております。表題の患者様をご紹介いたします。");
    for (int i = 0; i < part; ++i)
        letter.diseases.append({disease + QByteArray::number(i), false});
    // A part not divisible by three leaves the last group short: 2 gives two drugs, no usage.
    for (int i = 0; i < part; ++i)
        letter.prescriptions.append({i % 3 == 2 ? usage : drug + QByteArray::number(i), false});
    // Numbering restarts at 0 per call, so the three lists begin alike.
    auto block = [&](int count) {
        QList<QByteArray> rows;
        for (int i = 0; i < count; ++i)
            rows.append(row + QByteArray::number(i));
        return rows;
    };
    letter.letterBody = block(rest);
    letter.remarks = block(part);
    letter.clinicAddress = block(part);
    return letter;
}

} // namespace mirelo::bench
