#include "saved/SaveCheck.h"

#include "letter/FieldCaption.h"
#include "letter/LetterError.h"
#include "letter/MemoryLetter.h"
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

// What the reader would make of one text: the reason it does not come back,
// or an empty text.
QString whyNotKept(const QByteArray &text, bool isRow)
{
    if (text.size() >= kSavedLetterPieceSize)
        return isRow ? QStringLiteral("が長すぎて保存できません。全角254文字（半角509文字）以内で改行してください")
                     : QStringLiteral("が長すぎて保存できません。全角254文字（半角509文字）以内にしてください");
    if (text.contains('\n') || text.contains('\r') || text.contains('\x1a'))
        return QStringLiteral("に改行などの制御文字があり保存できません。取り除いてください");
    if (isRow && isSectionMarker(text))
        return QStringLiteral("「%1」は区切りの行と読まれるため保存できません。文字を足すか変えてください")
            .arg(QString::fromLatin1(text));
    return QString();
}

QList<QByteArray> rowsOf(const LetterFields &fields, Field f)
{
    return kindOf(f) == FieldKind::CheckedList ? fields.entries(f) : fields.lines(f);
}

} // namespace

QString savedLetterProblems(LetterContext &ctx)
{
    const QByteArray written = writeSavedLetter(ctx.fields);
    MemoryLetter readBack;
    LetterContext readContext{readBack, ctx.host, ctx.state};
    // A row read as a marker can send the rows after it into a list that
    // then passes the reader's bound: that letter does not come back either.
    bool readWhole = true;
    try {
        readSavedLetter(written, readContext);
    } catch (const LetterError &) {
        readWhole = false;
    }

    std::optional<Field> firstDifferent;
    for (Field f : letterFields()) {
        if (!readWhole)
            break;
        if (f == Field::Age)
            continue; // not saved; the reader computes it from the birth date
        const bool same =
            isHeaderField(f) ? readBack.text(f) == ctx.fields.text(f) : rowsOf(readBack, f) == rowsOf(ctx.fields, f);
        if (!same) {
            firstDifferent = f;
            break;
        }
    }
    if (readWhole && !firstDifferent)
        return QString();

    // A text that does not come back takes lines from the fields after it, so
    // the causes are looked for in every field, not only in those that differ.
    QStringList problems;
    for (Field f : letterFields()) {
        if (f == Field::Age)
            continue;
        const QString caption = fieldCaption(f);
        if (isHeaderField(f)) {
            if (const QString why = whyNotKept(ctx.fields.text(f), false); !why.isEmpty())
                problems << caption + why;
            continue;
        }
        const QList<QByteArray> rows = rowsOf(ctx.fields, f);
        for (int i = 0; i < rows.size(); ++i) {
            if (const QString why = whyNotKept(rows[i], true); !why.isEmpty())
                problems << QStringLiteral("%1 %2行目").arg(caption).arg(i + 1) + why;
        }
    }
    if (problems.isEmpty()) {
        problems << (firstDifferent ? fieldCaption(*firstDifferent)
                                          + QStringLiteral("が保存後に同じに読み戻せないため保存できません")
                                    : QStringLiteral("保存後に読み戻すと行数が上限を超えるため保存できません"));
    }
    return problems.join(u'\n');
}

bool savedLetterReadsBack(LetterContext &ctx)
{
    const QString problems = savedLetterProblems(ctx);
    if (problems.isEmpty())
        return true;
    ctx.host.showMessage(problems);
    return false;
}

} // namespace mirelo
