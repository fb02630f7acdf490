#pragma once
// Line breaks as the user means them.
//
// A single-line field or a pick list holds one line: a line break typed or
// pasted into it (LF, CR, CR LF, the Unicode line and paragraph separators)
// becomes a space, so its value is what the box shows and a saved letter keeps
// one line per header field. Pasted and dropped text is changed before the
// field takes it (OneLineInput.h), so that the paste can be undone; the
// validator changes whatever reaches the field by another way.
//
// In a multi-line box Shift+Enter starts a new paragraph like Enter, so every
// line break the box shows is one the letter's rows know.

#include <QObject>
#include <QValidator>

class QPlainTextEdit;

namespace mirelo {

class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// The text with each line break (CR LF as one) replaced by a space.
QString withLineBreaksAsSpaces(const QString &text);

class ParagraphBreakKeys : public QObject {
public:
    // Installs itself on the box; the box owns it.
    explicit ParagraphBreakKeys(QPlainTextEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace mirelo
