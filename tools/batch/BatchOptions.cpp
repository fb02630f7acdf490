#include "BatchOptions.h"

#include "settings/Settings.h"
#include "settings/SettingsFile.h"

#include <QDate>

namespace mirelo::batch {

QString usageText()
{
    return QStringLiteral(
        "usage: mirelo-batch [--today YYYY-MM-DD] [SOURCE] [--tick LIST:INDEX ...] [DATA ...] [OUTPUT ...]\n"
        "SOURCE, at most one:\n"
        "  --import FILE          start as the window does with FILE as its first argument\n"
        "  --number N             type N as the patient number and press 新規\n"
        "  --open FILE            保存から with FILE chosen in the dialog\n"
        "  --tick LIST:INDEX      mark entry INDEX (from 0) of Diseases or Prescriptions as not to be printed\n"
        "  --reuse FILE           right after the SOURCE: as 今日の紹介状に使う with the saved letter FILE\n"
        "                         (its destination, purpose, letter text and remarks; the patient stays)\n"
        "DATA the electronic referral needs and the letter lacks:\n"
        "  --insurance VALUE      the insurance member identifier, 保険者番号:記号:番号:枝番\n"
        "  --kana TEXT            the patient's name in katakana, family and given name apart\n"
        "  --destination-code CODE  the destination's 10-digit 医療機関コード; stands over byouincode=\n"
        "OUTPUT, carried out in this order:\n"
        "  --json                 the letter as JSON on standard output\n"
        "  --letter-out FILE      the saved-letter bytes (- for standard output)\n"
        "  --pdf FILE             the page as 全て印刷 prints it\n"
        "  --print QUEUE          the page as 全て印刷 prints it, sent on A4 to that CUPS queue\n"
        "                         (an empty QUEUE: the default queue)\n"
        "  --without-letter-text  with --pdf and --print: the page as 紹介文以外印刷 prints it\n"
        "  --fhir FILE            the electronic referral document, JP-CLINS FHIR R4 JSON (- for standard output)\n"
        "  --save                 as txtで保存終了; with densipath= the document into that folder as well\n"
        "  --letters              the saved letters of the SOURCE's patient, or of --patient N, newest first:\n"
        "                         file, date, hospital, department, purpose, electronic referral yes/no\n"
        "                         (tab-separated, one line each)\n"
        "  --patient N            with --letters: the patient, as typed into ファイル名\n"
        "  --help, --version      this text, or the version, and nothing else\n"
        "  --check                the settings start-up reads and every problem in them, in Japanese,\n"
        "                         and nothing else; exit status 1 when there is a problem\n");
}

namespace {

QString settingsFileLine()
{
    return QStringLiteral("Settings: the first %1 of these (--check tells which, and what is wrong in it):\n  %2\n")
        .arg(settingsFileName(), SettingsPlaces::standard().candidates().join(QStringLiteral("\n  ")));
}

} // namespace

QString helpText()
{
    return usageText() + QStringLiteral("\n") + settingsFileLine()
           + QStringLiteral(
               "Messages the window would show go to standard error as \"mirelo: TEXT\".\n"
               "--print uses the CUPS server that CUPS_SERVER or the CUPS client settings name; a queue that\n"
               "is missing, has no A4 paper or refuses the job is a message, and nothing is printed.\n"
               "Exit status: 0 when nothing was shown, 1 when a message or error was, 2 for a usage error.\n");
}

QString versionText()
{
    return QStringLiteral("mirelo-batch " MIRELO_VERSION "\n") + settingsFileLine();
}

ParseResult parseOptions(const QStringList &args)
{
    Options o;
    auto fail = [](const QString &why) { return ParseResult{std::nullopt, why}; };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&](QString &out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--today")) {
            if (!value(v))
                return fail(QStringLiteral("--today needs a date"));
            const QDate d = QDate::fromString(v, Qt::ISODate);
            if (!d.isValid() || v.size() != 10)
                return fail(QStringLiteral("--today: not a date of the form YYYY-MM-DD: %1").arg(v));
            o.today = Date{d.year(), d.month(), d.day()};
        } else if (a == QLatin1String("--import") || a == QLatin1String("--number") || a == QLatin1String("--open")) {
            if (!value(v))
                return fail(QStringLiteral("%1 needs a value").arg(a));
            if (o.source != Options::Source::None)
                return fail(QStringLiteral("only one of --import, --number and --open may be given"));
            o.source = a == QLatin1String("--import")   ? Options::Source::Import
                       : a == QLatin1String("--number") ? Options::Source::Number
                                                        : Options::Source::Open;
            o.sourceValue = v;
        } else if (a == QLatin1String("--tick")) {
            if (!value(v))
                return fail(QStringLiteral("--tick needs LIST:INDEX"));
            const QStringList parts = v.split(QLatin1Char(':'));
            bool ok = false;
            const int index = parts.size() == 2 ? parts[1].toInt(&ok) : -1;
            if (!ok || index < 0
                || (parts[0] != QLatin1String("Diseases") && parts[0] != QLatin1String("Prescriptions")))
                return fail(QStringLiteral("--tick: expected Diseases:INDEX or Prescriptions:INDEX, got %1").arg(v));
            o.ticks.append({parts[0] == QLatin1String("Diseases") ? Field::Diseases : Field::Prescriptions, index});
        } else if (a == QLatin1String("--json")) {
            o.json = true;
        } else if (a == QLatin1String("--letter-out")) {
            if (!value(v))
                return fail(QStringLiteral("--letter-out needs a file"));
            o.letterOut = v;
        } else if (a == QLatin1String("--pdf")) {
            if (!value(v))
                return fail(QStringLiteral("--pdf needs a file"));
            o.pdf = v;
        } else if (a == QLatin1String("--print")) {
            if (!value(v))
                return fail(QStringLiteral("--print needs a queue (\"\" for the default queue)"));
            o.print = v;
        } else if (a == QLatin1String("--without-letter-text")) {
            o.withoutLetterText = true;
        } else if (a == QLatin1String("--fhir") || a == QLatin1String("--insurance") || a == QLatin1String("--kana")
                   || a == QLatin1String("--destination-code")) {
            if (!value(v))
                return fail(QStringLiteral("%1 needs a value").arg(a));
            std::optional<QString> &given = a == QLatin1String("--fhir")        ? o.fhir
                                            : a == QLatin1String("--insurance") ? o.insurance
                                            : a == QLatin1String("--kana")      ? o.kana
                                                                                : o.destinationCode;
            given = v;
        } else if (a == QLatin1String("--save")) {
            o.save = true;
        } else if (a == QLatin1String("--letters")) {
            o.letters = true;
        } else if (a == QLatin1String("--reuse") || a == QLatin1String("--patient")) {
            if (!value(v))
                return fail(QStringLiteral("%1 needs a value").arg(a));
            (a == QLatin1String("--reuse") ? o.reuse : o.patient) = v;
        } else if (a == QLatin1String("--help") || a == QLatin1String("--version")) {
            // Asked for, they answer alone, whatever else the line holds.
            Options asked;
            asked.help = a == QLatin1String("--help");
            asked.version = !asked.help;
            return {asked, {}};
        } else if (a == QLatin1String("--check")) {
            Options asked;
            asked.check = true;
            return {asked, {}};
        } else {
            return fail(QStringLiteral("unknown option: %1").arg(a));
        }
    }
    if (o.letters && !o.patient && o.source == Options::Source::None)
        return fail(QStringLiteral("--letters needs a SOURCE or --patient N"));
    if (o.patient && !o.letters)
        return fail(QStringLiteral("--patient goes with --letters"));
    if (o.withoutLetterText && !o.pdf && !o.print)
        return fail(QStringLiteral("--without-letter-text goes with --pdf or --print"));
    return {o, {}};
}

} // namespace mirelo::batch
