#include "app/MainWindow.h"

#include "layout/Fonts.h"
#include "import/Import.h"
#include "app/PrintPreview.h"
#include "saved/SaveCommands.h"
#include "letter/Command.h"
#include "startup/StartUp.h"
#include "app/WidgetLetterFields.h"
#include "app/WindowHost.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStyledItemDelegate>

#include <limits>

namespace mirelo {
namespace {

// The window's Japanese Gothic face at a pixel height; where the first face is
// not installed, the IPA proportional Gothic takes its place.
QFont gothic(int pixels)
{
    static const QStringList families =
        installedFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

constexpr int ItemHeight = 12; // every pick list and checked list row

// The style of the checked lists: their check boxes fit the 12-pixel rows,
// where the usual ones would be cut at top and bottom.
class SmallCheckBoxes : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
            return ItemHeight - 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Rows of the designed height, made taller only where the face in use would
// lose the bottoms of its glyphs in them.
class ListRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight(option.font)};
    }
    static int rowHeight(const QFont &font) { return std::max(ItemHeight, QFontMetrics(font).height()); }
};

// The client area holds every control (the rightmost ends at 825, the lowest
// at 679); with a frame of 4 pixels and a title bar of 23 the window measures
// 848 by 717 outside.
constexpr int ClientWidth = 840;
constexpr int ClientHeight = 690;

} // namespace

MainWindow::MainWindow(const QStringList &arguments, Host *host, QWidget *parent)
    : QWidget(parent),
      m_fields(std::make_unique<WidgetLetterFields>())
{
    if (!host) {
        m_ownHost = std::make_unique<WindowHost>(this);
        host = m_ownHost.get();
    }
    m_host = host;

    setWindowTitle(QStringLiteral("紹介状作成"));
    setFont(gothic(12));
    move(84, 20);
    resize(ClientWidth, ClientHeight);

    buildControls();
    fillDesignTimeItems();
    runCommand(*m_host, [&] {
        LetterContext ctx = context();
        startUp(ctx, arguments);
    });
    m_loadedLetter = shownLetter();
    runCommand(*m_host, [&] {
        // The export given at start-up names its patient in ファイル名.
        if (!m_state.commandLineFile.isEmpty() && !m_fields->text(Field::PatientNumber).isEmpty())
            letterLoaded({});
    });
}

MainWindow::~MainWindow() = default;

LetterFields &MainWindow::fields()
{
    return *m_fields;
}

LetterContext MainWindow::context()
{
    return {*m_fields, *m_host, m_state};
}

