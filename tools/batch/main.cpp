// mirelo-batch: the letter logic of the window on an in-memory letter, without a
// display. Messages the window would show go to standard error as "mirelo: TEXT".

#include "letter/AtomicFile.h"
#include "BatchOptions.h"
#include "letter/Command.h"
#include "letter/FileSystem.h"
#include "import/Import.h"
#include "LetterJson.h"
#include "letter/MemoryLetter.h"
#include "letter/Names.h"
#include "print/PrintCommands.h"
#include "print/QueuePrint.h"
#include "letter/RecordingHost.h"
#include "saved/SaveCommands.h"
#include "saved/SavedLetter.h"
#include "startup/StartUp.h"
#include "letter/TextCodec.h"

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

// A file is written whole or not at all; "-" is standard output.
bool writeOut(const QString &path, const QByteArray &bytes)
{
    if (path != QLatin1String("-"))
        return writeFileAtomically(path, bytes);
    QFile out;
    return out.open(stdout, QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
}

QString jsonNotWrittenMessage()
{
    return QStringLiteral("JSONを標準出力に書き込めません");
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
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const batch::ParseResult parsed = batch::parseOptions(arguments);
    if (!qEnvironmentVariableIsSet("MIRELO_DEBUG"))
        qInstallMessageHandler(quietMessages);
#ifdef SIGXFSZ
    // Past a file-size limit a write fails and is reported, instead of the
    // signal ending the program with a cut file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (!parsed.options) {
        printLine(stderr, QStringLiteral("mirelo-batch: ") + parsed.error);
        std::fputs(batch::usageText().toUtf8().constData(), stderr);
        return 2;
    }
    const batch::Options &o = *parsed.options;
    if (o.help || o.version) {
        std::fputs((o.help ? batch::helpText() : batch::versionText()).toUtf8().constData(), stdout);
        return 0;
    }

    // The page is drawn with fonts, which needs a GUI application, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(programName());

    const QDate now = QDate::currentDate();
    RecordingHost host(o.today.value_or(Date{now.year(), now.month(), now.day()}));
    // One "mirelo: " line for every line of a message, so that standard error
    // holds nothing but such lines.
    host.onShown = [](const QString &text) {
        for (const QString &line : text.split(u'\n'))
            printLine(stderr, QStringLiteral("mirelo: ") + line);
    };
    MemoryLetter letter;
    WindowState state;
    LetterContext ctx{letter, host, state};

    using Source = batch::Options::Source;
    // Whatever the SOURCE shows (an error that ended the import, a file that
    // cannot be opened) means the letter is not what the source holds: it is
    // not saved over a letter of that name, and no file is deleted.
    const qsizetype shownBeforeSource = host.shown.size();
    runCommand(host, [&] { startUp(ctx, o.source == Source::Import ? QStringList{o.sourceValue} : QStringList{}); });
    if (o.source == Source::Number) {
        runCommand(host, [&] {
            letter.setText(Field::PatientNumber, codec::encodeOrThrow(o.sourceValue));
            importByNumber(ctx);
        });
    } else if (o.source == Source::Open) {
        host.dialogAnswer = o.sourceValue;
        runCommand(host, [&] { openSavedLetter(ctx); });
    }
    const bool sourceFailed = host.shown.size() > shownBeforeSource;
    for (const batch::Tick &t : o.ticks)
        runCommand(host, [&] { letter.setUnprinted(t.list, t.index, true); });

    if (o.json) {
        runCommand(host, [&] {
            if (!writeOut(QStringLiteral("-"), batch::letterJson(letter, state)))
                host.showError(jsonNotWrittenMessage());
        });
    }
    if (o.letterOut) {
        runCommand(host, [&] {
            if (!writeOut(*o.letterOut, writeSavedLetter(letterOf(letter))))
                host.showError(savedLetterNotWrittenMessage());
        });
    }
    if (o.pdf) {
        runCommand(host, [&] {
            const PrintKind kind = o.withoutLetterText ? PrintKind::WithoutLetterText : PrintKind::All;
            const Letter shown = letterOf(letter);
            if (const QString message = notPrintedMessage(shown, kind); !message.isEmpty())
                host.showMessage(message);
            for (const QString &message : writePagePdf(shown, kind, *o.pdf).messages)
                host.showMessage(message);
        });
    }
    if (o.print) {
        runCommand(host, [&] {
            const PrintKind kind = o.withoutLetterText ? PrintKind::WithoutLetterText : PrintKind::All;
            const Letter shown = letterOf(letter);
            if (const QString message = notPrintedMessage(shown, kind); !message.isEmpty())
                host.showMessage(message);
            for (const QString &message : printToQueue(shown, kind, *o.print).messages)
                host.showMessage(message);
        });
    }
    if (o.save && !sourceFailed)
        runCommand(host, [&] { saveAndExit(ctx); });

    return host.shown.isEmpty() ? 0 : 1;
}
