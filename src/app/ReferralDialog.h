#pragma once
// The dialog 電子紹介状 that txtで保存終了 shows when densipath= is set: the
// boxes for what the electronic referral needs and the letter lacks, each
// checked as it is typed with what is wrong beside it, what the dialog
// cannot mend in words, a box for each user-defined character of the
// letter (the text the document writes in its place), and the three ways on: 電子紹介状も保存,
// 紙の紹介状のみ保存 and キャンセル. It shows a ReferralForm and gives back a
// ReferralChoice; the checks are the plain ones of ereferral/ReferralForm.h.

#include "ereferral/ReferralForm.h"

#include <QDialog>
#include <QMap>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mirelo {

class ReferralDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReferralDialog(const ReferralForm &form, QWidget *parent = nullptr);

    // What was chosen (キャンセル for Escape and the close box), with the
    // boxes as they were then.
    ReferralChoice choice() const;
    ReferralFormValues values() const;

    // A box and the text beside it (what is wrong, else where its text came
    // from); none for a box that is not asked.
    QLineEdit *box(ReferralBox box) const { return m_boxes.value(box); }
    // The box of a user-defined character, by its code; none for one not asked.
    QLineEdit *characterBox(const QString &code) const { return m_characterBoxes.value(code); }
    QLabel *characterMessage(const QString &code) const { return m_characterMessages.value(code); }
    QLabel *message(ReferralBox box) const { return m_messages.value(box); }
    QPushButton *button(ReferralChoice::Kind kind) const;

private:
    void build();
    void addBox(QGridLayout *grid, ReferralBox box, const QString &caption, int width);
    void addCharacterBox(QGridLayout *grid, const AskedCharacter &character);
    void recheck();
    void choose(ReferralChoice::Kind kind);

    ReferralForm m_form;
    QMap<ReferralBox, QLineEdit *> m_boxes;
    QMap<ReferralBox, QLabel *> m_messages;
    QMap<QString, QLineEdit *> m_characterBoxes;
    QMap<QString, QLabel *> m_characterMessages;
    QPushButton *m_withDocument = nullptr;
    QPushButton *m_letterOnly = nullptr;
    QPushButton *m_cancel = nullptr;
    ReferralChoice::Kind m_chosen = ReferralChoice::Kind::Cancel;
};

} // namespace mirelo
