#include "MainWindow.h"

#include "Import.h"
#include "PrintPreview.h"
#include "SaveCommands.h"
#include "StartUp.h"
#include "WidgetLetterFields.h"
#include "WindowHost.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <limits>

using namespace mirelo;

namespace {

// The window's Japanese Gothic face at a pixel height; where the first face is
// not installed, the IPA proportional Gothic takes its place.
QFont gothic(int pixels)
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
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

class FixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
    }
};

// The client area holds every control (the rightmost ends at 825, the lowest
// at 679); with a frame of 4 pixels and a title bar of 23 the window measures
// 848 by 717 outside.
constexpr int ClientWidth = 840;
constexpr int ClientHeight = 690;

} // namespace

TForm1::TForm1(const QStringList &arguments, Host *host, QWidget *parent)
    : QWidget(parent), m_fields(std::make_unique<WidgetLetterFields>())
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
    bindFields();
    FormCreate(arguments);
}

TForm1::~TForm1() = default;

LetterFields &TForm1::fields()
{
    return *m_fields;
}

void TForm1::buildControls()
{
    auto place = [this](QWidget *w, const char *name, int left, int top, int width, int height) {
        w->setParent(this);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(left, top, width, height);
    };
    auto edit = [&](const char *name, int left, int top, int width, int height) {
        auto *e = new QLineEdit;
        e->setMaxLength(std::numeric_limits<int>::max()); // no field has a length limit
        place(e, name, left, top, width, height);
        return e;
    };
    auto pickList = [&](const char *name, int left, int top, int width, int height) {
        auto *c = new QComboBox;
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
        c->setItemDelegate(new FixedRowHeight(c));
        place(c, name, left, top, width, height);
        return c;
    };
    auto checkedList = [&](const char *name, int left, int top, int width, int height) {
        auto *l = new QListWidget;
        l->setItemDelegate(new FixedRowHeight(l));
        l->setUniformItemSizes(true);
        place(l, name, left, top, width, height);
        return l;
    };
    auto box = [&](const char *name, int left, int top, int width, int height, int fontPixels) {
        auto *m = new QPlainTextEdit;
        if (fontPixels != 12)
            m->setFont(gothic(fontPixels));
        m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m->setTabChangesFocus(true); // Tab moves on, as in every other control
        place(m, name, left, top, width, height);
        return m;
    };
    auto button = [&](const char *name, const QString &caption, int left, int top, int width, int height) {
        auto *b = new QPushButton(caption);
        place(b, name, left, top, width, height);
        return b;
    };
    // Labels size themselves to their text, from their designed top-left corner.
    auto label = [&](const char *name, int left, int top, int width, int height, const QString &caption) {
        auto *l = new QLabel(caption);
        place(l, name, left, top, width, height);
        const QSize need = l->sizeHint();
        l->resize(std::max(width, need.width()), std::max(height, need.height()));
        return l;
    };

    // In tab order.
    Edit1 = edit("Edit1", 74, 12, 41, 20);
    Button1 = button("Button1", QStringLiteral("新規"), 120, 8, 57, 33);
    ComboBox1 = pickList("ComboBox1", 72, 148, 169, 20);
    Edit2 = edit("Edit2", 72, 224, 169, 20);
    Memo1 = box("Memo1", 608, 488, 217, 57, 12);
    ComboBox2 = pickList("ComboBox2", 608, 616, 217, 20);
    CheckListBox1 = checkedList("CheckListBox1", 248, 24, 281, 249);
    CheckListBox2 = checkedList("CheckListBox2", 544, 24, 281, 249);
    Memo2 = box("Memo2", 16, 296, 577, 329, 15);
    Memo3 = box("Memo3", 608, 296, 217, 169, 13);
    Button2 = button("Button2", QStringLiteral("全て印刷"), 46, 640, 133, 39);
    Button4 = button("Button4", QStringLiteral("txtで保存終了"), 435, 640, 133, 39);
    ComboBox3 = pickList("ComboBox3", 72, 199, 169, 20);
    Edit3 = edit("Edit3", 72, 48, 169, 20);
    Edit4 = edit("Edit4", 72, 97, 169, 20);
    Edit5 = edit("Edit5", 72, 123, 169, 20);
    ComboBox4 = pickList("ComboBox4", 72, 248, 169, 20);
    Edit6 = edit("Edit6", 608, 656, 217, 20);
    ComboBox5 = pickList("ComboBox5", 72, 173, 169, 20);
    Button6 = button("Button6", QStringLiteral("保存から"), 184, 8, 57, 33);
    Button7 = button("Button7", QStringLiteral("紹介文以外印刷"), 237, 640, 133, 39);
    Edit7 = edit("Edit7", 72, 72, 57, 20);
    Edit8 = edit("Edit8", 176, 72, 65, 20);
    Edit9 = edit("Edit9", 608, 568, 217, 20);

    const QList<QWidget *> tabOrder = {Edit1, Button1, ComboBox1, Edit2, Memo1, ComboBox2,
                                       CheckListBox1, CheckListBox2, Memo2, Memo3, Button2,
                                       Button4, ComboBox3, Edit3, Edit4, Edit5, ComboBox4, Edit6,
                                       ComboBox5, Button6, Button7, Edit7, Edit8, Edit9};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    Label1 = label("Label1", 16, 16, 53, 12, QStringLiteral("ファイル名"));
    Label10 = label("Label10", 16, 52, 48, 12, QStringLiteral("患者氏名"));
    Label17 = label("Label17", 16, 76, 24, 12, QStringLiteral("性別"));
    Label18 = label("Label18", 144, 76, 24, 12, QStringLiteral("年齢"));
    Label11 = label("Label11", 16, 104, 48, 12, QStringLiteral("生年月日"));
    Label12 = label("Label12", 16, 128, 24, 12, QStringLiteral("住所"));
    Label2 = label("Label2", 16, 152, 36, 12, QStringLiteral("紹介先"));
    Label15 = label("Label15", 16, 178, 36, 12, QStringLiteral("診療科"));
    Label16 = label("Label16", 16, 204, 24, 12, QStringLiteral("医師"));
    Label3 = label("Label3", 16, 228, 24, 12, QStringLiteral("日付"));
    Label13 = label("Label13", 16, 252, 48, 12, QStringLiteral("紹介目的"));
    Label8 = label("Label8", 16, 280, 48, 12, QStringLiteral("紹介文面"));
    Label4 = label("Label4", 248, 8, 192, 12, QStringLiteral("病名　(印刷しないものはチェックする）"));
    Label5 = label("Label5", 544, 8, 192, 12, QStringLiteral("処方　(印刷しないものはチェックする）"));
    Label9 = label("Label9", 608, 280, 24, 12, QStringLiteral("備考"));
    Label6 = label("Label6", 608, 472, 119, 12, QStringLiteral("医院所在地、電話、Fax"));
    Label19 = label("Label19", 608, 552, 48, 12, QStringLiteral("診療所名"));
    Label7 = label("Label7", 608, 600, 48, 12, QStringLiteral("医師氏名"));
    Label14 = label("Label14", 608, 640, 96, 12, QStringLiteral("qmxワークフォルダ"));

    // Made after the lists, so that it outlives them when the window's children go.
    auto *checkStyle = new SmallCheckBoxes;
    checkStyle->setParent(this);
    CheckListBox1->setStyle(checkStyle);
    CheckListBox2->setStyle(checkStyle);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
}

