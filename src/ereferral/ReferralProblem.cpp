/*
 * Turns a kind of problem into the Japanese sentence shown for it, and joins such sentences into
 * one refusal text. Both forms of referralProblem() take a template from sentence() and fill its
 * place markers, one with a single value, the other with a field's caption and a character's code.
 * The finished line is stored in the problem, so refusalMessage() needs no knowledge of the kinds.
 */
#include "ereferral/ReferralProblem.h"

namespace mirelo {

namespace {

QString sentence(ReferralProblemKind kind)
{
    using K = ReferralProblemKind;
    switch (kind) {
    case K::ClinicCodeMissing: return QStringLiteral("設定に医療機関コード（kikancode=）がありません");
    case K::ClinicCodeMalformed:
        // The marker is split over two adjacent literals, which the compiler joins to %1 again.
        return QStringLiteral(
            "設定の医療機関コード（kikancode=）「%"
            "1」が医療機関コード（都道府県番号01〜47、点数表番号1〜3、7桁の番号の10桁）ではありません");
    case K::HospitalCodeLineMalformed:
        return QStringLiteral("設定の byouincode= の行「%1」が「10桁の医療機関コード 病院名」の形ではありません");
    case K::ClinicNameMissing: return QStringLiteral("診療所名がありません");
    case K::PhysicianNameMissing: return QStringLiteral("医師氏名がありません");
    case K::DestinationMissing: return QStringLiteral("紹介先がありません");
    case K::DestinationCodeMissing: return QStringLiteral("紹介先「%1」の医療機関コードが設定にありません");
    case K::DestinationCodeAmbiguous: return QStringLiteral("紹介先「%1」の医療機関コードが設定に二つ以上あります");
    case K::DestinationCodeMalformed:
        return QStringLiteral(
            "紹介先の医療機関コード「%"
            "1」が医療機関コード（都道府県番号01〜47、点数表番号1〜3、7桁の番号の10桁）ではありません");
    case K::PatientNumberMissing: return QStringLiteral("ファイル名（患者番号）がありません");
    case K::PatientNameMissing: return QStringLiteral("患者氏名がありません");
    case K::PatientNameNotSplit: return QStringLiteral("患者氏名「%1」の姓と名の間に空白がありません");
    case K::KanaMalformed: return QStringLiteral("カナ氏名「%1」がカタカナの姓と名を空白で区切ったものではありません");
    case K::BirthDateMissing: return QStringLiteral("生年月日がありません");
    case K::BirthDateUnreadable: return QStringLiteral("生年月日「%1」が読めません");
    case K::BirthDateWithoutEra: return QStringLiteral("生年月日「%1」に元号がありません");
    case K::BirthDateOutsideEra: return QStringLiteral("生年月日「%1」がその元号の期間にありません");
    case K::BirthDateAfterLetterDate: return QStringLiteral("生年月日「%1」が日付より後です");
    case K::LetterDateMissing: return QStringLiteral("日付がありません");
    case K::LetterDateUnreadable: return QStringLiteral("日付「%1」が読めません");
    case K::LetterDateOutsideEra: return QStringLiteral("日付「%1」がその元号の期間にありません");
    case K::AddressMissing: return QStringLiteral("住所がありません");
    case K::AddressWithoutPrefecture: return QStringLiteral("住所「%1」が都道府県名で始まっていません");
    case K::AddressCityUndecided: return QStringLiteral("住所「%1」の市区町村が決められません");
    case K::InsuranceMissing:
        return QStringLiteral("被保険者番号（保険者番号:記号:番号:枝番）がありません"
                              "（生活保護の方の電子紹介状は、いまの規格では作成できません）");
    case K::InsuranceMalformed:
        return QStringLiteral("被保険者番号「%1」が 保険者番号:記号:番号:枝番 の形ではありません");
    case K::UserDefinedCharacter:
        return QStringLiteral(
            "%1の外字（利用者定義の文字 %2）は電子紹介状に入れられません。電子紹介状での書き方が要ります");
    case K::UndefinedBytes: return QStringLiteral("%1の「%2」は文字のないコードで、電子紹介状に入れられません");
    }
    // The switch has no default, so a compiler that checks enum switches can point out a kind
    // added without a sentence.
    Q_UNREACHABLE();
    return {};
}

} // namespace

ReferralProblem referralProblem(ReferralProblemKind kind, const QString &value)
{
    QString text = sentence(kind);
    // Templates without a marker, such as the one for a missing clinic name, drop the value, as
    // arg() would warn about a marker it cannot find. An empty value still fills the marker and
    // leaves 「」.
    if (text.contains(u"%1"))
        text = text.arg(value);
    return {kind, text};
}

ReferralProblem referralProblem(ReferralProblemKind kind, const QString &field, const QString &value)
{
    // One arg() call fills %1 and %2 together, so a percent sign and digit inside the caption stay
    // as they are; with chained calls the second could replace them.
    return {kind, sentence(kind).arg(field, value)};
}

QString refusalMessage(const QList<ReferralProblem> &problems)
{
    // An empty list gives the heading alone, with no line break after it.
    QString message = QStringLiteral("電子紹介状を作成できません");
    for (const ReferralProblem &p : problems)
        message += u'\n' + p.text;
    return message;
}

} // namespace mirelo