void MainWindow::buildControls()
{
    WidgetLetterFields &fields = *m_fields;
    // Every control is made a child of the window at once, so that it has the
    // window's font from the start: a control made without a parent lays out
    // its text in the application's default face first, which loads a second
    // face and asks fontconfig for its fallbacks at every start.
    auto place = [](QWidget *w, const char *name, int left, int top, int width, int height) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(left, top, width, height);
    };
    auto edit = [&](Field field, const char *name, int left, int top, int width, int height) {
        auto *e = new QLineEdit(this);
        e->setMaxLength(std::numeric_limits<int>::max()); // no field has a length limit
        place(e, name, left, top, width, height);
        fields.bind(field, e);
        return e;
    };
    auto pickList = [&](Field field, const char *name, int left, int top, int width, int height) {
        auto *c = new QComboBox(this);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
        c->setItemDelegate(new ListRowHeight(c));
        place(c, name, left, top, width, height);
        fields.bind(field, c);
        return c;
    };
    auto checkedList = [&](Field field, const char *name, int left, int top, int width, int height) {
        auto *l = new QListWidget(this);
        l->setItemDelegate(new ListRowHeight(l));
        l->setUniformItemSizes(true);
        place(l, name, left, top, width, height);
        fields.bind(field, l);
        return l;
    };
    auto box = [&](Field field, const char *name, int left, int top, int width, int height, int fontPixels) {
        auto *m = new QPlainTextEdit(this);
        if (fontPixels != 12)
            m->setFont(gothic(fontPixels));
        m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m->setTabChangesFocus(true); // Tab moves on, as in every other control
        place(m, name, left, top, width, height);
        fields.bind(field, m);
        return m;
    };
    auto button = [&](const char *name, const QString &caption, int left, int top, int width, int height,
                      void (MainWindow::*command)()) {
        auto *b = new QPushButton(caption, this);
        place(b, name, left, top, width, height);
        connect(b, &QPushButton::clicked, this, command);
        return b;
    };
    // Labels size themselves to their text, from their designed top-left corner.
    auto label = [&](const char *name, int left, int top, int width, int height, const QString &caption) {
        auto *l = new QLabel(caption, this);
        place(l, name, left, top, width, height);
        const QSize need = l->sizeHint();
        l->resize(std::max(width, need.width()), std::max(height, need.height()));
    };

    // In tab order.
    const QList<QWidget *> tabOrder = {
        edit(Field::PatientNumber, "Edit1", 74, 12, 41, 20),
        button("Button1", QStringLiteral("新規"), 120, 8, 57, 33, &MainWindow::newFromPatientNumber),
        pickList(Field::ReferralHospital, "ComboBox1", 72, 148, 169, 20),
        edit(Field::LetterDate, "Edit2", 72, 224, 169, 20),
        box(Field::ClinicAddress, "Memo1", 608, 488, 217, 57, 12),
        pickList(Field::PhysicianName, "ComboBox2", 608, 616, 217, 20),
        checkedList(Field::Diseases, "CheckListBox1", 248, 24, 281, 249),
        checkedList(Field::Prescriptions, "CheckListBox2", 544, 24, 281, 249),
        box(Field::LetterBody, "Memo2", 16, 296, 577, 329, 15),
        box(Field::Remarks, "Memo3", 608, 296, 217, 169, 13),
        button("Button2", QStringLiteral("全て印刷"), 46, 640, 133, 39, &MainWindow::printAll),
        button("Button4", QStringLiteral("txtで保存終了"), 435, 640, 133, 39, &MainWindow::saveAndClose),
        pickList(Field::ReferralDoctor, "ComboBox3", 72, 199, 169, 20),
        edit(Field::PatientName, "Edit3", 72, 48, 169, 20),
        edit(Field::BirthDate, "Edit4", 72, 97, 169, 20),
        edit(Field::Address, "Edit5", 72, 123, 169, 20),
        pickList(Field::Purpose, "ComboBox4", 72, 248, 169, 20),
        edit(Field::WorkFolderDisplay, "Edit6", 608, 656, 217, 20),
        pickList(Field::Department, "ComboBox5", 72, 173, 169, 20),
        button("Button6", QStringLiteral("保存から"), 184, 8, 57, 33, &MainWindow::openSaved),
        button("Button7", QStringLiteral("紹介文以外印刷"), 237, 640, 133, 39, &MainWindow::printWithoutLetterText),
        edit(Field::Sex, "Edit7", 72, 72, 57, 20),
        edit(Field::Age, "Edit8", 176, 72, 65, 20),
        edit(Field::ClinicName, "Edit9", 608, 568, 217, 20),
    };
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Enter after the patient number loads that patient; Ctrl+P prints the whole letter.
    connect(findChild<QLineEdit *>(QStringLiteral("Edit1")), &QLineEdit::returnPressed, this,
            &MainWindow::newFromPatientNumber);
    auto *print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, &MainWindow::printAll);

    label("Label1", 16, 16, 53, 12, QStringLiteral("ファイル名"));
    label("Label10", 16, 52, 48, 12, QStringLiteral("患者氏名"));
    label("Label17", 16, 76, 24, 12, QStringLiteral("性別"));
    label("Label18", 144, 76, 24, 12, QStringLiteral("年齢"));
    label("Label11", 16, 104, 48, 12, QStringLiteral("生年月日"));
    label("Label12", 16, 128, 24, 12, QStringLiteral("住所"));
    label("Label2", 16, 152, 36, 12, QStringLiteral("紹介先"));
    label("Label15", 16, 178, 36, 12, QStringLiteral("診療科"));
    label("Label16", 16, 204, 24, 12, QStringLiteral("医師"));
    label("Label3", 16, 228, 24, 12, QStringLiteral("日付"));
    label("Label13", 16, 252, 48, 12, QStringLiteral("紹介目的"));
    label("Label8", 16, 280, 48, 12, QStringLiteral("紹介文面"));
    label("Label4", 248, 8, 192, 12, QStringLiteral("病名　(印刷しないものはチェックする）"));
    label("Label5", 544, 8, 192, 12, QStringLiteral("処方　(印刷しないものはチェックする）"));
    label("Label9", 608, 280, 24, 12, QStringLiteral("備考"));
    label("Label6", 608, 472, 119, 12, QStringLiteral("医院所在地、電話、Fax"));
    label("Label19", 608, 552, 48, 12, QStringLiteral("診療所名"));
    label("Label7", 608, 600, 48, 12, QStringLiteral("医師氏名"));
    label("Label14", 608, 640, 96, 12, QStringLiteral("qmxワークフォルダ"));

    // Beside the captions of the letter text and the remarks: how many rows the
    // box holds and how many of them the page prints, red once it holds more.
    auto pageRows = [&](Field field, const char *boxName, const char *name, int left, int width) {
        auto *rows = new QLabel(this);
        rows->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(rows, name, left, 280, width, 12);
        const int capacity = pageRowsFor(field);
        rows->setToolTip(QStringLiteral("印刷されるのは%1行までです").arg(capacity));
        auto update = [this, rows, field, capacity] {
            const int held = m_fields->lineCount(field);
            rows->setText(QStringLiteral("%1/%2行").arg(held).arg(capacity));
            rows->setStyleSheet(held > capacity ? QStringLiteral("color: #c00000;") : QString());
        };
        connect(findChild<QPlainTextEdit *>(QLatin1String(boxName)), &QPlainTextEdit::textChanged, rows, update);
        update();
    };
    pageRows(Field::LetterBody, "Memo2", "LetterBodyRows", 493, 100);
    pageRows(Field::Remarks, "Memo3", "RemarksRows", 745, 80);

    // Made after the lists, so that it outlives them when the window's children go.
    auto *checkStyle = new SmallCheckBoxes;
    checkStyle->setParent(this);
    for (QListWidget *list : findChildren<QListWidget *>())
        list->setStyle(checkStyle);
}

