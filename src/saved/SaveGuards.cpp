#include "saved/SaveGuards.h"

#include "letter/Paths.h"
#include "saved/SavedLetter.h"
#include "letter/TextCodec.h"

#include <QDateTime>
#include <QFileInfo>

namespace mirelo {

namespace {

bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// A ファイル名 typed over a loaded patient without 新規 would file that
// patient's letter under another number.
bool confirmPatient(Host &host, const QByteArray &number, const LetterOrigin &origin)
{
    if (origin.patientNumber.isEmpty() || number == origin.patientNumber)
        return true;
    const QString typed = codec::decode(number);
    QString loaded = codec::decode(origin.patientNumber);
    if (!origin.patientName.isEmpty())
        loaded += QStringLiteral("（%1）").arg(codec::decode(origin.patientName));
    Question q;
    q.text = QStringLiteral("ファイル名 %1 は読み込んだ患者 %2 と違います。\n"
                            "この内容をファイル名 %1 で保存しますか？")
                 .arg(typed.isEmpty() ? QStringLiteral("（空欄）") : typed, loaded);
    q.answers = {QStringLiteral("保存する"), QStringLiteral("キャンセル")};
    q.safeDefault = 1;
    q.wayBack = 1;
    return host.ask(q) == 0;
}

// Today's name already held by a letter written today that this window did not
// open: a second letter for the patient, to another hospital say.
std::optional<TodaysLetter> confirmReplace(LetterContext &ctx, const QString &path, const LetterOrigin &origin)
{
    const QFileInfo existing(path);
    const Date today = ctx.state.today;
    // A letter of another day under today's name is moved aside by the save itself.
    if (!existing.exists() || existing.lastModified().date() != QDate(today.year, today.month, today.day)
        || sameFile(path, origin.openedFile))
        return TodaysLetter::Replace;

    Question q;
    q.text = QStringLiteral("本日の %1 はすでにあります。\n"
                            "両方残すと、前の文書は日付を付けた名前で残ります。")
                 .arg(existing.fileName());
    q.answers = {QStringLiteral("両方残す"), QStringLiteral("置き換える"), QStringLiteral("キャンセル")};
    q.safeDefault = 0;
    q.wayBack = 2;
    switch (ctx.host.ask(q)) {
    case 0: return TodaysLetter::Keep;
    case 1: return TodaysLetter::Replace;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<TodaysLetter> confirmSave(LetterContext &ctx, const LetterOrigin &origin)
{
    const QByteArray number = ctx.fields.text(Field::PatientNumber);
    if (!confirmPatient(ctx.host, number, origin))
        return std::nullopt;
    const Date today = ctx.state.today;
    const QString path = nativePath(savedLetterPath(ctx.state.workFolder, number, today.month, today.day));
    return confirmReplace(ctx, path, origin);
}

} // namespace mirelo
