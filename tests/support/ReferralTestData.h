/*
 * Gives the electronic referral tests one consistent set of fixed values, built anew on each call,
 * so a test can change its own copy freely. The values lean on one another: the letter's hospital
 * is the first in the clinic's code list, both carry the same clinic name, and the identity's date
 * is the day of the fixed time and of the letter. Changing one of them means changing its
 * partners.
 */
#pragma once
// The letter, clinic and input the electronic referral tests start from: a
// clinic's real kind of text, in CP932 as the window holds it.

#include "ereferral/ReferralDocument.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QTimeZone>

namespace mirelo::test {

// 3 June 2024, 14:05:09.250 in Japan.
inline QDateTime referralNow()
{
    // The zone is a fixed offset of 32400 seconds, so the moment is the same on every machine:
    // 05:05:09.250 UTC.
    return QDateTime(QDate(2024, 6, 3), QTime(14, 5, 9, 250), QTimeZone(9 * 3600));
}

inline Letter referralLetter()
{
    Letter l;
    l.patientNumber = "1001";
    l.patientName = sj(u"見本　太郎");
    l.sex = sj(u"男");
    l.age = sj(u"60歳");
    l.birthDate = sj(u"昭和38年7月15日");
    l.address = sj(u"東京都千代田区見本町三丁目4番5号");
    l.referralHospital = sj(u"市立みどり中央病院");
    l.department = sj(u"循環器内科");
    l.referralDoctor = sj(u"主治医先生");
    l.letterDate = sj(u"2024年6月3日");
    l.purpose = sj(u"御高診お願い致します");
    l.diseases = untickedEntries({sj(u"高血圧症"), sj(u"胃潰瘍(疑い,再発)"), sj(u"糖尿病 2型"), sj(u"脂質異常症")});
    // Each medicine takes two entries, its name and then a row that starts with a blank and holds
    // how to take it, so the order matters.
    l.prescriptions = untickedEntries(
        {sj(u"ｻﾝﾌﾟﾙ錠5mg 1錠"), sj(u" 分1朝食後 28日分"), sj(u"ﾐﾎﾝﾁﾝ錠250mg 3錠"), sj(u" 分3毎食後 28日分")});
    l.letterBody = {sj(u"いつもお世話になっております。"), sj(u"高血圧症にて加療中の方です。"),
                    sj(u"ご高診のほどよろしくお願い申し上げます。")};
    l.remarks = {sj(u"心電図を同封します。")};
    l.clinicAddress = {sj(u"〒100-0001　東京都千代田区見本町一丁目2番3号"), sj(u"TEL/FAX 03-0000-0000")};
    l.clinicName = sj(u"みほん内科クリニック");
    l.physicianName = sj(u"見本　一郎");
    return l;
}

inline Clinic referralClinic()
{
    Clinic c;
    c.name = sj(u"みほん内科クリニック");
    c.institutionCode = "1312345678";
    c.hospitalCodes = {"1319876543 " + sj(u"市立みどり中央病院"), "1311111112 " + sj(u"県立さくら医療センター")};
    return c;
}

inline ReferralInput referralInput()
{
    ReferralInput in;
    // Four parts parted by colons, with the second and third in full-width digits and the others
    // in ASCII.
    in.insurance = QStringLiteral("06138123:１２３:４５６７:01");
    in.kana = QStringLiteral("ミホン タロウ");
    return in;
}

inline DocumentIdentity referralIdentity()
{
    return {QStringLiteral("0123456789abcdef0123456789abcdef"), 1, QDate(2024, 6, 3)};
}

} // namespace mirelo::test
