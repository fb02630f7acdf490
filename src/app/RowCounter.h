#pragma once
// The counter beside a multi-line box's caption: how many rows the box holds
// and how many of them the page prints ("3/20行"), red once it holds more.
//
// It costs what the page's room needs: after a change the box's rows are
// laid out only until one more than the page prints, and a text longer than
// that shows "20行超/20行" at once; once that is painted, the total is
// counted in pieces of a few paragraphs between events, so that a saved
// letter of ten thousand lines shows as soon as its first rows are laid out.

#include "letter/Field.h"

#include <QLabel>
#include <QTimer>

namespace mirelo {

class LetterForm;

class RowCounter : public QLabel {
public:
    // A label, child of `parent`, counting the rows of the box of `field`
    // of `form`, against `capacity`, the rows the page prints.
    RowCounter(LetterForm &form, Field field, int capacity, QWidget *parent);

    // Counts anew: the box's text changed.
    void recount();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void countOn();
    void showCount(int held, bool whole);

    LetterForm &m_form;
    Field m_field;
    int m_capacity;
    QTimer m_rest;             // counts the rest of a long text, a few paragraphs at a time
    bool m_afterPaint = false; // m_rest starts once the counter has painted
};

} // namespace mirelo
