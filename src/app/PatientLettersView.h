#pragma once
// The tab この患者の紹介状 of the dialog 履歴: the patient's saved letters,
// newest first (date, destination and department, purpose, whether an
// electronic referral went with it), and the two things to do with one of
// them: 開く and 今日の紹介状に使う. A letter that cannot be read is listed
// as such and can be neither.

#include "app/HistoryChoice.h"

#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace mirelo {

class PatientLettersView : public QWidget {
    Q_OBJECT
public:
    explicit PatientLettersView(const HistoryRequest &request, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }

signals:
    void chosen(const HistoryChoice &choice);

private:
    void choose(HistoryChoice::Kind kind);
    void selectionChanged();

    QList<EarlierLetter> m_letters;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_reuse = nullptr;
};

} // namespace mirelo
