#include "BenchData.h"

#include "support/TestSupport.h"

#include <QFile>

namespace mirelo::bench {

using test::sj;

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
