// The tab 紹介台帳 offscreen: the rows newest first, the filters, late
// replies standing out, 返書受領, 開く, CSV書き出し and the keyboard.

#include "GuiTestSupport.h"
#include "app/HistoryDialog.h"
#include "app/LedgerView.h"
#include "ledger/LedgerColumns.h"
#include "ledger/LedgerSave.h"
#include "support/ReferralTestData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace mirelo::test {
namespace {

// Saves real letters through saveWithLedger and lets the view read them back from the save folder,
// so these tests cover what saving records as well as what the view shows. All days are fixed in
// 2024, which keeps late replies and months the same whenever the tests run.
class LedgerViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication<QApplication>();
        ASSERT_TRUE(dir.isValid() && QDir(dir.path()).mkpath(QStringLiteral("work")));
        clinic = referralClinic();
        clinic.workFolder = QFile::encodeName(dir.filePath(QStringLiteral("work/")));
        // Three patients' letters over two months, the oldest without a reply.
        save("1001", u"市立みどり中央病院", QDate(2024, 5, 2));
        save("1002", u"県立さくら医療センター", QDate(2024, 6, 3));
        save("1001", u"市立みどり中央病院", QDate(2024, 6, 10));
        // Same patient, hospital and month as the letter of 10 June, with only the department
        // different. It is the one row that must not count for the fee.
        save("1001", u"市立みどり中央病院", QDate(2024, 6, 20), u"腎臓内科");
    }
    // The given day serves as letter date, as the run's today and as the time of saving, at 9:00.
    // The file name ends in month and day without padding: 2 May gives 1001-52.mrl and 10 June
    // gives 1001-610.mrl.
    void save(const char *number, const char16_t *hospital, const QDate &day,
              const char16_t *department = u"循環器内科")
    {
        Letter letter = referralLetter();
        letter.patientNumber = number;
        letter.referralHospital = sj(hospital);
        letter.department = sj(department);
        letter.letterDate = sj(QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day()));
        const RunContext state{day, clinic.workFolder, QString()};
        // A failed check returns from this helper only, and SetUp goes on with the next letter;
        // gtest then skips the test body because SetUp had a fatal failure.
        ASSERT_TRUE(
            saveWithLedger(letter, state, TodaysLetter::Replace, clinic, {false, {}}, QDateTime(day, QTime(9, 0)))
                .ok());
    }
    QString saveFolder() const { return dir.filePath(QStringLiteral("work/mirelo")); }
    // Replies count as late after 30 days, seen from 25 June 2024.
    LedgerView::Setup setup() const { return {saveFolder(), clinic.hospitalCodes, 30, QDate(2024, 6, 25)}; }
    // Reads the cells through the table's own model, so the result has the filters and the order
    // the user sees.
    static QStringList column(const LedgerView &view, LedgerColumn c)
    {
        QStringList cells;
        for (int r = 0; r < view.table()->model()->rowCount(); ++r)
            cells << view.table()->model()->index(r, int(c)).data().toString();
        return cells;
    }

    QTemporaryDir dir;
    Clinic clinic;
};

