#include "StartUp.h"

#include "Import.h"
#include "Settings.h"
#include "TextCodec.h"

namespace mirelo {

QByteArray letterDateText(const Date &d)
{
    return codec::encode(QStringLiteral("%1年%2月%3日").arg(d.year).arg(d.month).arg(d.day)).bytes;
}

void startUp(LetterContext &ctx, const QStringList &arguments)
{
    ctx.fields.clearItems(Field::ReferralHospital);
    loadSettings(ctx.fields, ctx.state);
    ctx.state.today = ctx.host.today();
    ctx.fields.setText(Field::LetterDate, letterDateText(ctx.state.today));
    ctx.state.commandLineFile.clear();
    const QString first = arguments.value(0);
    if (!first.isEmpty()) {
        ctx.state.commandLineFile = first;
        importPatientExport(ctx, first);
    }
}

} // namespace mirelo
