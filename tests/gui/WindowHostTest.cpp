// The real dialogs of the window's host, answered from inside their own loop.

#include "GuiTestSupport.h"
#include "app/WindowHost.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace mirelo::test {
namespace {

// Runs `answer` on the modal dialog that `show` opens, once its loop runs.
template <typename Dialog>
void whileShown(const std::function<void(Dialog *)> &answer, const std::function<void()> &show)
{
    // The timer's lambda sets this through a reference while show() below is still blocked in the
    // dialog's loop. It stays false when no dialog of the expected type came up, and that fails
    // the test.
    bool answered = false;
    // Has to be queued before show(), which does not return until the dialog closes; the zero
    // timeout then fires once that loop handles events.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        answered = dialog != nullptr;
        // A modal of some other type is closed, so that show() can return and the check on
        // answered fails instead of the test hanging.
        if (dialog)
            answer(dialog);
        else if (QWidget *other = QApplication::activeModalWidget())
            other->close();
    });
    show();
    EXPECT_TRUE(answered);
}

class WindowHostTest : public WindowFixture {};

TEST_F(WindowHostTest, MessageAndErrorBoxesAreCaptionedWithTheProgramName)
{
    WindowHost windowHost;
    struct Case {
        std::function<void()> show;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {[&] { windowHost.showMessage(QStringLiteral("ファイル不明です")); }, QMessageBox::NoIcon},
        {[&] { windowHost.showError(QStringLiteral("ファイル不明です")); }, QMessageBox::Critical},
    };
    for (const Case &c : cases) {
        whileShown<QMessageBox>(
            [&](QMessageBox *box) {
                EXPECT_EQ(box->windowTitle(), QStringLiteral("mirelo"));
                EXPECT_EQ(box->text(), QStringLiteral("ファイル不明です"));
                EXPECT_EQ(box->icon(), c.icon);
                ASSERT_EQ(box->buttons().size(), 1);
                EXPECT_EQ(box->standardButton(box->buttons().first()), QMessageBox::Ok);
                box->buttons().first()->click();
            },
            c.show);
    }
}

// A question shows its answers in order under the program's caption; Enter
// gives the answer that loses nothing, Escape the way back, a click its own.
TEST_F(WindowHostTest, QuestionAnswersByButtonEnterAndEscape)
{
    WindowHost windowHost;
    Question q;
    q.text = QStringLiteral("本日の 1003-1215.mrl はすでにあります。");
    q.answers = {QStringLiteral("両方残す"), QStringLiteral("置き換える"), QStringLiteral("キャンセル")};
    q.safeDefault = 0;
    q.wayBack = 2;
    struct Case {
        const char *how;
        std::function<void(QMessageBox *)> answer;
        int expected;
    };
    const Case cases[] = {
        {"Enter", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); }, 0},
        {"Escape", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }, 2},
        {"click", [](QMessageBox *box) { box->buttons().value(1)->click(); }, 1},
    };
    for (const Case &c : cases) {
        int given = -1;
        whileShown<QMessageBox>(
            [&](QMessageBox *box) {
                EXPECT_EQ(box->windowTitle(), QStringLiteral("mirelo"));
                EXPECT_EQ(box->text(), q.text);
                EXPECT_EQ(box->icon(), QMessageBox::Question);
                QStringList captions;
                for (QAbstractButton *b : box->buttons())
                    captions << b->text();
                EXPECT_EQ(captions, q.answers);
                c.answer(box);
            },
            [&] { given = windowHost.ask(q); });
        EXPECT_EQ(given, c.expected) << c.how;
    }
}

TEST_F(WindowHostTest, OpenDialogListsOnlyNamesMatchingThePattern)
{
    QDir folder(dir.path());
    ASSERT_TRUE(folder.mkdir("mirelo"));
    ASSERT_TRUE(folder.cd("mirelo"));
    for (const char *name : {"123-35.mrl", "1234-35.mrl", "99-11.mrl", "123-35.txt"}) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    WindowHost windowHost;
    std::optional<QString> chosen;
    whileShown<QFileDialog>(
        [&](QFileDialog *dialog) {
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
            auto *nameBox = dialog->findChild<QLineEdit *>("fileNameEdit");
            ASSERT_NE(nameBox, nullptr);
            EXPECT_EQ(nameBox->text(), QStringLiteral("123-*.mrl"));

            auto *view = dialog->findChild<QListView *>("listView");
            ASSERT_NE(view, nullptr);
            auto *model = dialog->findChild<QFileSystemModel *>();
            ASSERT_NE(model, nullptr);
            auto listed = [&] {
                QStringList names;
                const QModelIndex root = view->rootIndex();
                for (int i = 0; i < view->model()->rowCount(root); ++i)
                    names << view->model()->index(i, 0, root).data().toString();
                names.sort();
                return names;
            };
            // Patient 1234's letter is not one of 123's.
            EXPECT_TRUE(QTest::qWaitFor([&] { return listed().size() >= 1; }));
            EXPECT_EQ(listed(), QStringList({"123-35.mrl"}));

            // A typed name without its extension gets the default one.
            nameBox->setText(QStringLiteral("123-35"));
            QMetaObject::invokeMethod(dialog, "accept");
        },
        [&] {
            chosen = windowHost.chooseSavedLetter({folder.path(), QStringLiteral("mrl"), QStringLiteral("123-*.mrl")});
        });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QFileInfo(*chosen).canonicalFilePath(), QFileInfo(folder.filePath("123-35.mrl")).canonicalFilePath());

    // Cancelled: nothing.
    whileShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); },
                            [&] {
                                chosen = windowHost.chooseSavedLetter({folder.path(), "mrl", "*.mrl"});
                            });
    EXPECT_FALSE(chosen.has_value());
}

} // namespace
} // namespace mirelo::test
