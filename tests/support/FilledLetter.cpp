#include "support/FilledLetter.h"

#include "support/TestSupport.h"

namespace mirelo::test {

// The letter of data/full_letter.mrl (made with iconv -t CP932, CR LF after
// every line). Age and the ticks are not part of the file.
Letter fullLetter()
{
    Letter l;
    l.patientNumber = "123";
    l.patientName = sj("見本　花子");
    l.sex = sj("女");
    l.birthDate = sj("昭和63年5月12日");
    l.age = sj("21歳");
    l.address = sj("架空県見本市一丁目2-3");
    l.referralHospital = sj("見本総合病院");
    l.department = sj("内科");
    l.referralDoctor = sj("主治医先生");
    l.letterDate = sj("2010年2月22日");
    l.purpose = sj("御高診お願い致します");
    l.clinicName = sj("見本クリニック");
    l.physicianName = sj("見本　一郎");
    l.diseases = untickedEntries({sj("高血圧症"), sj("2型糖尿病")});
    l.prescriptions = untickedEntries({sj("ｱﾑﾛｼﾞﾋﾟﾝ錠5mg 1錠"), sj(" 分1 朝食後 28日分")});
    l.letterBody = {sj("いつもお世話になっております。"), "", sj("表題の件、ご高診をお願い申し上げます。")};
    l.remarks = {sj("特記事項なし")};
    l.clinicAddress = {sj("架空県見本市二丁目4-5"), sj("TEL 000-000-0000")};
    return l;
}

} // namespace mirelo::test
