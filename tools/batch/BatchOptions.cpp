/*
 * Turns the arguments of mirelo-batch into an Options value or a usage error, and holds the help
 * and version texts. Two tables name the options: parseOptions registers them with Qt's parser,
 * and refusal looks up the wording for a missing value in the first one. After parsing,
 * parseOptions checks values and combinations in a fixed order and returns the first error it
 * meets. Nothing is carried out here: file names, patient numbers and queues are handed on as the
 * text that was typed.
 */
#include "BatchOptions.h"

#include "ledger/LedgerFilter.h"
#include "letter/Names.h"
#include "startup/CommandLineHelp.h"

#include <QCommandLineParser>
#include <QDate>

namespace mirelo::batch {

// The two languages are separate literals that describe the same options, so a new or changed
// option has to be written into both. Neither is built from the option tables below.
QString usageText(bool japanese)
{
    if (japanese)
        return QStringLiteral(
            "使い方: mirelo-batch [--today YYYY-MM-DD] [入力] [--tick 一覧:番号 ...] [データ ...] [出力 ...]\n"
            "入力は1つまで:\n"
            "  --import ファイル      ファイルを最初の引数にしてウィンドウを起動したときと同じ\n"
            "  --number N             ファイル名に N を入力して 新規 を押したときと同じ\n"
            "  --open ファイル        保存から でファイルを選んだときと同じ\n"
            "  --tick 一覧:番号       Diseases（病名）か Prescriptions（処方）の番号（0から）の項目を印刷しない\n"
            "  --reuse ファイル       入力のすぐあとに、保存した紹介状のファイルで 今日の紹介状に使う と同じ\n"
            "                         （紹介先、診療科、医師、紹介目的、紹介文面、備考。患者は今日のまま）\n"
            "データ（電子紹介状に要り、紹介状にないもの）:\n"
            "  --insurance 値         被保険者番号 保険者番号:記号:番号:枝番\n"
            "  --kana テキスト        患者のカナ氏名（姓と名を空白で区切る）\n"
            "  --destination-code コード  紹介先の10桁の医療機関コード（byouincode= より優先）\n"
            "出力（この順に行います）:\n"
            "  --json                 紹介状を JSON で標準出力に\n"
            "  --letter-out ファイル  保存ファイルの内容（- は標準出力）\n"
            "  --pdf ファイル         全て印刷 で印刷されるページ\n"
            "  --print キュー         全て印刷 で印刷されるページを、その CUPS のキューにA4で送る\n"
            "                         （キューが空なら既定のキュー）\n"
            "  --without-letter-text  --pdf と --print で、紹介文以外印刷 で印刷されるページにする\n"
            "  --fhir ファイル        電子紹介状（JP-CLINS の FHIR R4 の JSON。- は標準出力）\n"
            "  --save                 txtで保存終了 と同じ。densipath= があればそこへ電子紹介状も。紹介台帳に行を\n"
            "  --letters              入力の患者か --patient N の患者の保存した紹介状を新しい順に1行ずつ:\n"
            "                         ファイル、日付、紹介先、診療科、紹介目的、電子紹介状 yes/no（タブ区切り）\n"
            "  --patient N            --letters と --ledger の患者（ファイル名に入力するように）\n"
            "  --reply ファイル --reply-date YYYY-MM-DD [--reply-note テキスト]\n"
            "                         ファイルとして保存した紹介状の返書を受け取ったことを紹介台帳に記録する\n"
            "  --ledger               紹介台帳を CSV（BOM 付き UTF-8、見出しは日本語）で標準出力に。\n"
            "                         --month YYYY-MM（紹介状の日付の月）と --patient N（患者番号）で絞る\n"
            "  --help, --version      この説明か版だけを示す\n"
            "  --check                起動時に読む設定とその問題をすべて示すだけ。\n"
            "                         問題があれば終了ステータスは 1\n");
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
        "  --save                 as txtで保存終了; with densipath= the document into that folder as well;\n"
        "                         the letter's row of the referral ledger\n"
        "  --letters              the saved letters of the SOURCE's patient, or of --patient N, newest first:\n"
        "                         file, date, hospital, department, purpose, electronic referral yes/no\n"
        "                         (tab-separated, one line each)\n"
        "  --patient N            with --letters and --ledger: the patient, as typed into ファイル名\n"
        "  --reply FILE --reply-date YYYY-MM-DD [--reply-note TEXT]\n"
        "                         records in the ledger the reply to the letter saved as FILE\n"
        "  --ledger               the referral ledger as CSV (UTF-8 with BOM, Japanese header) on standard\n"
        "                         output; --month YYYY-MM (of the letter date) and --patient N filter it\n"
        "  --help, --version      this text, or the version, and nothing else\n"
        "  --check                the settings start-up reads and every problem in them, in Japanese,\n"
        "                         and nothing else; exit status 1 when there is a problem\n");
}

