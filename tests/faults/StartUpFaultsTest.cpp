// An export that ends the import with an error while the main window is being
// created: the error box shows, the window is still built, and everything
// written before the error stays in the window's controls.

#include "FaultTestSupport.h"

#include "app/LetterForm.h"
#include "app/MainWindow.h"
#include "settings/SettingsFile.h"
#include "startup/StartUp.h"
#include "support/RecordingHost.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Compares entries by decoded text and order alone; anything else an entry holds plays no part in
// the checks below.
QStringList listTexts(const QList<Entry> &entries)
{
    QStringList out;
    for (const Entry &e : entries)
        out << codec::decode(e.text);
    return out;
}

TEST(StartUpImportError, WindowOpensWithWhatWasReadBeforeTheError)
{
    ensureApplication<QApplication>();
    // birthLine and sectionLines end the export, and the rest is what must survive. In the first
    // case the birth line itself fails, so the date stays empty and "$A 1" after it adds no
    // disease. In the second the date and disease A are in and two prescriptions are gathered when
    // "p5" asks for index 5; that stops the import, so B from "$B 1" must not appear.
    const struct {
        const char *name;
        QByteArray birthLine;
        QList<QByteArray> sectionLines;
        QString error;
        QString birthDate;
        QStringList diseases, prescriptions;
    } cases[] = {
        {"era year not a number", "s6x 5 12", {"$A 1"}, QStringLiteral("'6x' は数値ではありません"), {}, {}, {}},
        {"group beyond the gathered prescriptions",
         "s63 5 12",
         {"$A 1", "%P", " 1", "&p0", "p5", "$B 1"},
         QStringLiteral("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (5)"),
         QStringLiteral("昭和63年5月12日"),
         {"A"},
         {"P", " "}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QByteArray settings = sj(u"clinic=見本医院\nsyozai=架空県見本市\nqmxpath=work/\n");
        QByteArray data = exportOfPatient555(c.birthLine);
        for (const QByteArray &line : c.sectionLines)
            data += line + '\n';
        const QString exportFile = dir.filePath("export.tmp");
        ASSERT_TRUE(writeFile(exportFile, data));

        RecordingHost host({2010, 2, 22});
        // Declared after host, whose address the window is given, so the window is destroyed
        // first.
        std::unique_ptr<MainWindow> w;
        // An exception counts as a failure here but does not end the test; it would leave w null,
        // which is why the next check has to be fatal before w is used.
        EXPECT_NO_THROW(
            w = std::make_unique<MainWindow>(
                startUp(readSettingsFile(settings, SettingsPlace::WorkingFolder, dir.filePath("mirelo.ini")),
                        host.today(), {exportFile}),
                &host));
        ASSERT_TRUE(w);

        // Compares the whole list, so a second error box fails the test just as a wrong text does.
        EXPECT_EQ(host.errors, QStringList{c.error});
        EXPECT_TRUE(host.messages.isEmpty());
        // Start-up itself was done before the import.
        const Letter shown = w->form().holdableLetter();
        // The date comes from the host's fixed day, 22 February 2010, not from the clock.
        EXPECT_EQ(shown.letterDate, sj(u"2010年2月22日"));
        EXPECT_EQ(shown.clinicName, sj(u"見本医院"));
        EXPECT_EQ(shown.clinicAddress, QList<QByteArray>{sj(u"架空県見本市")});
        EXPECT_EQ(w->state().commandLineFile, exportFile);
        // Lines before the error.
        EXPECT_EQ(shown.patientNumber, "555");
        EXPECT_EQ(shown.patientName, sj(u"見本　花子"));
        EXPECT_EQ(shown.sex, sj(u"女"));
        EXPECT_EQ(shown.address, sj(u"架空県見本市一丁目2番3号"));
        EXPECT_EQ(codec::decode(shown.birthDate), c.birthDate);
        EXPECT_EQ(listTexts(shown.diseases), c.diseases);
        EXPECT_EQ(listTexts(shown.prescriptions), c.prescriptions);
    }
}

} // namespace
