#pragma once
// What the window tests share: one application object, and a main window
// built in a scratch working directory with a recording host.

#include "MainWindow.h"
#include "RecordingHost.h"
#include "TestSupport.h"
#include "TextCodec.h"

#include <QApplication>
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
    TForm1 &open(const QStringList &arguments = {})
    {
        form = std::make_unique<TForm1>(arguments, &host);
        return *form;
    }

    QTemporaryDir dir;
    QString oldCurrent;
    RecordingHost host;
    std::unique_ptr<TForm1> form;
};

} // namespace mirelo::test
