#pragma once
// What a one-line field (an edit or a pick list's edit part) makes of text
// pasted, dropped or typed into it: a line break becomes a space, and the
// patient number takes full-width digits and Latin letters (１００２, as an
// input method left on types them) as their ASCII forms.
//
// The text is changed before the field takes it, so that the field's undo
// sees one insertion: a paste is one undo step, and Ctrl+Z gives back what
// was there. (A validator that rewrites the text, OneLineValidator, clears the
// field's undo history; it stays behind this as the guard for text set by
// other ways.)

#include <QClipboard>
#include <QObject>
#include <QString>

class QLineEdit;

namespace mirelo {

enum class EnteredForm {
    AsGiven,         // line breaks as spaces, the rest as it comes
    AsciiAlphaDigits // and full-width digits and Latin letters as ASCII
};

// Text as the field takes it in `form`.
QString enteredText(const QString &text, EnteredForm form);

class OneLineInput : public QObject {
public:
    // Watches the edit's pastes (keys, its context menu, the middle button),
    // drops and, for AsciiAlphaDigits, its typed keys and input method text.
    // The edit owns it.
    OneLineInput(QLineEdit *edit, EnteredForm form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Pastes from the clipboard in `mode`; false when the text needs no change
    // and Qt's own paste may take it.
    bool paste(QClipboard::Mode mode);
    bool contextMenu(QEvent *event);
    bool drop(QEvent *event);
    bool typed(QEvent *event);
    bool inputMethod(QEvent *event);

    QLineEdit *m_edit;
    EnteredForm m_form;
};

} // namespace mirelo
