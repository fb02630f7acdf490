// mirelo-batch: the letter logic of the window on an in-memory letter, without a
// display. Messages the window would show go to standard error as "mirelo: TEXT".

#include "BatchOptions.h"
#include "BatchReferral.h"
#include "HistoryCommand.h"
#include "LedgerCommands.h"
#include "LetterJson.h"
#include "ereferral/ReferralSave.h"
#include "import/Import.h"
#include "ledger/LedgerSave.h"
#include "layout/BoxRows.h"
#include "files/AtomicFile.h"
#include "files/FileSystem.h"
#include "letter/LetterError.h"
#include "letter/Names.h"
#include "letter/FieldCaption.h"
#include "letter/TextCodec.h"
#include "letter/UnholdableCharacters.h"
#include "print/PrintCommands.h"
#include "print/QueuePrint.h"
#include "saved/SaveCommands.h"
#include "saved/SavedLetter.h"
#include "settings/SettingsFile.h"
#include "startup/SetupCheck.h"
#include "startup/CommandLineHelp.h"
#include "startup/StartUp.h"

#include <QDate>
#include <QFile>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>

using namespace mirelo;

namespace {

void printLine(FILE *to, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), to);
    std::fputc('\n', to);
    std::fflush(to);
}

// A file is written whole or not at all, for its user's eyes alone when
// `privately` (a document holds insurance numbers); "-" is standard output.
bool writeOut(const QString &path, const QByteArray &bytes, bool privately = false)
{
    if (path != QLatin1String("-"))
        return privately ? writePrivateFileAtomically(path, bytes) : writeFileAtomically(path, bytes);
    QFile out;
    return out.open(stdout, QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
}

QString ledgerNotWrittenMessage()
{
    return QStringLiteral("紹介台帳を標準出力に書き込めません");
}

QString jsonNotWrittenMessage()
{
    return QStringLiteral("JSONを標準出力に書き込めません");
}

QString letterListNotWrittenMessage()
{
    return QStringLiteral("紹介状の一覧を標準出力に書き込めません");
}

// What the window would show in a message or error box: one "mirelo: " line
// for every line of it, so that standard error holds nothing but such lines.
struct Shown {
    int count = 0;
    void operator()(const QString &text)
    {
        ++count;
        for (const QString &line : text.split(u'\n'))
            printLine(stderr, QStringLiteral("mirelo: ") + line);
    }
};

// The window's message for what did not happen, and why, on one line.
QString withCause(const Failure &failure)
{
    if (failure.cause().isEmpty())
        return failure.message();
    return QStringLiteral("%1（%2）").arg(failure.message(), failure.cause());
}

// Standard error carries only the letter's "mirelo: TEXT" lines: Qt's own
// warnings (an unset XDG_RUNTIME_DIR under cron, a file name it cannot
// decode) are dropped unless MIRELO_DEBUG is set. A fatal error still says
// what it was before the program ends.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtFatalMsg)
        printLine(stderr, QStringLiteral("mirelo: ") + text);
}

} // namespace