namespace {

// An option that takes a value, and what its usage error says when the
// command line ends before the value.
struct ValueOption {
    // Without the leading dashes, as Qt's parser wants it.
    const char *name;
    const char *missing; // empty: "--NAME needs a value"
};

// An entry here makes the parser accept the option and its value, but it has no effect until
// parseOptions reads it. The message matters only when the option is the last argument: "--today"
// alone gives its own sentence, while "--kana" alone gives "--kana needs a value".
constexpr ValueOption kValueOptions[] = {
    {"today", "--today needs a date"},
    {"import", ""},
    {"number", ""},
    {"open", ""},
    {"tick", "--tick needs LIST:INDEX"},
    {"letter-out", "--letter-out needs a file"},
    {"pdf", "--pdf needs a file"},
    {"print", "--print needs a queue (\"\" for the default queue)"},
    {"fhir", ""},
    {"insurance", ""},
    {"kana", ""},
    {"destination-code", ""},
    {"reuse", ""},
    {"patient", ""},
    {"reply", "--reply needs a file"},
    {"reply-date", "--reply-date needs a date"},
    {"reply-note", ""},
    {"month", "--month needs a month"},
};

// Options without a value. Writing one with a value, as in --json=1, makes the parser refuse the
// line.
constexpr const char *kSwitches[] = {"json", "without-letter-text", "save", "letters", "ledger", "help", "version",
                                     "check"};

// The usage error of a command line the parser refused.
QString refusal(const QCommandLineParser &parser, const QStringList &args)
{
    // Unknown names come before missing values, so "--bogus --today" is reported for --bogus. Qt
    // reads a single dash as a run of one-letter options: "-abc" yields the names a, b and c, and
    // the message names -a.
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
        const QString &name = unknown.first();
        return QStringLiteral("unknown option: %1%2").arg(name.size() == 1 ? u"-" : u"--", name);
    }
    // A value is missing only when its option ends the command line: the
    // parser takes whatever follows as the value.
    const QString last = args.value(args.size() - 1);
    // The whole argument has to equal the option, so a last argument such as --today=x does not
    // count as a missing value.
    for (const ValueOption &o : kValueOptions) {
        if (last == QLatin1String("--") + QLatin1String(o.name))
            return *o.missing ? QString::fromUtf8(o.missing) : QStringLiteral("%1 needs a value").arg(last);
    }
    // What is left, such as a value given to a switch, is told in Qt's own words.
    return parser.errorText();
}

// Nothing when the option is absent, which differs from an empty value: --print "" asks for the
// default queue and must not look like no --print at all. When an option is repeated, the parser's
// value() gives the last one.
std::optional<QString> given(const QCommandLineParser &parser, const char *name)
{
    const QString option = QLatin1String(name);
    return parser.isSet(option) ? std::optional(parser.value(option)) : std::nullopt;
}

} // namespace

