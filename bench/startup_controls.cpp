// The second floor for start-up, measured by bench/startup.sh: a widget
// application that shows what the main window shows after start-up with the
// demo clinic's settings and export 1001 (the same controls at the same
// places, in the same faces and sizes (the window's own font choice), holding the same texts and items)
// and nothing else: no settings read, no export imported, no codec, no
// check of what is typed, no row counting. It quits at the first idle moment
// after it has painted, as the program's start does. What the program costs
// above this is its own logic.

#include "QuitWhenIdle.h"
#include "layout/Fonts.h"
#include "layout/WindowLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace {

using mirelo::Field;

// What the window shows after start-up with export 1001 of the demo clinic.
const QHash<Field, QString> &texts()
{
    static const QHash<Field, QString> shown = {
        {Field::PatientNumber, QStringLiteral("1001")},
        {Field::PatientName, QStringLiteral("見本　太郎")},
        {Field::Sex, QStringLiteral("男")},
        {Field::Age, QStringLiteral("63歳")},
        {Field::BirthDate, QStringLiteral("昭和38年7月15日")},
        {Field::Address, QStringLiteral("東京都千代田区見本町三丁目4番5号")},
        {Field::LetterDate, QStringLiteral("2027年1月2日")},
        {Field::ClinicName, QStringLiteral("みほん内科クリニック")},
        {Field::PhysicianName, QStringLiteral("見本　一郎")},
        {Field::ClinicAddress, QStringLiteral("〒100-0001　東京都千代田区見本町一丁目2番3号\nTEL/FAX 03-0000-0000\n")},
        {Field::WorkFolderDisplay, QStringLiteral("work/")},
    };
    return shown;
}

const QHash<Field, QStringList> &items()
{
    static const QHash<Field, QStringList> lists = {
        {Field::ReferralHospital, {QStringLiteral("市立みどり中央病院"), QStringLiteral("県立さくら医療センター")}},
        {Field::Department,
         {QStringLiteral("内科"), QStringLiteral("外科"), QStringLiteral("整形外科"), QStringLiteral("脳神経外科"),
          QStringLiteral("産婦人科"), QStringLiteral("神経内科"), QStringLiteral("皮膚科"),
          QStringLiteral("循環器内科")}},
        {Field::ReferralDoctor, {QStringLiteral("主治医先生"), QStringLiteral("院長先生")}},
        {Field::Purpose, {QStringLiteral("御高診お願い致します"), QStringLiteral("御加療お願い致します")}},
        {Field::PhysicianName, {QStringLiteral("見本　一郎")}},
        {Field::Diseases,
         {QStringLiteral("高血圧症"), QStringLiteral("胃潰瘍(疑い,再発)"), QStringLiteral("糖尿病 2型"),
          QStringLiteral("脂質異常症")}},
        {Field::Prescriptions,
         {QStringLiteral("ｻﾝﾌﾟﾙ錠5mg1錠"), QStringLiteral(" 28日分"), QStringLiteral("ﾐﾎﾝﾁﾝ錠250mg3錠"),
          QStringLiteral(" 28日分"), QStringLiteral("ｶｹｲ7.5g"), QStringLiteral(" 14日分")}},
    };
    return lists;
}

} // namespace

int main(int argc, char *argv[])
{
    mirelo::bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mirelo"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("紹介状作成"));
    window.setFont(mirelo::windowFont(12));
    window.move(mirelo::kWindowPosition);
    window.resize(mirelo::kWindowClientSize);
    for (const mirelo::ControlSpec &design : mirelo::windowControls()) {
        QWidget *w = nullptr;
        const QString text = texts().value(design.field);
        switch (design.kind) {
        case mirelo::ControlKind::Edit: {
            // Placed first and then given its text, which is laid out once.
            auto *e = new QLineEdit(&window);
            e->setGeometry(design.geometry);
            e->setText(text);
            e->setCursorPosition(0);
            w = e;
            break;
        }
        case mirelo::ControlKind::PickList: {
            auto *c = new QComboBox(&window);
            c->setEditable(true);
            c->addItems(items().value(design.field));
            c->setCurrentIndex(-1);
            c->setEditText(text);
            w = c;
            break;
        }
        case mirelo::ControlKind::CheckedList: {
            auto *l = new QListWidget(&window);
            l->setUniformItemSizes(true);
            for (const QString &entry : items().value(design.field)) {
                auto *item = new QListWidgetItem(entry, l);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
            w = l;
            break;
        }
        case mirelo::ControlKind::Box: {
            auto *m = new QPlainTextEdit(&window);
            if (design.fontPixels != 12)
                m->setFont(mirelo::windowFont(design.fontPixels));
            m->setLineWrapMode(design.field == Field::ClinicAddress ? QPlainTextEdit::NoWrap
                                                                    : QPlainTextEdit::WidgetWidth);
            m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m->setPlainText(text);
            w = m;
            break;
        }
        case mirelo::ControlKind::Button: w = new QPushButton(design.caption, &window); break;
        }
        w->setGeometry(design.geometry);
    }
    for (const mirelo::LabelSpec &design : mirelo::windowLabels()) {
        auto *l = new QLabel(design.caption, &window);
        l->move(design.geometry.topLeft());
        l->adjustSize();
    }
    // The row counters over the three boxes.
    for (const auto &[text, place] : {std::pair{QStringLiteral("0/20行"), QRect(493, 280, 100, 12)},
                                      std::pair{QStringLiteral("0/11行"), QRect(745, 280, 80, 12)},
                                      std::pair{QStringLiteral("2/4行"), QRect(745, 472, 80, 12)}}) {
        auto *l = new QLabel(text, &window);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(place);
    }
    window.show();

    mirelo::bench::QuitWhenIdle quit(window);
    return QApplication::exec();
}