int main(int argc, char **argv)
{
    // Before any file is opened: a closed standard output must not be given
    // to a file that --json would then write into.
    fs::reserveStandardStreams();
    // The options are read before the application starts its platform, so that
    // a usage error, --help and --version answer alone.
    const Result<batch::Options> parsed = batch::parseOptions(fs::commandLineArguments(argc, argv));
    if (!qEnvironmentVariableIsSet("MIRELO_DEBUG"))
        qInstallMessageHandler(quietMessages);
#ifdef SIGXFSZ
    // Past a file-size limit a write fails and is reported, instead of the
    // signal ending the program with a cut file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (!parsed) {
        printLine(stderr, QStringLiteral("mirelo-batch: ") + parsed.message());
        std::fputs(batch::usageText(helpInJapanese()).toUtf8().constData(), stderr);
        return 2;
    }
    const batch::Options &o = *parsed;
    if (o.help || o.version) {
        const bool japanese = helpInJapanese();
        std::fputs((o.help ? batch::helpText(japanese) : batch::versionText(japanese)).toUtf8().constData(), stdout);
        return 0;
    }
    if (o.check)
        return runSetupCheck(argc, argv);

    // The page is drawn and the rows are laid out with fonts, which needs a
    // GUI application, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(programName());

    const QDate now = QDate::currentDate();
    const QDate today = o.today.value_or(now);
    Shown shown;

    // Whatever the SOURCE shows (an error that ended the import, a file that
    // cannot be read) means the letter is not what the source holds: it is
    // not saved over a letter of that name, and no file is deleted.
    using Source = batch::Options::Source;
    const Clinic clinic = loadSettingsFile().clinic;
    const StartUp started =
        startUp(clinic, today, o.source == Source::Import ? QStringList{o.sourceValue} : QStringList{});
    const RunContext &state = started.state;
    Letter letter = started.letter;
    ExtraExportTexts extras = started.extras;
    bool sourceFailed = false;
    auto failed = [&](const QString &message) {
        shown(message);
        sourceFailed = true;
    };
    if (started.exportFailure)
        failed(withCause(*started.exportFailure));
    if (started.importError)
        failed(*started.importError);
    if (o.source == Source::Number) {
        // As typed into ファイル名: full-width digits and letters as ASCII.
        const Result<QByteArray> number = batch::typedPatientNumber(o.sourceValue);
        if (!number) {
            failed(number.message());
        } else {
            letter.patientNumber = *number;
            const Result<ImportedExport> imported = importByNumber(*number, state, letter, clinic.extraLines);
            if (!imported) {
                failed(withCause(imported.failure()));
            } else {
                letter = imported->read.letter;
                extras = imported->extras;
                if (imported->read.error)
                    failed(*imported->read.error);
            }
        }
    }
    // The saved letter the letter was read from, whose identity it keeps.
    OpenedLetter openedFrom;
    if (o.source == Source::Open) {
        const Result<LetterRead> opened = openSavedLetter(o.sourceValue, today, &openedFrom);
        if (!opened) {
            failed(withCause(opened.failure()));
        } else {
            letter = opened->letter;
            if (opened->error)
                failed(*opened->error);
        }
    }
    if (o.reuse) {
        if (const Result<Letter> reused = batch::reusedLetter(letter, *o.reuse, today)) {
            letter = *reused;
            // A new letter: it continues neither the SOURCE nor the earlier one.
            openedFrom = {};
        } else {
            failed(withCause(reused.failure()));
        }
    }
    // The multi-line fields hold the rows the window would show, laid out
    // when an output takes them: every output does, the checks alone do not.
    if (o.json || o.letterOut || o.pdf || o.print || o.fhir || o.save) {
        for (Field f : {Field::LetterBody, Field::Remarks, Field::ClinicAddress})
            letter.rows(f) = boxRows(letter.rows(f), boxFormat(f));
    }
    for (const batch::Tick &t : o.ticks) {
        QList<Entry> &entries = letter.entries(t.list);
        if (t.index < 0 || t.index >= entries.size())
            shown(listIndexError(t.index).message());
        else
            entries[t.index].unprinted = true;
    }

    if (o.json && !writeOut(QStringLiteral("-"), batch::letterJson(letter, clinic.lists, state)))
        shown(jsonNotWrittenMessage());
    if (o.letterOut && !writeOut(*o.letterOut, writeSavedLetter(letter)))
        shown(savedLetterNotWrittenMessage());
    if (o.pdf) {
        const PrintKind kind = o.withoutLetterText ? PrintKind::WithoutLetterText : PrintKind::All;
        if (const Result<void> whole = printsWhole(letter, kind); !whole)
            shown(whole.message());
        for (const QString &message : printMessages(writePagePdf(letter, kind, *o.pdf)))
            shown(message);
    }
    // --print runs as --pdf does: the page, then what it has to tell.
    if (o.print) {
        const PrintKind kind = o.withoutLetterText ? PrintKind::WithoutLetterText : PrintKind::All;
        if (const Result<void> whole = printsWhole(letter, kind); !whole)
            shown(whole.message());
        for (const QString &message : printMessages(printToQueue(letter, kind, *o.print)))
            shown(message);
    }
    // The electronic referral: --fhir, and --save with densipath=.
    const QDateTime moment = documentTime(today);
    const bool referralWanted = o.fhir || (o.save && !clinic.referralFolder.isEmpty());
    ReferralInput referral = referralWanted ? batch::referralInput(o, letter, clinic, extras, state) : ReferralInput{};
    // The page goes inside the document as 全て印刷 prints it (densipdf=).
    if (referralWanted && clinic.referralPage) {
        const PrintedPage page = printedPage(letter);
        referral.page = PagePdf{page.pdf.valueOr(QByteArray()), page.notPrinted};
    }
    if (o.fhir) {
        const Result<QByteArray> document =
            batch::referralDocument(letter, clinic, referral, state, openedFrom, moment);
        if (!document)
            shown(document.message());
        else if (!writeOut(*o.fhir, *document, true))
            shown(batch::referralNotWrittenMessage(*o.fhir));
    }
    if (o.save && !sourceFailed) {
        const DocumentRequest request{true, referral};
        const Result<QStringList> saved =
            saveWithLedger(letter, state, TodaysLetter::Replace, clinic, request, moment, openedFrom);
        for (const QString &message : saved.valueOr(saved.messages()))
            shown(message);
    }
    if (o.letters) {
        const Result<QByteArray> number =
            o.patient ? batch::typedPatientNumber(*o.patient) : Result<QByteArray>(letter.patientNumber);
        if (!number)
            shown(number.message());
        else if (!writeOut(QStringLiteral("-"), batch::letterListText(*number, state.workFolder).toUtf8()))
            shown(letterListNotWrittenMessage());
    }
    // The ledger: a reply recorded, then the ledger shown.
    if (o.reply) {
        const Result<LedgerRow> recorded = recordReply(*o.reply, {o.replyDate, o.replyNote.value_or(QString())});
        for (const QString &message : recorded.messages())
            shown(message);
    }
    if (o.ledger) {
        const batch::LedgerOutput ledger =
            batch::ledgerOutput(clinic, state, {o.month, o.patient ? asciiAlphaDigits(*o.patient) : QString()});
        // What the reading says of the index is no failure of the command.
        for (const QString &note : ledger.notes)
            printLine(stderr, QStringLiteral("mirelo: ") + note);
        for (const QString &problem : ledger.problems)
            shown(problem);
        if (!writeOut(QStringLiteral("-"), ledger.csv))
            shown(ledgerNotWrittenMessage());
    }
    return shown.count == 0 ? 0 : 1;
}
