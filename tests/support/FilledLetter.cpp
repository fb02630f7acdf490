#include "support/FilledLetter.h"

#include "support/TestSupport.h"

namespace mirelo::test {

// The letter of data/full_letter.mrl (made with iconv -t CP932, CR LF after
// every line). Age and the ticks are not part of the file.
void fillFullLetter(MemoryLetter &m)
{
    m.setText(Field::PatientNumber, "123");
    m.setText(Field::PatientName, sj("見本　花子"));
    m.setText(Field::Sex, sj("女"));
    m.setText(Field::BirthDate, sj("昭和63年5月12日"));
    m.setText(Field::Age, sj("21歳"));
    m.setText(Field::Address, sj("架空県見本市一丁目2-3"));
    m.setText(Field::ReferralHospital, sj("見本総合病院"));
    m.setText(Field::Department, sj("内科"));
    m.setText(Field::ReferralDoctor, sj("主治医先生"));
    m.setText(Field::LetterDate, sj("2010年2月22日"));
    m.setText(Field::Purpose, sj("御高診お願い致します"));
    m.setText(Field::ClinicName, sj("見本クリニック"));
    m.setText(Field::PhysicianName, sj("見本　一郎"));
    m.appendEntry(Field::Diseases, sj("高血圧症"));
    m.appendEntry(Field::Diseases, sj("2型糖尿病"));
    m.appendEntry(Field::Prescriptions, sj("ｱﾑﾛｼﾞﾋﾟﾝ錠5mg 1錠"));
    m.appendEntry(Field::Prescriptions, sj(" 分1 朝食後 28日分"));
    // The trailing break writes no empty last line.
    m.setMultiLineText(Field::LetterBody,
                       sj("いつもお世話になっております。\n\n表題の件、ご高診をお願い申し上げます。\n"));
    m.setMultiLineText(Field::Remarks, sj("特記事項なし"));
    m.setMultiLineText(Field::ClinicAddress, sj("架空県見本市二丁目4-5\nTEL 000-000-0000"));
}

// Everything the letter shows, pick-list items and ticks included, as one text.
QByteArray snapshot(const MemoryLetter &m)
{
    QByteArray out;
    for (Field f : letterFields() + QList<Field>{Field::WorkFolderDisplay}) {
        out += fieldName(f);
        out += ": ";
        switch (kindOf(f)) {
        case FieldKind::CheckedList:
            for (int i = 0; i < m.entryCount(f); ++i)
                out += (m.unprinted(f, i) ? "[x]" : "[ ]") + m.entry(f, i) + '|';
            break;
        case FieldKind::MultiLine: out += m.multiLineText(f); break;
        case FieldKind::PickList: out += m.text(f) + " items=" + m.items(f).join('|'); break;
        case FieldKind::SingleLine: out += m.text(f); break;
        }
        out += '\n';
    }
    return out;
}

} // namespace mirelo::test
