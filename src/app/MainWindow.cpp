#include "app/MainWindow.h"

#include "app/LetterForm.h"
#include "app/PhraseMenu.h"
#include "app/PrintPreview.h"
#include "app/ProgramIcon.h"
#include "app/RowCounter.h"
#include "app/WindowZoom.h"
#include "app/WindowHost.h"
#include "ereferral/LetterHistory.h"
#include "ereferral/ReferralForm.h"
#include "ereferral/RememberedInput.h"
#include "import/Import.h"
#include "ledger/LedgerSave.h"
#include "layout/Fonts.h"
#include "letter/TextCodec.h"
#include "print/PrintCommands.h"
#include "saved/ReuseLetter.h"
#include "saved/SaveCommands.h"
#include "settings/SettingsFile.h"
#include "startup/SetupCheck.h"
#include "startup/StartUp.h"

#include <QCloseEvent>

#include <algorithm>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>

#include <algorithm>

namespace mirelo {
namespace {

// The fields the guards compare: the patient number is no change (the
// physician types the next patient's number to load it), and neither are
// the ticks, which no save keeps.
QList<Field> comparedFields()
{
    QList<Field> fields = letterFields();
    fields.removeAll(Field::PatientNumber);
    return fields;
}

} // namespace

MainWindow::MainWindow(const StartUp &started, Host *host, QWidget *parent) : QWidget(parent)
{
    if (!host) {
        m_ownHost = std::make_unique<WindowHost>(this);
        host = m_ownHost.get();
    }
    m_host = host;

    setWindowTitle(QStringLiteral("紹介状作成"));
    setWindowIcon(programIcon()); // the preview and the message boxes, its children, show it too
    setFont(windowFont(12));
    move(kWindowPosition);
    resize(kWindowClientSize);

    // The form's controls stand on a page of their own, which the zoom draws scaled.
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("FormPage"));
    page->resize(kWindowClientSize);
    m_form = new LetterForm(page);
    connect(m_form->button(WindowCommand::NewFromNumber), &QPushButton::clicked, this,
            &MainWindow::newFromPatientNumber);
    connect(m_form->button(WindowCommand::OpenSaved), &QPushButton::clicked, this, &MainWindow::openSaved);
    connect(m_form->button(WindowCommand::PrintAll), &QPushButton::clicked, this, &MainWindow::printAll);
    connect(m_form->button(WindowCommand::PrintWithoutLetterText), &QPushButton::clicked, this,
            &MainWindow::printWithoutLetterText);
    connect(m_form->button(WindowCommand::SaveAndClose), &QPushButton::clicked, this, &MainWindow::saveAndClose);
    connect(m_form->button(WindowCommand::History), &QPushButton::clicked, this, &MainWindow::showHistory);
    // Enter after the patient number loads that patient; Ctrl+P prints the whole letter.
    connect(static_cast<QLineEdit *>(m_form->control(Field::PatientNumber)), &QLineEdit::returnPressed, this,
            &MainWindow::newFromPatientNumber);
    auto *print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, &MainWindow::printAll);
    addPageRowCounters(page);
    m_zoom = new WindowZoom(*this, *page, kWindowClientSize);

    const Clinic &clinic = started.clinic;
    m_state = started.state;
    m_clinic = clinic;
    m_extras = started.extras;
    m_extrasNumber = started.letter.patientNumber;
    m_form->setPickLists(clinic.lists);
    m_form->setWorkFolder(clinic.workFolder);
    m_form->show(started.letter);
    m_phrases = new PhraseMenu(static_cast<QPlainTextEdit *>(m_form->control(Field::LetterBody)), started.phrases,
                               started.ownPhrasesPath, [this](const QString &text) { m_host->showMessage(text); });
    // Shown before the window is: start-up runs while it is still hidden.
    if (!started.settingsProblems.isEmpty())
        m_host->showMessage(started.settingsProblems);
    if (started.exportFailure)
        m_host->showMessage(started.exportFailure->message());
    if (started.importError)
        m_host->showError(*started.importError);
    m_loaded = m_form->shownTexts(comparedFields());
    m_loadedReused = m_form->shownTexts(reusedFields());
    // The export given at start-up names its patient in ファイル名.
    if (!m_state.commandLineFile.isEmpty() && !started.exportFailure && !started.letter.patientNumber.isEmpty())
        letterLoaded({});
}

