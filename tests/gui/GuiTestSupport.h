#pragma once
// What the window tests share: one application object, and a main window
// built in a scratch working directory with a recording host.

#include "app/MainWindow.h"
#include "letter/RecordingHost.h"
#include "support/TestSupport.h"
#include "letter/TextCodec.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace mirelo::test {

// Each test gets its own working directory, so "mirelo.ini" is only there when
// the test puts it there.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication<QApplication>();
        ASSERT_TRUE(dir.isValid());
        oldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override
    {
        form.reset();
        QDir::setCurrent(oldCurrent);
    }
    void withSettings()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(MIRELO_TEST_DATA "/mirelo.ini"), dir.filePath("mirelo.ini")));
        ASSERT_TRUE(QDir(dir.path()).mkdir("work"));
    }
    MainWindow &open(const QStringList &arguments = {})
    {
        form = std::make_unique<MainWindow>(arguments, &host);
        return *form;
    }

    // A control of the window by its name of the layout (Edit1, ComboBox1 ...).
    template <typename Control> Control *control(const char *name) const
    {
        auto *c = form ? form->findChild<Control *>(QLatin1String(name)) : nullptr;
        EXPECT_NE(c, nullptr) << "no control " << name;
        return c;
    }
    QLineEdit *edit(const char *name) const { return control<QLineEdit>(name); }
    QComboBox *pickList(const char *name) const { return control<QComboBox>(name); }
    QListWidget *checkedList(const char *name) const { return control<QListWidget>(name); }
    QPlainTextEdit *box(const char *name) const { return control<QPlainTextEdit>(name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }
    QLabel *label(const char *name) const { return control<QLabel>(name); }

    QTemporaryDir dir;
    QString oldCurrent;
    RecordingHost host{test::TestToday};
    std::unique_ptr<MainWindow> form;
};

} // namespace mirelo::test
