/*
 * Checks a clinic's set-up and collects the findings in a report: facts go to SetupReport::lines,
 * what needs fixing to SetupReport::problems. settingsProblems() judges the settings by
 * themselves, checkSetup() adds the folders on disk, the keys' values and the phrase files, and
 * runSetupCheck() prints the result and turns it into an exit status. The check functions take the
 * settings as const and append to what is there, so the order of the calls is the order of the
 * report. Phrases are measured only while a QGuiApplication exists, which runSetupCheck()
 * therefore makes first.
 */
#include "startup/SetupCheck.h"

#include "letter/ExtraExportLines.h"

#include "ereferral/DocumentText.h"
#include "ereferral/ReferralCodes.h"
#include "layout/BoxRows.h"
#include "letter/Paths.h"
#include "letter/TextCodec.h"
#include "letter/UnholdableCharacters.h"
#include "print/PrintCommands.h"
#include "saved/SavedLetter.h"
#include "settings/Phrases.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QSet>

#include <cstdio>

namespace mirelo {
namespace {

// Settings values are held as CP932 bytes, while messages are QString.
QString shown(const QByteArray &cp932)
{
    return codec::decode(cp932);
}

// The last line of a single key: the one that counts.
std::optional<SettingsLine> lastLine(const SettingsFile &file, const QByteArray &key)
{
    // The lines come in file order, so the last one is in force. No result means the key is
    // absent, which is not the same as a line with an empty value.
    const QList<SettingsLine> lines = settingsLines(file, key);
    if (lines.isEmpty())
        return std::nullopt;
    return lines.last();
}

QString at(const SettingsLine &line)
{
    return QStringLiteral("%1行目（%2）").arg(line.lineNumber).arg(QString::fromLatin1(line.key));
}

// Whether a folder prefix ends with a directory separator, a whole character
// (in CP932 a "\" byte may be the second byte of a kanji).
bool endsWithSeparator(const QByteArray &prefix)
{
    // `last` is where the last whole character begins, or -1 for an empty prefix. For the bytes 95
    // 5C (表) the first is a lead byte, so the loop skips the second and leaves `last` at 0, which
    // is not size - 1: that 5C is no separator. In "C:\" `last` reaches 2 and the byte there is
    // compared.
    qsizetype last = -1;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        last = i;
        const uchar b = uchar(prefix[i]);
        // A lead byte with nothing after it skips nothing; it counts as the last character and
        // matches no separator.
        if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < prefix.size())
            ++i;
    }
    if (last < 0 || last != prefix.size() - 1)
        return false;
    const char c = prefix[last];
    return c == '/' || QByteArray(1, c) == dirSeparator();
}

// The work folder is a prefix that names are put straight after, hence the separator at its end.
// With qmxpath=/data/work, patient 1001 would be looked for in /data/work1/1001, not in
// /data/work/1/1001.
void checkWorkFolder(const SettingsFile &file, QStringList &problems)
{
    const std::optional<SettingsLine> line = lastLine(file, "qmxpath=");
    if (!line || line->value.isEmpty() || endsWithSeparator(line->value))
        return;
    // This is the path in effect. For a file found outside the working folder, a relative qmxpath=
    // has been put after the file's folder, so it can differ from the value as written.
    const QString work = nativePath(file.clinic.workFolder);
    // All texts go in with one arg() call, so a "%1" inside a path is not taken for a place to
    // fill.
    problems << QStringLiteral(
                    "%1: %2 がフォルダの区切り「%3」で終わっていません。"
                    "患者のファイルを %4<番号の1文字目>%3<番号> に探し、紹介状を %4%5 に保存することになります。"
                    "末尾に %3 を付けてください")
                    .arg(at(*line), shown(line->value), QString::fromLatin1(dirSeparator()), work,
                         shown(saveFolderPath({})));
}