void TForm1::bindFields()
{
    WidgetLetterFields &f = *m_fields;
    f.bind(Field::PatientNumber, Edit1);
    f.bind(Field::PatientName, Edit3);
    f.bind(Field::Sex, Edit7);
    f.bind(Field::Age, Edit8);
    f.bind(Field::BirthDate, Edit4);
    f.bind(Field::Address, Edit5);
    f.bind(Field::ReferralHospital, ComboBox1);
    f.bind(Field::Department, ComboBox5);
    f.bind(Field::ReferralDoctor, ComboBox3);
    f.bind(Field::LetterDate, Edit2);
    f.bind(Field::Purpose, ComboBox4);
    f.bind(Field::Diseases, CheckListBox1);
    f.bind(Field::Prescriptions, CheckListBox2);
    f.bind(Field::LetterBody, Memo2);
    f.bind(Field::Remarks, Memo3);
    f.bind(Field::ClinicAddress, Memo1);
    f.bind(Field::ClinicName, Edit9);
    f.bind(Field::PhysicianName, ComboBox2);
    f.bind(Field::WorkFolderDisplay, Edit6);

    // The design-time items; the edit parts stay empty.
    for (Field field : letterFields()) {
        if (kindOf(field) != FieldKind::PickList)
            continue;
        for (const QByteArray &item : designTimeItems(field))
            f.appendItem(field, item);
    }
}

void TForm1::FormCreate(const QStringList &arguments)
{
    command([&](LetterContext &ctx) { mirelo::FormCreate(ctx, arguments); });
}

void TForm1::command(const std::function<void(LetterContext &)> &run)
{
    LetterContext ctx{*m_fields, *m_host, m_state};
    runCommand(*m_host, [&] { run(ctx); });
}

void TForm1::Button1Click()
{
    command([](LetterContext &ctx) { importByNumber(ctx); });
}

void TForm1::Button2Click()
{
    command([this](LetterContext &ctx) { runPrintPreview(ctx, PrintKind::All, this); });
}

void TForm1::Button4Click()
{
    command([](LetterContext &ctx) { saveAndExit(ctx); });
}

void TForm1::Button6Click()
{
    command([](LetterContext &ctx) { openSavedLetter(ctx); });
}

void TForm1::Button7Click()
{
    command([this](LetterContext &ctx) { runPrintPreview(ctx, PrintKind::WithoutLetterText, this); });
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program at once, without saving; an
    // open print preview, a window of its own, closes with it.
    QWidget::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();
}
