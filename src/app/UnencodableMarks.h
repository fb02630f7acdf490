#pragma once
// Marks a character that CP932 cannot hold where it is typed or pasted, so the
// user learns of it in its field and not first when printing or saving: a
// one-line field's background turns red, the characters themselves are
// highlighted in a multi-line box, and the field's tool tip names them. The mark goes when the
// last such character is gone.

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace mirelo {

// "'𠮷' (U+20BB7), 'é'": each character once, in order, with its code point
// when the font cannot draw it (it shows as an empty box).
QString describeCharacters(const QString &characters, const QFont &font);

class UnencodableMarks : public QObject {
public:
    // Watches the edit (of a single-line field or a pick list) or the box; the
    // control owns the marks.
    explicit UnencodableMarks(QLineEdit *edit);
    explicit UnencodableMarks(QPlainTextEdit *box);

private:
    void checkEdit();
    void checkBox(int position, int added);
    void showMark(const QString &characters);

    QPointer<QLineEdit> m_edit;
    QPointer<QPlainTextEdit> m_box;
    QWidget *m_control;
    QPalette m_palette; // the control's own, restored when the mark goes
    QString m_toolTip;
    bool m_marked = false;
};

} // namespace mirelo