void checkCodes(const SettingsFile &file, QStringList &problems)
{
    const std::optional<SettingsLine> code = lastLine(file, "kikancode=");
    // A blank value counts as absent: it is not called malformed, but with densipath= set it is
    // reported as missing.
    const QByteArray clinicCode = code ? code->value.trimmed() : QByteArray();
    if (!clinicCode.isEmpty() && !isInstitutionCode(QString::fromLatin1(clinicCode)))
        problems << QStringLiteral("%1: %2 は医療機関コードの形（都道府県番号01〜47、点数表番号1〜3、"
                                   "医療機関コード7桁の数字10桁）ではありません")
                        .arg(at(*code), shown(clinicCode));
    const std::optional<SettingsLine> folder = lastLine(file, "densipath=");
    if (folder && !folder->value.isEmpty() && clinicCode.isEmpty())
        problems << QStringLiteral("%1があるのに kikancode= がありません。電子紹介状は作成できません").arg(at(*folder));
    // Trimming lets "1 " pass. Any other value, an empty one too, is reported; an absent key is
    // not.
    if (const std::optional<SettingsLine> page = lastLine(file, "densipdf=");
        page && page->value.trimmed() != "0" && page->value.trimmed() != "1")
        problems << QStringLiteral("%1: %2 は 1（紹介状のPDFを電子紹介状に入れる）か 0（入れない）で書きます。"
                                   "いまは入れます")
                        .arg(at(*page), shown(page->value));

    // The names of both keys go through trimmedText() before they are compared, so a change to one
    // side must be made to the other.
    QSet<QString> hospitals;
    for (const QByteArray &hospital : file.clinic.lists.referralHospitals)
        hospitals << trimmedText(hospital);
    QMap<QString, QString> codeOf; // hospital to its first code
    for (const SettingsLine &line : settingsLines(file, "byouincode=")) {
        const std::optional<HospitalCode> parsed = parseHospitalCodeLine(line.value);
        // A malformed line gives no name or code to compare, so it gets this one message and is
        // left out of the checks below.
        if (!parsed) {
            problems << QStringLiteral(
                            "%1: %2 は「医療機関コード（数字10桁）、半角の空白1つ、病院名」の形ではありません")
                            .arg(at(line), shown(line.value));
            continue;
        }
        const QString hospital = trimmedText(parsed->hospital);
        if (!hospitals.contains(hospital))
            problems << QStringLiteral(
                            "%1: 病院名 %2 の byouin= の行がありません（名前は byouin= の行と同じに書きます）")
                            .arg(at(line), hospital);
        else if (codeOf.contains(hospital) && codeOf[hospital] != parsed->code)
            problems << QStringLiteral("%1: %2 には別の医療機関コード %3 もあります")
                            .arg(at(line), hospital, codeOf[hospital]);
        // The first code stays, as value() gives back the one already there. With codes A, B, A
        // for one hospital, the second line is reported against A and the third is not.
        codeOf.insert(hospital, codeOf.value(hospital, parsed->code));
    }
}

// The keys that name a line of the export: the number of a line the import
// passes over, or the key has no effect.
void checkExportLines(const SettingsFile &file, QStringList &problems)
{
    for (const char *key : {"kanagyou=", "hokensyagyou=", "kigougyou=", "bangougyou=", "edabangyou="}) {
        const std::optional<SettingsLine> line = lastLine(file, key);
        if (!line)
            continue;
        bool ok = false;
        const int number = line->value.toInt(&ok);
        // toInt() alone is too lenient: it reads "07" as 7. Writing the number back as "7" and
        // comparing it with the value lets only the plain form through.
        if (!ok || QByteArray::number(number) != line->value || !isPassedOverExportLine(number))
            problems << QStringLiteral("%1: %2 はエクスポートの行番号（2、4、7〜9、11〜24 のどれか）ではありません。"
                                       "この設定は使われません")
                            .arg(at(*line), shown(line->value));
    }
}

// hensyokigen=: the days a reply may take.
void checkReplyDays(const SettingsFile &file, QStringList &problems)
{
    const std::optional<SettingsLine> line = lastLine(file, "hensyokigen=");
    // An absent key is no problem. A value that replyDaysOf() turns down is reported together with
    // the number of days used in its stead.
    if (line && !replyDaysOf(line->value))
        problems << QStringLiteral("%1: %2 は日数（1〜9999の半角数字）ではありません。返書は%3日を過ぎると目立たせます")
                        .arg(at(*line), shown(line->value))
                        .arg(kDefaultReplyDays);
}

enum class FolderState {
    Writable,
    ReadOnly,
    Missing,
    NotAFolder,
};