// Puts the usage first, then the places of the settings, then how messages and exit statuses work,
// all in the one language asked for.
QString helpText(bool japanese)
{
    const QString places = settingsPlacesHelp(QStringLiteral("--check"), japanese);
    if (japanese)
        return usageText(true) + QStringLiteral("\n") + places
               + QStringLiteral(
                   "ウィンドウならメッセージの箱に出る文は、標準エラーに「mirelo: 文」として出ます。\n"
                   "--print は CUPS_SERVER か CUPS の設定が指すサーバを使います。キューが無い、A4用紙が無い、\n"
                   "ジョブを受け付けないときは、そのメッセージを出し、何も印刷しません。\n"
                   "終了ステータス: 何も示さなければ 0、メッセージかエラーを示せば 1、使い方の誤りは 2。\n");
    return usageText(false) + QStringLiteral("\n") + places
           + QStringLiteral(
               "Messages the window would show go to standard error as \"mirelo: TEXT\".\n"
               "--print uses the CUPS server that CUPS_SERVER or the CUPS client settings name; a queue that\n"
               "is missing, has no A4 paper or refuses the job is a message, and nothing is printed.\n"
               "Exit status: 0 when nothing was shown, 1 when a message or error was, 2 for a usage error.\n");
}

QString versionText(bool japanese)
{
    return QStringLiteral("mirelo-batch %1\n").arg(programVersion())
           + settingsPlacesHelp(QStringLiteral("--check"), japanese);
}

