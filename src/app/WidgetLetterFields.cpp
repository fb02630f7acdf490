#include "WidgetLetterFields.h"

#include "LetterError.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>


namespace mirelo {
namespace {

// A field used through an operation of another kind: a fault in the calling
// code, never something a physician could cause or act on.
[[noreturn]] void wrongKind(Field f, const char *kind)
{
    qFatal("%s is not bound as a %s", fieldName(f), kind);
}

} // namespace

// The displayed rows of one multi-line box. Rows are laid out with a
// QTextLayout per paragraph at the width the box's own document layout uses
// (the viewport's width less the document margins on both sides), with the
// document's font and text option, so they break where the box breaks them.
// The viewport width is taken from the box's geometry rather than from the
// viewport widget, which a hidden box lays out only when it is first shown.
class WidgetLetterFields::BoxRows : public QObject {
public:
    explicit BoxRows(QPlainTextEdit *box) : m_box(box)
    {
        connect(box->document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int) { forgetFrom(position); });
    }

    QPlainTextEdit *box() const { return m_box; }

    int count()
    {
        update();
        const QTextDocument *doc = m_box->document();
        // An empty last paragraph (the text ends with a line break, or the box
        // is empty) is a last empty row, which is not a line.
        const bool emptyLast = doc->lastBlock().length() <= 1;
        return int(m_rows.size()) - (emptyLast ? 1 : 0);
    }

    const QString &row(int i)
    {
        update();
        return m_rows[i];
    }

private:
    void forgetFrom(int position)
    {
        QTextBlock block = m_box->document()->findBlock(position);
        const int number = block.isValid() ? block.blockNumber() : m_box->document()->blockCount() - 1;
        if (number < m_firstRow.size()) {
            m_rows.resize(m_firstRow[number]);
            m_firstRow.resize(number);
        }
    }

    void update()
    {
        const QTextDocument *doc = m_box->document();
        const int width = m_box->contentsRect().width();
        const QFont font = doc->defaultFont();
        const QTextOption option = doc->defaultTextOption();
        if (width != m_width || font != m_font || option.wrapMode() != m_option.wrapMode()
            || option.tabStopDistance() != m_option.tabStopDistance()) {
            m_rows.clear();
            m_firstRow.clear();
            m_width = width;
            m_font = font;
            m_option = option;
        }
        const int blocks = doc->blockCount();
        if (m_firstRow.size() == blocks)
            return;
        qreal lineWidth = width - 2 * doc->documentMargin();
        if (lineWidth <= 0)
            lineWidth = 1;
        for (QTextBlock block = doc->findBlockByNumber(int(m_firstRow.size())); block.isValid();
             block = block.next()) {
            m_firstRow.append(int(m_rows.size()));
            const QString text = block.text();
            if (text.isEmpty()) {
                m_rows.append(QString());
                continue;
            }
            QTextLayout layout(text, m_font);
            layout.setTextOption(m_option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLeadingIncluded(true);
                line.setLineWidth(lineWidth);
                m_rows.append(text.mid(line.textStart(), line.textLength()));
            }
            layout.endLayout();
        }
    }

    QPlainTextEdit *m_box;
    QList<QString> m_rows;  // rows of the paragraphs [0, m_firstRow.size())
    QList<int> m_firstRow;  // per paragraph: the index of its first row
    int m_width = -1;
    QFont m_font;
    QTextOption m_option;
};

WidgetLetterFields::WidgetLetterFields() = default;
WidgetLetterFields::~WidgetLetterFields() = default;

void WidgetLetterFields::bind(Field f, QLineEdit *edit)
{
    if (kindOf(f) != FieldKind::SingleLine)
        wrongKind(f, "single-line text");
    m_edits.insert(int(f), edit);
}

void WidgetLetterFields::bind(Field f, QComboBox *pickList)
{
    if (kindOf(f) != FieldKind::PickList)
        wrongKind(f, "pick list");
    m_pickLists.insert(int(f), pickList);
}

void WidgetLetterFields::bind(Field f, QListWidget *checkedList)
{
    if (kindOf(f) != FieldKind::CheckedList)
        wrongKind(f, "checked list");
    m_checkedLists.insert(int(f), checkedList);
}

void WidgetLetterFields::bind(Field f, QPlainTextEdit *box)
{
    if (kindOf(f) != FieldKind::MultiLine)
        wrongKind(f, "multi-line text");
    m_boxes.insert(int(f), std::make_shared<BoxRows>(box));
}

QLineEdit *WidgetLetterFields::lineEdit(Field f) const
{
    QLineEdit *e = m_edits.value(int(f));
    if (!e)
        wrongKind(f, "single-line text");
    return e;
}

QComboBox *WidgetLetterFields::pickList(Field f) const
{
    QComboBox *c = m_pickLists.value(int(f));
    if (!c)
        wrongKind(f, "pick list");
    return c;
}

