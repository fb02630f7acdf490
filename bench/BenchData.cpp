#include "BenchData.h"

#include "TextCodec.h"

#include <QFile>

namespace mirelo::bench {

QByteArray sj(const char16_t *text) { return codec::encode(QString::fromUtf16(text)).bytes; }

namespace {

QByteArray exportHeader()
{
    QList<QByteArray> lines(24, QByteArray("-"));
    lines[0] = sj(u"見本診療所\\9001(2024/06/03)");
    lines[1] = sj(u"ﾐﾎﾝ ﾊﾅｺ");
    lines[2] = sj(u"見本　花子");
    lines[4] = sj(u"女");
    lines[5] = sj(u"架空県見本市一丁目2番3号");
    lines[9] = "s38 7 15";
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + '\n';
    return out;
}

} // namespace

QByteArray syntheticExport(qsizetype bytes)
{
    const QByteArray disease = sj(u"慢性胃炎@疑い*再発 H21.4.1");
    const QByteArray tablet = sj(u"ｱｲｳ錠5mgOD 1錠");
    const QByteArray granules = sj(u"ｶｷｸｴｷｽ顆粒A 7.5g");
    const QByteArray usage = sj(u" 分3毎食後 b7日分");

    // One unit: a disease line, a group of three prescription lines and its
    // reference line.
    const qsizetype unitBytes = disease.size() + 6 + tablet.size() + granules.size() + usage.size() + 12;
    const qsizetype units = std::max<qsizetype>(1, bytes / unitBytes);

    QByteArray diseases, prescriptions, references;
    diseases.reserve(units * (disease.size() + 8));
    prescriptions.reserve(units * (tablet.size() + granules.size() + usage.size() + 12));
    references.reserve(units * 10);
    for (qsizetype i = 0; i < units; ++i) {
        const QByteArray n = QByteArray::number(i % 1000);
        diseases += (i == 0 ? "$" : "") + disease.first(8) + n + disease.sliced(8) + '\n';
        prescriptions += (i == 0 ? "%" : "") + tablet + n + '\n' + granules + '\n' + usage + '\n';
        references += (i == 0 ? "&p" : "p") + QByteArray::number(3 * i) + '\n';
    }
    return exportHeader() + diseases + prescriptions + references;
}

QByteArray demoExport(const char *number)
{
    QFile f(QStringLiteral(MIRELO_SOURCE_DIR "/examples/clinic/work/1/") + QLatin1String(number));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("demo export %s is missing", number);
    return f.readAll();
}

void fillLetter(MemoryLetter &letter, int lines)
{
    letter.setText(Field::PatientNumber, "9001");
    letter.setText(Field::PatientName, sj(u"見本　花子"));
    letter.setText(Field::Sex, sj(u"女"));
    letter.setText(Field::BirthDate, sj(u"昭和38年7月15日"));
    letter.setText(Field::Address, sj(u"架空県見本市一丁目2番3号"));
    letter.setText(Field::ReferralHospital, sj(u"見本総合病院"));
    letter.setText(Field::Department, sj(u"内科"));
    letter.setText(Field::ReferralDoctor, sj(u"担当先生"));
    letter.setText(Field::LetterDate, sj(u"2024年6月3日"));
    letter.setText(Field::Purpose, sj(u"御高診お願い致します"));
    letter.setText(Field::ClinicName, sj(u"見本内科クリニック"));
    letter.setText(Field::PhysicianName, sj(u"見本　一郎"));

    const int part = lines / 5;
    const int rest = lines - 4 * part; // the letter text takes what does not divide
    const QByteArray disease = sj(u"慢性胃炎(疑い,再発)");
    const QByteArray drug = sj(u"ｱｲｳ錠5mg1錠");
    const QByteArray usage = sj(u" 7日分");
    const QByteArray row = sj(u"いつもお世話になっております。表題の患者様をご紹介いたします。");
    for (int i = 0; i < part; ++i)
        letter.appendEntry(Field::Diseases, disease + QByteArray::number(i));
    for (int i = 0; i < part; ++i)
        letter.appendEntry(Field::Prescriptions, i % 3 == 2 ? usage : drug + QByteArray::number(i));
    auto block = [&](int count) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += row + QByteArray::number(i) + '\n';
        return text;
    };
    letter.setMultiLineText(Field::LetterBody, block(rest));
    letter.setMultiLineText(Field::Remarks, block(part));
    letter.setMultiLineText(Field::ClinicAddress, block(part));
}

} // namespace mirelo::bench
