#pragma once
// The main window: the controls that hold the referral letter, start-up
// (FormCreate) and the five button commands. Controls are placed at fixed
// pixel positions, as designed, and keep their designer names.

#include "Host.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace mirelo {
class WidgetLetterFields;
class WindowHost;
}

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // `arguments` are the command-line arguments without the program name;
    // `host` answers the dialogs and gives today's date (none: the window's own
    // message boxes, file dialog and the local date). FormCreate runs before
    // the constructor returns, while the window is still hidden.
    explicit TForm1(const QStringList &arguments = {}, mirelo::Host *host = nullptr,
                    QWidget *parent = nullptr);
    ~TForm1() override;

    mirelo::LetterFields &fields();
    mirelo::WindowState &state() { return m_state; }
    const mirelo::WindowState &state() const { return m_state; }

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5;
    QListWidget *CheckListBox1, *CheckListBox2;
    QPlainTextEdit *Memo1, *Memo2, *Memo3;
    QPushButton *Button1, *Button2, *Button4, *Button6, *Button7;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17,
        *Label18, *Label19;

public slots:
    void Button1Click(); // 新規: import by patient number
    void Button2Click(); // 全て印刷
    void Button4Click(); // txtで保存終了
    void Button6Click(); // 保存から
    void Button7Click(); // 紹介文以外印刷

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void bindFields();
    void FormCreate(const QStringList &arguments);
    // Runs a command on the letter; an error it raises goes to the error box.
    void command(const std::function<void(mirelo::LetterContext &)> &run);

    std::unique_ptr<mirelo::WindowHost> m_ownHost;
    mirelo::Host *m_host;
    mirelo::WindowState m_state;
    std::unique_ptr<mirelo::WidgetLetterFields> m_fields;
};