void MainWindow::fillDesignTimeItems()
{
    // The pick lists' own suggestions; their edit parts stay empty.
    for (Field field : letterFields()) {
        if (kindOf(field) != FieldKind::PickList)
            continue;
        for (const QByteArray &item : designTimeItems(field))
            m_fields->appendItem(field, item);
    }
}

QStringList MainWindow::shownLetter() const
{
    QStringList shown{findChild<QLineEdit *>(QStringLiteral("Edit1"))->text()};
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->objectName() == QLatin1String("Edit1") || control->objectName() == QLatin1String("Edit6"))
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(control))
            shown << e->text();
        else if (auto *c = qobject_cast<QComboBox *>(control))
            shown << c->currentText();
        else if (auto *m = qobject_cast<QPlainTextEdit *>(control))
            shown << m->toPlainText();
        else if (auto *l = qobject_cast<QListWidget *>(control))
            for (int i = 0; i < l->count(); ++i)
                shown << l->item(i)->text();
        else
            continue;
        shown << QString(QChar::Null); // ends the control, so no text runs into the next one
    }
    return shown;
}

bool MainWindow::letterChanged() const
{
    return shownLetter().mid(1) != m_loadedLetter.mid(1);
}

bool MainWindow::mayDropChanges(const QString &question)
{
    if (!letterChanged())
        return true;
    Question q;
    q.text = QStringLiteral("紹介状の変更が保存されていません。\n") + question;
    q.answers = {QStringLiteral("破棄する"), QStringLiteral("キャンセル")};
    q.safeDefault = 1;
    q.wayBack = 1;
    return m_host->ask(q) == 0;
}

void MainWindow::letterLoaded(const QString &openedFile)
{
    m_origin = {m_fields->text(Field::PatientNumber), m_fields->text(Field::PatientName), openedFile};
    m_loadedLetter = shownLetter();
}

void MainWindow::newFromPatientNumber()
{
    if (!mayDropChanges(QStringLiteral("変更を破棄して新規に読み込みますか？")))
        return;
    const QStringList before = shownLetter();
    LetterContext ctx = context();
    bool read = false;
    runCommand(*m_host, [&] { read = importByNumber(ctx); });
    // An import that ended early has still replaced the patient's fields.
    if (read || shownLetter() != before)
        runCommand(*m_host, [&] { letterLoaded({}); });
}

void MainWindow::print(PrintKind kind)
{
    runCommand(*m_host, [&] {
        const Letter letter = letterOf(*m_fields);
        if (const QString message = notPrintedMessage(letter, kind); !message.isEmpty())
            m_host->showMessage(message);
        openPrintPreview(letter, [this] { return letterOf(*m_fields); }, *m_host, kind, this);
    });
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
    LetterContext ctx = context();
    runCommand(*m_host, [&] {
        if (const std::optional<TodaysLetter> todays = confirmSave(ctx, m_origin))
            saveAndExit(ctx, *todays);
    });
}

void MainWindow::openSaved()
{
    if (!mayDropChanges(QStringLiteral("変更を破棄して保存した紹介状を開きますか？")))
        return;
    const QStringList before = shownLetter();
    LetterContext ctx = context();
    std::optional<QString> opened;
    runCommand(*m_host, [&] { opened = openSavedLetter(ctx); });
    // A letter that stopped at a line it could not read is still partly shown.
    if (opened || shownLetter() != before)
        runCommand(*m_host, [&] { letterLoaded(opened.value_or(QString())); });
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
