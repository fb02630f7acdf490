#pragma once
// What the window tests share: one application object, and a main window
// started from a scratch folder of its own with a recording host.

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

// Each test gets a folder of its own that the window is started from (as its
// working folder, without the process changing folder), so "mirelo.ini" is
// only there when the test puts it there. Its settings name their folders
// absolutely, so nothing is written where the test program runs.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication<QApplication>();
        ASSERT_TRUE(dir.isValid());
        startFolder = dir.path();
    }
    void TearDown() override { window.reset(); }
    // The test's settings, with the work folder "work/" of the start folder.
    void withSettings()
    {
        ASSERT_TRUE(writeFile(started("mirelo.ini"), readFile(QStringLiteral(MIRELO_TEST_DATA "/mirelo.ini"))
                                                         + "qmxpath=" + absoluteFolder("work") + "\n"));
        ASSERT_TRUE(QDir(startFolder).mkdir("work"));
    }
    // A path in the start folder.
    QString started(const QString &path) const { return QDir(startFolder).filePath(path); }
    // A folder of the start folder as a setting names it: absolute, with its
    // closing separator.
    QByteArray absoluteFolder(const QString &name) const { return QFile::encodeName(shownFolder(name)); }
    // What the window shows for such a folder.
    QString shownFolder(const QString &name) const
    {
        return QDir::toNativeSeparators(started(name)) + QDir::separator();
    }
    MainWindow &open(const QStringList &arguments = {})
    {
        SettingsPlaces places = SettingsPlaces::standard();
        places.workingFolder = startFolder;
        window = std::make_unique<MainWindow>(startUp(loadSettingsFile(places), host.today(), arguments), &host);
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
    Letter shown() const { return window->form().holdableLetter(); }

    QTemporaryDir dir;
    QString startFolder; // the folder the window is started from: dir, or one below it
    RecordingHost host{test::TestToday};
    std::unique_ptr<MainWindow> window;
};

} // namespace mirelo::test