// Existence is asked first, because isDir() and isWritable() are false for a missing path too.
// QFileInfo follows links, so a link to a folder counts as that folder and a broken link as
// missing.
FolderState folderState(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FolderState::Missing;
    if (!info.isDir())
        return FolderState::NotAFolder;
    return info.isWritable() ? FolderState::Writable : FolderState::ReadOnly;
}

// These texts stand in parentheses after a path and, for all but Writable, also behind "が" in a
// problem, so a changed text has to read well in both places.
QString stateText(FolderState state)
{
    switch (state) {
    case FolderState::Writable: return QStringLiteral("あり、書き込めます");
    case FolderState::ReadOnly: return QStringLiteral("あり、書き込めません");
    case FolderState::Missing: return QStringLiteral("ありません");
    case FolderState::NotAFolder: return QStringLiteral("フォルダではありません");
    }
    return {};
}

// None has no text; checkSetup() asks for one only when a file was found.
QString placeText(SettingsPlace place)
{
    switch (place) {
    case SettingsPlace::WorkingFolder: return QStringLiteral("起動したフォルダのもの");
    case SettingsPlace::User: return QStringLiteral("ユーザーの設定フォルダのもの");
    case SettingsPlace::System: return QStringLiteral("このコンピューターの設定フォルダのもの");
    case SettingsPlace::None: break;
    }
    return {};
}

// A path of the settings as an absolute one: relative paths are taken from
// the working folder, as the program takes them.
QString absolute(const SettingsPlaces &places, const QString &path)
{
    // An absolute path comes back as it is, and an empty one becomes the working folder itself.
    return QDir::toNativeSeparators(QDir(places.workingFolder).absoluteFilePath(path));
}

// Looks at the folders without making or writing anything, so the states are those of the moment
// of the check.
void reportFolders(const SettingsFile &file, const SettingsPlaces &places, SetupReport &report)
{
    // An empty work folder is the folder the program is started in.
    const QByteArray &workFolder = file.clinic.workFolder;
    const QString work = absolute(places, nativePath(workFolder));
    const FolderState workState = folderState(work);
    report.lines << QStringLiteral("作業フォルダ: %1（%2%3）")
                        .arg(work,
                             workFolder.isEmpty() ? QStringLiteral("qmxpath= が空なので起動したフォルダ。") : QString(),
                             stateText(workState));
    // With no settings file at all, checkSetup() has already reported that, so the missing key is
    // told only when there is a file.
    if (!lastLine(file, "qmxpath=") && file.place != SettingsPlace::None)
        report.problems << QStringLiteral("qmxpath= がありません。患者のファイルと紹介状は起動したフォルダの下になり、"
                                          "起動のしかたで変わります");
    // A read-only work folder is still there and is no problem by itself: letters go into the save
    // folder, whose state decides below.
    const bool workThere = workState == FolderState::Writable || workState == FolderState::ReadOnly;
    if (!workThere)
        report.problems << QStringLiteral("作業フォルダ %1 が%2").arg(work, stateText(workState));

    // The save makes the save folder when it is missing, in the folder above it.
    const QString save = absolute(places, nativePath(saveFolderPath(workFolder)));
    const FolderState saveState = folderState(save);
    // A missing save folder is fine when the folder above it can be written. If the work folder is
    // read-only and the save folder missing, this is false and the report says that letters cannot
    // be saved.
    const bool makeable =
        saveState == FolderState::Missing && folderState(QFileInfo(save).absolutePath()) == FolderState::Writable;
    report.lines << QStringLiteral("保存フォルダ: %1（%2）")
                        .arg(save, makeable ? QStringLiteral("まだありません。最初の保存で作られます")
                                            : stateText(saveState));
    // When the work folder is missing, that is already told, and a second problem for the save
    // folder inside it would add nothing.
    if (saveState != FolderState::Writable && !makeable && workThere)
        report.problems << QStringLiteral("保存フォルダ %1 が%2。紹介状を保存できません")
                               .arg(save, saveState == FolderState::Missing
                                              ? QStringLiteral("なく、作ることもできません")
                                              : stateText(saveState));

    const QByteArray &referralFolder = file.clinic.referralFolder;
    if (referralFolder.isEmpty())
        return;
    const QString documents = absolute(places, nativePath(referralFolder));
    const FolderState documentState = folderState(documents);
    report.lines << QStringLiteral("電子紹介状のフォルダ: %1（%2）").arg(documents, stateText(documentState));
    // A missing folder is a problem here even when the one above it could be written, unlike the
    // save folder.
    if (documentState != FolderState::Writable)
        report.problems << QStringLiteral("densipath= のフォルダ %1 が%2。電子紹介状を書き込めません")
                               .arg(documents, stateText(documentState));
}

