#include "saved/SaveCheck.h"

#include "letter/FieldCaption.h"
#include "letter/ReadLimits.h"
#include "saved/SavedLetter.h"

#include <QStringList>

#include <optional>

namespace mirelo {
namespace {

bool isHeaderField(Field f)
{
    const FieldKind kind = kindOf(f);
    return (kind == FieldKind::SingleLine || kind == FieldKind::PickList) && f != Field::Age;
}

// The longest line the reader takes back whole: one byte less than its piece,
// which holds the line's LF too.
constexpr qsizetype kLongestLine = kSavedLetterPieceSize - 1;

// What the reader would make of one text: the reason it does not come back,
// or an empty text.
QString whyNotKept(const QByteArray &text, bool isRow)
{
    if (text.size() > kLongestLine)
        return QStringLiteral("が長すぎて保存できません。全角%1文字（半角%2文字）以内%3")
            .arg(kLongestLine / 2)
            .arg(kLongestLine)
            .arg(isRow ? QStringLiteral("で改行してください") : QStringLiteral("にしてください"));
    if (text.contains('\n') || text.contains('\r') || text.contains('\x1a'))
        return QStringLiteral("に改行などの制御文字があり保存できません。取り除いてください");
    if (isRow && isSectionMarker(text))
        return QStringLiteral("「%1」は区切りの行と読まれるため保存できません。文字を足すか変えてください")
            .arg(QString::fromLatin1(text));
    return QString();
}

QList<QByteArray> rowsOf(const Letter &letter, Field f)
{
    return kindOf(f) == FieldKind::CheckedList ? entryTexts(letter.entries(f)) : letter.rows(f);
}

bool sameField(const Letter &a, const Letter &b, Field f)
{
    return isHeaderField(f) ? a.text(f) == b.text(f) : rowsOf(a, f) == rowsOf(b, f);
}

} // namespace

Result<void> checkReadsBack(const Letter &letter)
{
    // Age is not saved (the reader counts it from the birth date), nor are
    // the ticks; the dates do not matter to what comes back.
    const Letter readBack = readSavedLetter(writeSavedLetter(letter), QDate()).letter;
    std::optional<Field> firstDifferent;
    for (Field f : letterFields()) {
        if (f != Field::Age && !sameField(letter, readBack, f)) {
            firstDifferent = f;
            break;
        }
    }
    if (!firstDifferent)
        return {};

    // A text that does not come back takes lines from the fields after it, so
    // the causes are looked for in every field, not only in those that differ.
    QStringList problems;
    for (Field f : letterFields()) {
        if (f == Field::Age)
            continue;
        const QString caption = fieldCaption(f);
        if (isHeaderField(f)) {
            if (const QString why = whyNotKept(letter.text(f), false); !why.isEmpty())
                problems << caption + why;
            continue;
        }
        const QList<QByteArray> rows = rowsOf(letter, f);
        if (rows.size() > kMaxListLength)
            problems << QStringLiteral("%1の行数が多すぎて保存できません。%2行以内にしてください")
                            .arg(caption)
                            .arg(kMaxListLength);
        for (int i = 0; i < rows.size(); ++i) {
            if (const QString why = whyNotKept(rows[i], true); !why.isEmpty())
                problems << QStringLiteral("%1 %2行目").arg(caption).arg(i + 1) + why;
        }
    }
    if (problems.isEmpty())
        problems << fieldCaption(*firstDifferent) + QStringLiteral("が保存後に同じに読み戻せないため保存できません");
    return Failure(problems.join(u'\n'));
}

} // namespace mirelo