// Checks run from syntax to values to combinations, and the first failure ends the parse, so a
// line with several mistakes reports one at a time. The caller gets either complete Options or the
// error text, never a half-filled result.
Result<Options> parseOptions(const QStringList &args)
{
    QCommandLineParser parser;
    // A value name that is not empty is what tells Qt that the option takes a value; the switches
    // below are added without one. The descriptions stay empty because the help comes from
    // usageText.
    for (const ValueOption &o : kValueOptions)
        parser.addOption(QCommandLineOption(QLatin1String(o.name), QString(), QStringLiteral("value")));
    for (const char *name : kSwitches)
        parser.addOption(QCommandLineOption(QLatin1String(name)));
    // The parser skips the first item as the program's name, so one is put in front; without it
    // the first real argument would be lost. parse() reports a refusal to the caller, where
    // process() would end the program itself.
    if (!parser.parse(QStringList{QStringLiteral("mirelo-batch")} + args))
        return Failure(refusal(parser, args));
    // No option here works with loose words, so a stray file name is refused as well. A "-" that
    // follows --fhir or --letter-out is that option's value and does not arrive here.
    if (const QStringList rest = parser.positionalArguments(); !rest.isEmpty())
        return Failure(QStringLiteral("unknown option: %1").arg(rest.first()));

    // Asked for, they answer alone, whatever else the line holds.
    const struct {
        const char *name;
        bool Options::*flag;
    } alone[] = {{"help", &Options::help}, {"version", &Options::version}, {"check", &Options::check}};
    // The order of the table decides: --help with --check gives help only. A line the parser
    // refused has already failed above, but a bad date or a wrong combination is not looked at
    // once one of these is set.
    for (const auto &a : alone) {
        if (parser.isSet(QLatin1String(a.name))) {
            // Starts from fresh Options so that nothing else on the line is carried along.
            Options asked;
            asked.*a.flag = true;
            return asked;
        }
    }

    Options o;
    if (const std::optional<QString> v = given(parser, "today")) {
        const QDate d = QDate::fromString(*v, Qt::ISODate);
        // Qt's ISO reading tolerates text after the date, such as 2010-02-22T09:00; the length of
        // 10 refuses it.
        if (!d.isValid() || v->size() != 10)
            return Failure(QStringLiteral("--today: not a date of the form YYYY-MM-DD: %1").arg(*v));
        o.today = d;
    }
    const struct {
        const char *name;
        Options::Source source;
    } sources[] = {
        {"import", Options::Source::Import}, {"number", Options::Source::Number}, {"open", Options::Source::Open}};
    for (const auto &s : sources) {
        const QStringList values = parser.values(QLatin1String(s.name));
        if (values.isEmpty())
            continue;
        // Covers both cases: two different sources, as the second finds o.source already set, and
        // one source given twice, as in --number 5 --number 6, where the list holds two values.
        if (o.source != Options::Source::None || values.size() > 1)
            return Failure(QStringLiteral("only one of --import, --number and --open may be given"));
        o.source = s.source;
        o.sourceValue = values.first();
    }
    // Unlike the other options, --tick counts each time it is given; the ticks keep their order,
    // and repeated ones are not merged.
    for (const QString &v : parser.values(QStringLiteral("tick"))) {
        const QStringList parts = v.split(QLatin1Char(':'));
        bool ok = false;
        // ok stays false unless there are exactly two parts and the second is a number, so
        // "Diseases", "Diseases:x" and "Diseases:0:1" all fail. "Diseases:-1" does convert and is
        // stopped by the test for a negative index. Whether the list has that many entries cannot
        // be told here, as no letter is at hand.
        const int index = parts.size() == 2 ? parts[1].toInt(&ok) : -1;
        if (!ok || index < 0 || (parts[0] != QLatin1String("Diseases") && parts[0] != QLatin1String("Prescriptions")))
            return Failure(QStringLiteral("--tick: expected Diseases:INDEX or Prescriptions:INDEX, got %1").arg(v));
        // "Prescriptions:2" becomes the field Prescriptions with index 2, the third entry.
        o.ticks.append({parts[0] == QLatin1String("Diseases") ? Field::Diseases : Field::Prescriptions, index});
    }
    o.json = parser.isSet(QStringLiteral("json"));
    o.letterOut = given(parser, "letter-out");
    o.pdf = given(parser, "pdf");
    o.print = given(parser, "print");
    o.withoutLetterText = parser.isSet(QStringLiteral("without-letter-text"));
    o.fhir = given(parser, "fhir");
    o.insurance = given(parser, "insurance");
    o.kana = given(parser, "kana");
    o.destinationCode = given(parser, "destination-code");
    o.save = parser.isSet(QStringLiteral("save"));
    o.reuse = given(parser, "reuse");
    o.letters = parser.isSet(QStringLiteral("letters"));
    o.patient = given(parser, "patient");
    // The list needs a patient, who comes from --patient or from the letter the source opens.
    if (o.letters && !o.patient && o.source == Options::Source::None)
        return Failure(QStringLiteral("--letters needs a SOURCE or --patient N"));
    o.ledger = parser.isSet(QStringLiteral("ledger"));
    // Refused rather than ignored, so that nobody takes --patient for a way to choose the letter;
    // --number does that.
    if (o.patient && !o.letters && !o.ledger)
        return Failure(QStringLiteral("--patient goes with --letters or --ledger"));
    // An empty --print still counts as given here, because the optional is tested and not its
    // text.
    if (o.withoutLetterText && !o.pdf && !o.print)
        return Failure(QStringLiteral("--without-letter-text goes with --pdf or --print"));

    if (const std::optional<QString> v = given(parser, "month")) {
        // Tested before the value is read, so without --ledger even a malformed month gets this
        // message.
        if (!o.ledger)
            return Failure(QStringLiteral("--month goes with --ledger"));
        o.month = parseMonth(*v);
        if (!o.month)
            return Failure(QStringLiteral("--month: not a month of the form YYYY-MM: %1").arg(*v));
    }
    o.reply = given(parser, "reply");
    o.replyNote = given(parser, "reply-note");
    const std::optional<QString> replyDate = given(parser, "reply-date");
    // A date or note without a letter to attach it to is an error; the note stays optional when
    // --reply is given.
    if (!o.reply && (replyDate || o.replyNote))
        return Failure(QStringLiteral("--reply-date and --reply-note go with --reply"));
    if (o.reply) {
        // The date has no default: today is not filled in for it.
        if (!replyDate)
            return Failure(QStringLiteral("--reply needs --reply-date"));
        o.replyDate = QDate::fromString(*replyDate, Qt::ISODate);
        // The same length test as for --today, so a time after the date is refused here too.
        if (!o.replyDate.isValid() || replyDate->size() != 10)
            return Failure(QStringLiteral("--reply-date: not a date of the form YYYY-MM-DD: %1").arg(*replyDate));
    }
    return o;
}

} // namespace mirelo::batch