TEST_F(LedgerViewTest, RowsNewestFirstFilteredWithLateRepliesStandingOut)
{
    LedgerView view(setup());
    EXPECT_EQ(column(view, LedgerColumn::File),
              QStringList({"1001-620.mrl", "1001-610.mrl", "1002-63.mrl", "1001-52.mrl"}));
    // The first letter of June to みどり counts; the other department's does not.
    EXPECT_EQ(column(view, LedgerColumn::Fee), QStringList({"同月の2通目以降", "算定", "算定", "算定"}));
    // 2 May is more than 30 days before 25 June, 3 June is not.
    const QAbstractItemModel *m = view.table()->model();
    // Row 3 is the letter of 2 May, 54 days old on 25 June; row 2, of 3 June, is 22 days old.
    // Neither has a reply, so age alone decides the colour.
    EXPECT_TRUE(m->index(3, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(m->index(2, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(view.note()->text().contains(QStringLiteral("索引"))) << view.note()->text().toStdString();

    // The steps run in order on one view and filters stay set between them, so a step must undo
    // what it does not want. The second puts the month back to its first entry before the patient
    // filter is tried, and the last clears the patient before it combines June with the fee. Of
    // June's three letters that leaves two, as 1001-620.mrl is the second of its month.
    struct Case {
        const char *name;
        std::function<void()> set;
        QStringList files;
    } cases[] = {
        {"a month", [&] { view.month()->setCurrentText(QStringLiteral("2024-05")); }, {"1001-52.mrl"}},
        {"every month again",
         [&] { view.month()->setCurrentIndex(0); },
         {"1001-620.mrl", "1001-610.mrl", "1002-63.mrl", "1001-52.mrl"}},
        {"a patient, typed full-width", [&] { view.patient()->setText(QStringLiteral("１００２")); }, {"1002-63.mrl"}},
        {"the fee's rows of June",
         [&] {
             view.patient()->clear();
             view.month()->setCurrentText(QStringLiteral("2024-06"));
             view.feeOnly()->setChecked(true);
         },
         {"1001-610.mrl", "1002-63.mrl"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(column(view, LedgerColumn::File), c.files);
    }
}

TEST_F(LedgerViewTest, AReplyIsRecordedAndTheRowNoLongerWaits)
{
    LedgerView view(setup());
    view.pendingOnly()->setChecked(true);
    // All four letters wait for a reply at first, so this filter hides nothing yet.
    EXPECT_EQ(column(view, LedgerColumn::File).size(), 4);
    view.table()->selectRow(3); // 1001-52.mrl
    // Stands in for asking the user, so it must be set before the click. It also checks that the
    // button passes the selected row.
    view.askReply = [](const LedgerRow &row) {
        EXPECT_EQ(row.file, QStringLiteral("1001-52.mrl"));
        return std::optional<LedgerReply>(LedgerReply{QDate(2024, 6, 24), QStringLiteral("入院されました")});
    };
    QTest::mouseClick(view.replyButton(), Qt::LeftButton);
    // The filter is still on, so the answered letter drops out of the list at once.
    EXPECT_EQ(column(view, LedgerColumn::File), QStringList({"1001-620.mrl", "1001-610.mrl", "1002-63.mrl"}));

    // Kept in the letter's side file: a new view, on a new index, shows it.
    QFile::remove(ledgerIndexPath(saveFolder()));
    LedgerView again(setup());
    // The new view starts without the filter, so the answered letter is back in row 3 with its
    // note.
    EXPECT_EQ(column(again, LedgerColumn::ReplyNote), QStringList({"", "", "", "入院されました"}));
    // Still 54 days old, but a letter with a reply no longer stands out.
    EXPECT_FALSE(again.table()->model()->index(3, 0).data(Qt::BackgroundRole).isValid());

    // Cancelled: nothing changes.
    again.askReply = [](const LedgerRow &) { return std::optional<LedgerReply>(); };
    again.table()->selectRow(0);
    QTest::mouseClick(again.replyButton(), Qt::LeftButton);
    // An empty answer leaves row 0 waiting; only the reply recorded earlier is there.
    EXPECT_EQ(column(again, LedgerColumn::Reply), QStringList({"未", "未", "未", "受領"}));
}

TEST_F(LedgerViewTest, CsvOfTheRowsShown)
{
    LedgerView view(setup());
    // Filters before writing, so the file must follow the rows shown and not the whole ledger.
    view.patient()->setText(QStringLiteral("1002"));
    const QString csv = dir.filePath(QStringLiteral("ledger.csv"));
    view.chooseCsvFile = [&] { return std::optional<QString>(csv); };
    QTest::mouseClick(view.csvButton(), Qt::LeftButton);
    const QByteArray bytes = readFile(csv);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "保存日時,患者番号,"));
    // The last row ends with a line break too, so one header and one row make two. A row of
    // another patient would raise the count.
    EXPECT_EQ(bytes.count("\r\n"), 2); // the header and 1002's row
    EXPECT_TRUE(bytes.contains(",1002,")) << bytes.constData();
    EXPECT_TRUE(view.note()->text().contains(QStringLiteral("1行"))) << view.note()->text().toStdString();
}

TEST_F(LedgerViewTest, TheKeyboardReachesEverythingAndEnterOpens)
{
    // The list of the patient's letters is left empty on purpose: the ledger tab finds its rows
    // from the work folder by itself.
    HistoryDialog dialog({"1001", {}, clinic.workFolder, clinic.hospitalCodes, 30, QDate(2024, 6, 25)});
    dialog.show();
    // Moving the focus with Tab needs a window that is really shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTabWidget *tabs = dialog.tabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("紹介台帳"));
    QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    auto *view = qobject_cast<LedgerView *>(tabs->currentWidget());
    ASSERT_NE(view, nullptr);

    // Tab runs through the filters, the table and the three buttons.
    QList<QWidget *> reached;
    view->month()->setFocus();
    // Notes the focus before each Tab, so the month box counts as the first stop. Eight stops for
    // eight controls leave no room for an extra one in between; the order itself is not checked.
    for (int i = 0; i < 8; ++i) {
        reached << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget *w :
         std::initializer_list<QWidget *>{view->month(), view->patient(), view->pendingOnly(), view->feeOnly(),
                                          view->table(), view->replyButton(), view->openButton(), view->csvButton()})
        EXPECT_TRUE(reached.contains(w)) << w->objectName().toStdString();

    // Enter on the second row opens its letter, as 保存から would.
    view->table()->setFocus();
    // Down goes from the first row, 1001-620.mrl, to 1001-610.mrl, the letter Enter must choose.
    QTest::keyClick(view->table(), Qt::Key_Down);
    QTest::keyClick(view->table(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.choice(),
              (HistoryChoice{HistoryChoice::Kind::Open, saveFolder() + QStringLiteral("/1001-610.mrl")}));
}

} // namespace
} // namespace mirelo::test
