#include "startup/StartUp.h"

#include "import/Import.h"
#include "letter/Letter.h"
#include "settings/Settings.h"
#include "letter/TextCodec.h"

namespace mirelo {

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