MainWindow::~MainWindow() = default;

void MainWindow::addPageRowCounters(QWidget *page)
{
    // Beside the captions of the letter text, the remarks and the clinic's
    // address, right-aligned over their boxes.
    auto counter = [this, page](Field field, const char *name, const QRect &place) {
        auto *rows = new RowCounter(*m_form, field, pageRowsFor(field), page);
        rows->setObjectName(QLatin1String(name));
        rows->setGeometry(place);
        connect(m_form, &LetterForm::rowsChanged, rows, [rows, field](Field changed) {
            if (changed == field)
                rows->recount();
        });
    };
    counter(Field::LetterBody, "LetterBodyRows", QRect(493, 280, 100, 12));
    counter(Field::Remarks, "RemarksRows", QRect(745, 280, 80, 12));
    counter(Field::ClinicAddress, "ClinicAddressRows", QRect(745, 472, 80, 12));
}

bool MainWindow::letterChanged() const
{
    return m_form->shownTexts(comparedFields()) != m_loaded;
}

bool MainWindow::mayDropChanges(const QString &question)
{
    return !letterChanged() || askToDiscard(QStringLiteral("紹介状の変更が保存されていません。\n") + question);
}

bool MainWindow::askToDiscard(const QString &text)
{
    Question q;
    q.text = text;
    q.answers = {QStringLiteral("破棄する"), QStringLiteral("キャンセル")};
    q.safeDefault = 1;
    q.wayBack = 1;
    return m_host->ask(q) == 0;
}

void MainWindow::letterLoaded(const OpenedLetter &opened)
{
    m_origin = {m_form->text(Field::PatientNumber).value_or(QByteArray()),
                m_form->text(Field::PatientName).value_or(QByteArray()), opened};
    m_loaded = m_form->shownTexts(comparedFields());
    m_loadedReused = m_form->shownTexts(reusedFields());
}

void MainWindow::newFromPatientNumber()
{
    if (!mayDropChanges(QStringLiteral("変更を破棄して新規に読み込みますか？")))
        return;
    const std::optional<QByteArray> number = m_form->text(Field::PatientNumber);
    if (!number) {
        m_host->showError(m_form->letter().message());
        return;
    }
    if (number->isEmpty()) {
        m_host->showError(noPatientNumberError());
        return;
    }
    const Result<ImportedExport> imported =
        importByNumber(*number, m_state, m_form->holdableLetter(), m_clinic.extraLines);
    if (!imported) {
        m_host->showMessage(imported.message());
        return;
    }
    m_extras = imported->extras;
    m_extrasNumber = imported->read.letter.patientNumber;
    // An import that ended early has still replaced the patient's fields.
    m_form->show(imported->read.letter, importedFields());
    if (imported->read.error)
        m_host->showError(*imported->read.error);
    letterLoaded({});
}

void MainWindow::print(PrintKind kind)
{
    const Result<Letter> shown = m_form->letter();
    if (!shown) {
        m_host->showError(shown.message());
        return;
    }
    if (const Result<void> whole = printsWhole(*shown, kind); !whole)
        m_host->showMessage(whole.message());
    openPrintPreview(
        *shown, [this] { return m_form->letter(); }, *m_host, kind, this);
}

void MainWindow::printAll()
{
    print(PrintKind::All);
}

void MainWindow::printWithoutLetterText()
{
    print(PrintKind::WithoutLetterText);
}

