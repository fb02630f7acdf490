#pragma once
// What the window tests share: one application object, and a main window
// built in a scratch working directory with a recording host.

#include "app/LetterForm.h"
#include "app/MainWindow.h"
#include "settings/SettingsFile.h"
#include "startup/StartUp.h"
#include "support/RecordingHost.h"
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
#include <ostream>

// Texts as gtest shows them when a comparison fails.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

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
        window.reset();
        QDir::setCurrent(oldCurrent);
    }
    void withSettings()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(MIRELO_TEST_DATA "/mirelo.ini"), dir.filePath("mirelo.ini")));
        ASSERT_TRUE(QDir(dir.path()).mkdir("work"));
    }
    MainWindow &open(const QStringList &arguments = {})
    {
        window = std::make_unique<MainWindow>(startUp(loadSettingsFile(), host.today(), arguments), &host);
        return *window;
    }

    // The control that shows a field, the button of a command, a label by its name.
    template <typename Control> Control *control(Field f) const
    {
        auto *c = window ? qobject_cast<Control *>(window->form().control(f)) : nullptr;
        EXPECT_NE(c, nullptr) << "no control for " << fieldName(f);
        return c;
    }
    QLineEdit *edit(Field f) const { return control<QLineEdit>(f); }
    QComboBox *pickList(Field f) const { return control<QComboBox>(f); }
    QListWidget *checkedList(Field f) const { return control<QListWidget>(f); }
    QPlainTextEdit *box(Field f) const { return control<QPlainTextEdit>(f); }
    QPushButton *button(WindowCommand command) const { return window ? window->form().button(command) : nullptr; }
    QLabel *label(const char *name) const
    {
        auto *l = window ? window->findChild<QLabel *>(QLatin1String(name)) : nullptr;
        EXPECT_NE(l, nullptr) << "no label " << name;
        return l;
    }
    // The letter the window shows now.
    Letter shown() const { return window->form().letter().letter; }

    QTemporaryDir dir;
    QString oldCurrent;
    RecordingHost host{test::TestToday};
    std::unique_ptr<MainWindow> window;
};

} // namespace mirelo::test