void reportKeys(const SettingsFile &file, SetupReport &report)
{
    for (const SettingsKey &key : settingsKeys()) {
        QList<SettingsLine> lines = settingsLines(file, key.key);
        // A key that counts once is shown with the line in force; a list key gets one report line
        // for each of its lines.
        if (!key.list && lines.size() > 1)
            lines = {lines.last()};
        const QString name = QStringLiteral("%1（%2）").arg(QString::fromLatin1(key.key), key.meaning);
        // An absent key shows なし and an empty value shows nothing after the colon, so the two can
        // be told apart.
        if (lines.isEmpty())
            report.lines << name + QStringLiteral(": なし");
        for (const SettingsLine &line : lines)
            report.lines << name + QStringLiteral(": ") + shown(line.value);
    }
}

} // namespace

// The reading's problems come first, then each check appends its own. The checks start from lines
// found in the file, so a file without lines gets nothing added.
QStringList settingsProblems(const SettingsFile &file)
{
    QStringList problems = file.problems;
    checkWorkFolder(file, problems);
    checkCodes(file, problems);
    checkExportLines(file, problems);
    checkReplyDays(file, problems);
    return problems;
}

// startUp() keeps this text for the window, so the empty string has to stay the sign that there is
// nothing to tell.
QString settingsProblemsMessage(const SettingsFile &file)
{
    const QStringList problems = settingsProblems(file);
    if (problems.isEmpty())
        return {};
    return QStringLiteral("設定ファイル %1 に直すところがあります。\n%2\n（mirelo --check で確かめられます）")
        .arg(QDir::toNativeSeparators(file.path), problems.join(u'\n'));
}

QString SetupReport::text() const
{
    // Each part ends with a line break, so the text can be printed as it is. Two problems give the
    // heading 直すところが2つあります: and two lines that begin with ・.
    QString out = lines.join(u'\n') + u'\n';
    if (problems.isEmpty())
        return out + QStringLiteral("直すところはありません。\n");
    out += QStringLiteral("直すところが%1つあります:\n").arg(problems.size());
    for (const QString &problem : problems)
        out += QStringLiteral("・") + problem + u'\n';
    return out;
}