void MainWindow::saveAndClose()
{
    const QScopedValueRollback saving(m_saving, true);
    const Result<Letter> shown = m_form->letter();
    if (!shown) {
        m_host->showError(shown.message());
        return;
    }
    const Letter &letter = *shown;
    const QByteArray &number = letter.patientNumber;
    // A ファイル名 typed over a loaded patient without 新規 would file that
    // patient's letter under another number.
    if (savesUnderAnotherPatient(number, m_origin)) {
        const QString typed = codec::decode(number);
        QString loaded = codec::decode(m_origin.patientNumber);
        if (!m_origin.patientName.isEmpty())
            loaded += QStringLiteral("（%1）").arg(codec::decode(m_origin.patientName));
        Question q;
        q.text = QStringLiteral("ファイル名 %1 は読み込んだ患者 %2 と違います。\n"
                                "この内容をファイル名 %1 で保存しますか？")
                     .arg(typed.isEmpty() ? QStringLiteral("（空欄）") : typed, loaded);
        q.answers = {QStringLiteral("保存する"), QStringLiteral("キャンセル")};
        q.safeDefault = 1;
        q.wayBack = 1;
        if (m_host->ask(q) != 0)
            return;
    }
    TodaysLetter todays = TodaysLetter::Replace;
    if (const std::optional<QString> name =
            todaysLetterWrittenElsewhere(number, m_state.workFolder, m_state.today, m_origin)) {
        Question q;
        q.text = QStringLiteral("本日の %1 はすでにあります。\n"
                                "両方残すと、前の文書は日付を付けた名前で残ります。")
                     .arg(*name);
        q.answers = {QStringLiteral("両方残す"), QStringLiteral("置き換える"), QStringLiteral("キャンセル")};
        q.safeDefault = 0;
        q.wayBack = 2;
        switch (m_host->ask(q)) {
        case 0: todays = TodaysLetter::Keep; break;
        case 1: todays = TodaysLetter::Replace; break;
        default: return;
        }
    }

    // A letter the save would refuse is told before the 電子紹介状 dialog
    // asks for what its document needs.
    if (const Result<void> taken = checkLetterForSave(letter, m_state); !taken) {
        m_host->showMessage(taken.message());
        return;
    }
    // Without densipath= the letter alone, as the plain save writes it.
    std::optional<DocumentRequest> request = DocumentRequest{false, {}};
    if (!m_clinic.referralFolder.isEmpty() && !(request = askForDocument(letter)))
        return;
    // The page goes inside the document as 全て印刷 prints it (densipdf=).
    if (request->send && m_clinic.referralPage) {
        const PrintedPage page = printedPage(letter);
        request->input.page = PagePdf{page.pdf.valueOr(QByteArray()), page.notPrinted};
    }
    const Result<QStringList> saved =
        saveWithLedger(letter, m_state, todays, m_clinic, *request, documentTime(m_state.today), m_origin.opened);
    // Why the letter was not saved, or what went wrong after it was.
    for (const QString &message : saved.valueOr(saved.messages()))
        m_host->showMessage(message);
    if (saved)
        m_host->closeMainWindow();
}

std::optional<DocumentRequest> MainWindow::askForDocument(const Letter &letter)
{
    // The export's lines belong to the patient they were read for.
    const ExtraExportTexts extras = letter.patientNumber == m_extrasNumber ? m_extras : ExtraExportTexts{};
    const RememberedInput remembered =
        loadRememberedInput(rememberedInputPath(m_state.workFolder)).value_or(RememberedInput{});
    const ReferralForm form = referralForm(letter, m_clinic, extras, remembered);
    const ReferralChoice choice = m_host->askReferral(form);
    switch (choice.kind) {
    case ReferralChoice::Kind::WithDocument: return DocumentRequest{true, referralInput(form, choice.values)};
    case ReferralChoice::Kind::LetterOnly: return DocumentRequest{false, referralInput(form, choice.values)};
    case ReferralChoice::Kind::Cancel: break;
    }
    return std::nullopt;
}

