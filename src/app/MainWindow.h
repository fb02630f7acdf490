#pragma once
// The main window: the controls that hold the referral letter, start-up and
// the five commands behind its buttons. Controls are placed at fixed pixel
// positions; each keeps its name of the layout (Edit1, ComboBox1 ...) as its
// objectName, and the letter logic reaches them only through fields().

#include "LetterContext.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace mirelo {

class WidgetLetterFields;
class WindowHost;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `arguments` are the command-line arguments without the program name;
    // `host` answers the dialogs and gives today's date (none: the window's own
    // message boxes, file dialog and the local date). Start-up runs before the
    // constructor returns, while the window is still hidden.
    explicit MainWindow(const QStringList &arguments = {}, Host *host = nullptr,
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    LetterFields &fields();
    const WindowState &state() const { return m_state; }

public slots:
    void newFromPatientNumber();   // 新規: import the export of the typed patient number
    void printAll();               // 全て印刷: preview of the whole letter
    void printWithoutLetterText(); // 紹介文以外印刷: writing lines in place of the letter text
    void saveAndClose();           // txtで保存終了: save the letter and end the program
    void openSaved();              // 保存から: fill the window from a saved letter

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void fillDesignTimeItems();
    LetterContext context();

    std::unique_ptr<WindowHost> m_ownHost;
    Host *m_host;
    WindowState m_state;
    std::unique_ptr<WidgetLetterFields> m_fields;
};

} // namespace mirelo