QListWidget *WidgetLetterFields::checkedList(Field f) const
{
    QListWidget *l = m_checkedLists.value(int(f));
    if (!l)
        wrongKind(f, "checked list");
    return l;
}

WidgetLetterFields::BoxRows &WidgetLetterFields::rows(Field f) const
{
    const std::shared_ptr<BoxRows> r = m_boxes.value(int(f));
    if (!r)
        wrongKind(f, "multi-line text");
    return *r;
}

QByteArray WidgetLetterFields::text(Field f) const
{
    if (kindOf(f) == FieldKind::PickList)
        return codec::encodeOrThrow(pickList(f)->currentText());
    return codec::encodeOrThrow(lineEdit(f)->text());
}

void WidgetLetterFields::setText(Field f, const QByteArray &text)
{
    // A text put in by a command shows from its beginning, as a typed one would
    // after the caret went home.
    if (kindOf(f) == FieldKind::PickList) {
        QComboBox *c = pickList(f);
        c->setEditText(codec::decode(text)); // the chosen item stays as it was
        if (QLineEdit *edit = c->lineEdit())
            edit->setCursorPosition(0);
    } else {
        QLineEdit *e = lineEdit(f);
        e->setText(codec::decode(text));
        e->setCursorPosition(0);
    }
}

void WidgetLetterFields::appendItem(Field f, const QByteArray &item)
{
    QComboBox *c = pickList(f);
    // A combo box chooses the first item added to an empty list and shows its
    // text; the letter's pick list keeps its shown text and chosen item.
    const int chosen = c->currentIndex();
    const QString shown = c->currentText();
    c->addItem(codec::decode(item));
    if (c->currentIndex() != chosen)
        c->setCurrentIndex(chosen);
    if (c->currentText() != shown)
        c->setEditText(shown);
}

void WidgetLetterFields::clearItems(Field f)
{
    QComboBox *c = pickList(f);
    const QString shown = c->currentText();
    c->clear();
    c->setEditText(shown);
}

void WidgetLetterFields::showItem0(Field f)
{
    QComboBox *c = pickList(f);
    if (c->count() == 0 || c->currentIndex() == 0)
        return;
    c->setCurrentIndex(0);
}

QList<QByteArray> WidgetLetterFields::items(Field f) const
{
    const QComboBox *c = pickList(f);
    QList<QByteArray> out;
    out.reserve(c->count());
    for (int i = 0; i < c->count(); ++i)
        out.append(codec::encodeOrThrow(c->itemText(i)));
    return out;
}

int WidgetLetterFields::entryCount(Field f) const
{
    return checkedList(f)->count();
}

QByteArray WidgetLetterFields::entry(Field f, int i) const
{
    const QListWidget *l = checkedList(f);
    if (i < 0 || i >= l->count())
        throw listIndexError(i);
    return codec::encodeOrThrow(l->item(i)->text());
}

void WidgetLetterFields::appendEntry(Field f, const QByteArray &text)
{
    auto *item = new QListWidgetItem(codec::decode(text));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    checkedList(f)->addItem(item);
}

bool WidgetLetterFields::unprinted(Field f, int i) const
{
    const QListWidget *l = checkedList(f);
    if (i < 0 || i >= l->count())
        throw listIndexError(i);
    return l->item(i)->checkState() == Qt::Checked;
}

void WidgetLetterFields::setUnprinted(Field f, int i, bool on)
{
    QListWidget *l = checkedList(f);
    if (i < 0 || i >= l->count())
        throw listIndexError(i);
    l->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

int WidgetLetterFields::lineCount(Field f) const
{
    return rows(f).count();
}

QByteArray WidgetLetterFields::line(Field f, int i) const
{
    BoxRows &r = rows(f);
    if (i < 0 || i >= r.count())
        throw listIndexError(i);
    return codec::encodeOrThrow(r.row(i));
}

void WidgetLetterFields::appendLine(Field f, const QByteArray &text)
{
    QTextDocument *doc = rows(f).box()->document();
    // characterCount() includes the paragraph separator that ends the last paragraph.
    const int chars = doc->characterCount();
    const bool freshRow = chars <= 1 || doc->characterAt(chars - 2) == QChar::ParagraphSeparator;
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    const QString decoded = codec::decode(text);
    cursor.insertText(freshRow ? decoded + u'\n' : u'\n' + decoded);
}

void WidgetLetterFields::caretToStart(Field f)
{
    QPlainTextEdit *box = rows(f).box();
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::Start);
    box->setTextCursor(cursor);
}

void WidgetLetterFields::clear(Field f)
{
    if (kindOf(f) == FieldKind::CheckedList)
        checkedList(f)->clear();
    else
        rows(f).box()->clear();
}

} // namespace mirelo