void MainWindow::openSaved()
{
    if (!mayDropChanges(QStringLiteral("変更を破棄して保存した紹介状を開きますか？")))
        return;
    const std::optional<QByteArray> number = m_form->text(Field::PatientNumber);
    if (!number) {
        m_host->showError(m_form->letter().message());
        return;
    }
    const std::optional<QString> chosen = m_host->chooseSavedLetter(openDialogSetup(*number, m_state.workFolder));
    if (chosen)
        openSavedFile(*chosen);
}

void MainWindow::openSavedFile(const QString &path)
{
    // The letter shown is replaced only once the chosen file has been read
    // whole: a cancel or an unreadable file leaves it as it was.
    OpenedLetter which;
    const Result<LetterRead> opened = openSavedLetter(path, m_state.today, &which);
    if (!opened) {
        m_host->showMessage(opened.message());
        return;
    }
    m_form->show(opened->letter);
    if (opened->error)
        m_host->showError(*opened->error);
    letterLoaded(which);
    // A saved letter has no export lines.
    m_extras = {};
}

void MainWindow::showHistory()
{
    const QByteArray &number = m_origin.patientNumber;
    const HistoryChoice choice =
        m_host->askHistory({number, letterHistory(number, m_state.workFolder), m_state.workFolder,
                            m_clinic.hospitalCodes, m_clinic.replyDays.value_or(kDefaultReplyDays), m_state.today});
    switch (choice.kind) {
    case HistoryChoice::Kind::Open:
        if (mayDropChanges(QStringLiteral("変更を破棄して保存した紹介状を開きますか？")))
            openSavedFile(choice.path);
        break;
    case HistoryChoice::Kind::Reuse: reuseEarlierLetter(choice.path); break;
    case HistoryChoice::Kind::Close: break;
    }
}

void MainWindow::reuseEarlierLetter(const QString &path)
{
    const Result<LetterRead> opened = openSavedLetter(path, m_state.today);
    if (!opened) {
        m_host->showMessage(opened.message());
        return;
    }
    if (opened->error) {
        m_host->showError(*opened->error);
        return;
    }
    // Only the fields the earlier letter gives are replaced: the guard asks
    // when one of them holds something typed since the letter was loaded.
    const Letter shown = m_form->holdableLetter();
    const Letter reused = reuseLetter(shown, opened->letter);
    // A character CP932 cannot hold is typed (no letter read holds one), and
    // the letter compared leaves it out: such a field is always overwritten.
    const QStringList texts = m_form->shownTexts(reusedFields());
    const bool unholdable = std::any_of(texts.cbegin(), texts.cend(),
                                        [](const QString &text) { return !codec::unencodable(text).isEmpty(); });
    const bool typed = unholdable || texts != m_loadedReused;
    if (typed && (unholdable || reused != shown)
        && !askToDiscard(QStringLiteral("紹介先、紹介目的、紹介文面、備考の変更が保存されていません。\n"
                                        "変更を破棄して前の紹介状を使いますか？")))
        return;
    m_form->show(reused, reusedFields());
    // A new letter: it replaces no saved letter, so the save asks before it
    // takes the place of a letter written today.
    m_origin.opened = {};
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_saving && letterChanged()) {
        Question q;
        q.text = QStringLiteral("紹介状の変更が保存されていません。\n保存して終了しますか？");
        q.answers = {QStringLiteral("保存して終了"), QStringLiteral("保存せずに終了"), QStringLiteral("キャンセル")};
        q.safeDefault = 0;
        q.wayBack = 2;
        const int answer = m_host->ask(q);
        if (answer != 1) {
            event->ignore();
            // The save closes the window itself once the letter is on disk; it
            // runs as a command of its own, after this close has been refused.
            if (answer == 0)
                QMetaObject::invokeMethod(this, &MainWindow::saveAndClose, Qt::QueuedConnection);
            return;
        }
    }
    // Closing the main window ends the program; an open print preview, a
    // window of its own, closes with it.
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    for (PrintPreview *preview : findChildren<PrintPreview *>(Qt::FindDirectChildrenOnly))
        preview->close();
    QCoreApplication::quit();
}

} // namespace mirelo