namespace {

// A phrase as the report names it: its number and its first words.
QString phraseName(const QString &fileName, qsizetype index, const QString &phrase)
{
    constexpr qsizetype kShownCharacters = 16;
    QString start = phrase.section(u'\n', 0, 0);
    // The ellipsis marks that something is left out, be it the rest of a long first line or
    // further lines. いつもお世話になっております。 has 15 characters and is shown whole when it stands alone,
    // but gets the mark when a second line follows.
    if (start.size() > kShownCharacters || phrase.contains(u'\n'))
        start = start.left(kShownCharacters) + QStringLiteral("…");
    // Phrases are numbered from 1 for the reader, so index 0 is 1番目.
    return QStringLiteral("%1 の%2番目の定型文「%3」").arg(fileName).arg(index + 1).arg(start);
}

// The phrase files: how many phrases each holds, and every phrase the letter
// cannot hold (a character outside Shift-JIS) or that is longer than the
// letter text's room on the page. The room is measured with the window's
// face, when fonts are at hand.
void reportPhrases(const SettingsFile &file, const SettingsPlaces &places, SetupReport &report)
{
    // 0 stands for no measuring: without a GUI application the phrases are checked for their
    // characters only.
    const int room = qGuiApp ? pageRowsFor(Field::LetterBody) : 0;
    const struct {
        QString caption;
        QString path;
    } files[] = {{QStringLiteral("定型文"), clinicPhrasesPath(file)},
                 {QStringLiteral("自分の定型文"), ownPhrasesPath(places)}};
    for (const auto &f : files) {
        if (f.path.isEmpty())
            continue;
        const QString path = QDir::toNativeSeparators(f.path);
        const FileContent content = readWholeFile(f.path);
        // A phrase file is optional, so a missing one is a plain line of the report. One that is
        // there but cannot be read is a problem.
        if (content.failure == ReadFailure::Missing) {
            report.lines << QStringLiteral("%1: なし（%2）").arg(f.caption, path);
            continue;
        }
        if (!content.ok()) {
            report.problems
                << QStringLiteral("%1 %2 を読めません（%3）").arg(f.caption, path, readFailureText(content.failure));
            continue;
        }
        const QStringList phrases = readPhrases(content.bytes);
        report.lines << QStringLiteral("%1: %2（%3件）").arg(f.caption, path).arg(phrases.size());
        const QString name = QFileInfo(f.path).fileName();
        for (qsizetype i = 0; i < phrases.size(); ++i) {
            // A phrase that cannot be encoded is not measured, as the rows are counted from its
            // CP932 bytes. It still keeps its number, so later phrases are named by their true
            // place in the file.
            const Result<QByteArray> encoded = codec::encode(phrases[i]);
            if (!encoded) {
                report.problems << phraseName(name, i, phrases[i])
                                       + QStringLiteral("に紹介状に使えない文字があります: ")
                                       + encoded.messages().join(QStringLiteral("、"));
                continue;
            }
            if (room > 0) {
                // What counts is the rows boxRows() lays out in the letter text's format, not the
                // phrase's own lines. With room for 20, a phrase of 20 rows fits and one of 21 is
                // reported.
                const qsizetype rows = boxRows(encoded->split('\n'), boxFormat(Field::LetterBody)).size();
                if (rows > room)
                    report.problems
                        << phraseName(name, i, phrases[i])
                               + QStringLiteral("は%1行あり、紹介文面の%2行に収まりません").arg(rows).arg(room);
            }
        }
    }
}

} // namespace

SetupReport checkSetup(const SettingsFile &file, const SettingsPlaces &places)
{
    SetupReport report;
    // A missing file does not end the check: folders, keys and phrases are still reported, and the
    // problem added here makes ok() false.
    if (file.place == SettingsPlace::None) {
        report.lines << QStringLiteral("設定ファイル: なし（%1 を順に探しました）")
                            .arg(places.candidates().join(QStringLiteral("、")));
        report.problems << QStringLiteral(
            "設定ファイル mirelo.ini が見つかりません。紹介先や医院名は空のままになります");
    } else {
        report.lines
            << QStringLiteral("設定ファイル: %1（%2）").arg(QDir::toNativeSeparators(file.path), placeText(file.place));
        report.lines << QStringLiteral("文字コード: %1")
                            .arg(file.encoding == SettingsEncoding::Utf8
                                     ? QStringLiteral("UTF-8（Shift-JISに変えて読みます）")
                                     : QStringLiteral("Shift-JIS"));
    }
    report.problems << settingsProblems(file);
    reportFolders(file, places, report);
    reportKeys(file, report);
    reportPhrases(file, places, report);
    return report;
}

// QGuiApplication keeps a reference to argc, which is why it is passed by reference here and must
// outlive the application.
int runSetupCheck(int &argc, char **argv)
{
    // The phrases' room is measured with the window's face: a GUI
    // application, never a display. Qt's own warnings (no XDG_RUNTIME_DIR)
    // are no part of the report.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Messages are dropped only while the application is constructed. The earlier handler is put
    // back at once, so messages from the checks themselves still come through.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Has to exist before checkSetup() and until it returns, or reportPhrases() would leave out
    // the measuring.
    const QGuiApplication app(argc, argv);
    qInstallMessageHandler(previous);
    // One value serves both calls, so the report speaks of the same places the file was looked for
    // in.
    const SettingsPlaces places = SettingsPlaces::standard();
    const SetupReport report = checkSetup(loadSettingsFile(places), places);
    std::fputs(report.text().toUtf8().constData(), stdout);
    std::fflush(stdout);
    return report.ok() ? 0 : 1;
}

} // namespace mirelo
