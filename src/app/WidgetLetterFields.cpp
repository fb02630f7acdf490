#include "app/WidgetLetterFields.h"

#include "letter/FieldCaption.h"
#include "letter/LetterError.h"
#include "app/LineBreaks.h"
#include "letter/TextCodec.h"
#include "app/UnencodableMarks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <optional>

namespace mirelo {
namespace {

// A field used through an operation of another kind: a fault in the calling
// code, never something a physician could cause or act on.
[[noreturn]] void wrongKind(Field f, const char *kind)
{
    qFatal("%s is not bound as a %s", fieldName(f), kind);
}

// A pick-list item or a checked-list entry keeps the bytes a command gave it,
// and the text they showed as, in these roles.
constexpr int kBytesRole = Qt::UserRole;
constexpr int kShownRole = Qt::UserRole + 1;

void rememberBytes(QListWidgetItem *item, const QByteArray &bytes)
{
    item->setData(kBytesRole, bytes);
    item->setData(kShownRole, item->text());
}

// The remembered bytes while the text still shows as it did.
std::optional<QByteArray> rememberedBytes(const QVariant &bytes, const QVariant &shown, const QString &text)
{
    if (!bytes.isValid() || shown.toString() != text)
        return std::nullopt;
    return bytes.toByteArray();
}

} // namespace

// The displayed rows of one multi-line box. Rows are laid out with a
// QTextLayout per paragraph at the width the box's own document layout uses
// (the viewport's width less the document margins on both sides), with the
// document's font and text option, so they break where the box breaks them.
// The viewport width is taken from the box's geometry rather than from the
// viewport widget, which a hidden box lays out only when it is first shown.
//
// A line separator inside a paragraph (pasted, or given by an input method)
// breaks the row there, as the box shows it, and is not part of the row.
//
// The box also remembers the text that commands put in (appended lines) and
// the bytes it came from; while the box shows exactly that text, a row is
// given back as its original bytes.
class WidgetLetterFields::BoxRows : public QObject {
public:
    explicit BoxRows(QPlainTextEdit *box) : m_box(box)
    {
        connect(box->document(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
            forgetFrom(position);
            m_commandTextToCheck = true;
        });
        forgetCommandText();
    }

    QPlainTextEdit *box() const { return m_box; }

    int count()
    {
        update();
        // An empty last row (the text ends with a line break, or the box is
        // empty) is not a line.
        const bool emptyLast = !m_rows.isEmpty() && m_rows.last().length == 0;
        return int(m_rows.size()) - (emptyLast ? 1 : 0);
    }

    QString row(int i)
    {
        update();
        return m_rows[i].text;
    }

    // The row's original bytes when the box still shows what commands put in.
    std::optional<QByteArray> commandBytes(int i)
    {
        update();
        if (!showsCommandText())
            return std::nullopt;
        const Row &r = m_rows[i];
        if (r.start + r.length >= m_byteOffsets.size())
            return std::nullopt;
        const qsizetype from = m_byteOffsets[r.start];
        return m_commandBytes.mid(from, m_byteOffsets[r.start + r.length] - from);
    }

    // Puts text at the end of the box as appendLine does, remembering its bytes.
    void append(const QByteArray &bytes)
    {
        const bool remembered = showsCommandText();
        QTextDocument *doc = m_box->document();
        // characterCount() includes the paragraph separator that ends the last paragraph.
        const int chars = doc->characterCount();
        const bool freshRow = chars <= 1 || doc->characterAt(chars - 2) == QChar::ParagraphSeparator;
        QList<qsizetype> offsets;
        const QString decoded = codec::decodeWithOffsets(bytes, offsets);
        QTextCursor cursor(doc);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(freshRow ? decoded + u'\n' : u'\n' + decoded);
        // A CR becomes a paragraph break in the box, so the box no longer
        // shows the decoded text; such bytes are encoded anew.
        if (!remembered || decoded.contains(u'\r')) {
            m_commandBytesValid = false;
            return;
        }
        // Offsets run per UTF-16 position of the remembered text, and one for its end.
        const qsizetype base = m_commandBytes.size() + (freshRow ? 0 : 1);
        m_byteOffsets.removeLast();
        if (!freshRow) {
            m_byteOffsets.append(m_commandBytes.size());
            m_commandText += u'\n';
            m_commandBytes += '\n';
        }
        for (qsizetype o : offsets)
            m_byteOffsets.append(base + o);
        m_commandText += decoded;
        m_commandBytes += bytes;
        if (freshRow) {
            m_commandText += u'\n';
            m_commandBytes += '\n';
            m_byteOffsets.append(m_commandBytes.size());
        }
        m_commandTextToCheck = false;
    }

    void clear()
    {
        m_box->clear();
        forgetCommandText();
    }

private:
    struct Row {
        int start = 0;  // document position of the row's first character
        int length = 0; // without a line separator that ends it
        QString text;
    };

    void forgetCommandText()
    {
        m_commandText.clear();
        m_commandBytes.clear();
        m_byteOffsets = {0};
        m_commandBytesValid = m_box->document()->isEmpty();
        m_commandTextToCheck = false;
        m_showsCommandText = true;
    }

    // Whether the box shows exactly the text commands put in; looked at again
    // only after a change that was not a command's.
    bool showsCommandText()
    {
        if (!m_commandBytesValid)
            return false;
        if (m_commandTextToCheck) {
            m_showsCommandText = m_box->document()->toPlainText() == m_commandText;
            m_commandTextToCheck = false;
        }
        return m_showsCommandText;
    }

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
        for (QTextBlock block = doc->findBlockByNumber(int(m_firstRow.size())); block.isValid(); block = block.next()) {
            m_firstRow.append(int(m_rows.size()));
            const QString text = block.text();
            if (text.isEmpty()) {
                m_rows.append({block.position(), 0, QString()});
                continue;
            }
            QTextLayout layout(text, m_font);
            layout.setTextOption(m_option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLeadingIncluded(true);
                line.setLineWidth(lineWidth);
                int length = line.textLength();
                if (length > 0 && text[line.textStart() + length - 1] == QChar::LineSeparator)
                    --length;
                m_rows.append({block.position() + line.textStart(), length, text.mid(line.textStart(), length)});
            }
            layout.endLayout();
        }
    }

    QPlainTextEdit *m_box;
    QList<Row> m_rows;     // rows of the paragraphs [0, m_firstRow.size())
    QList<int> m_firstRow; // per paragraph: the index of its first row
    int m_width = -1;
    QFont m_font;
    QTextOption m_option;

    QString m_commandText;             // what commands put in, paragraphs ended by LF
    QByteArray m_commandBytes;         // the bytes it came from
    QList<qsizetype> m_byteOffsets;    // per UTF-16 position of m_commandText, and its end
    bool m_commandBytesValid = true;   // false once a command added to text the user had changed
    bool m_commandTextToCheck = false; // a change since the last look
    bool m_showsCommandText = true;
};

WidgetLetterFields::WidgetLetterFields() = default;
WidgetLetterFields::~WidgetLetterFields() = default;

void WidgetLetterFields::bind(Field f, QLineEdit *edit)
{
    if (kindOf(f) != FieldKind::SingleLine)
        wrongKind(f, "single-line text");
    m_edits.insert(int(f), edit);
    edit->setValidator(new OneLineValidator(edit));
    new UnencodableMarks(edit);
}

void WidgetLetterFields::bind(Field f, QComboBox *pickList)
{
    if (kindOf(f) != FieldKind::PickList)
        wrongKind(f, "pick list");
    m_pickLists.insert(int(f), pickList);
    QLineEdit *edit = pickList->lineEdit();
    if (!edit)
        wrongKind(f, "editable pick list");
    edit->setValidator(new OneLineValidator(edit));
    new UnencodableMarks(edit);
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
    new ParagraphBreakKeys(box);
    new UnencodableMarks(box);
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

QByteArray WidgetLetterFields::encoded(const QString &shown) const
{
    codec::Encoded e = codec::encode(shown);
    if (!e.ok())
        throwUnencodable();
    return e.bytes;
}

// Names every character CP932 cannot hold, in every field, so that one round
// of corrections is enough.
void WidgetLetterFields::throwUnencodable() const
{
    QStringList found;
    auto look = [&](const QString &where, const QString &text, const QWidget *control) {
        const QString characters = codec::encode(text).unencodable;
        if (!characters.isEmpty())
            found << QStringLiteral("%1: %2").arg(where, describeCharacters(characters, control->font()));
    };
    auto numbered = [](Field f, int i) { return QStringLiteral("%1 %2行目").arg(fieldCaption(f)).arg(i + 1); };
    QList<Field> fields = letterFields();
    fields.append(Field::WorkFolderDisplay); // read by nothing, but a field of the window all the same
    for (Field f : fields) {
        if (const QLineEdit *e = m_edits.value(int(f))) {
            look(fieldCaption(f), e->text(), e);
        } else if (const QComboBox *c = m_pickLists.value(int(f))) {
            look(fieldCaption(f), c->currentText(), c);
        } else if (const QListWidget *l = m_checkedLists.value(int(f))) {
            for (int i = 0; i < l->count(); ++i)
                look(numbered(f, i), l->item(i)->text(), l);
        } else if (m_boxes.contains(int(f))) {
            BoxRows &r = rows(f);
            for (int i = 0, n = r.count(); i < n; ++i)
                look(numbered(f, i), r.row(i), r.box());
        }
    }
    Q_ASSERT_X(!found.isEmpty(), "WidgetLetterFields", "a field that cannot be encoded is a letter field");
    throw LetterError(
        QStringLiteral("Shift-JISで保存できない文字があります。次の文字を消すか別の文字に直してください。\n")
        + found.join(u'\n'));
}

QByteArray WidgetLetterFields::text(Field f) const
{
    const bool pick = kindOf(f) == FieldKind::PickList;
    const QString shown = pick ? pickList(f)->currentText() : lineEdit(f)->text();
    const auto put = m_commandTexts.constFind(int(f));
    if (put != m_commandTexts.cend() && put->shown == shown)
        return put->bytes;
    if (pick) {
        // An item chosen from the list gives the bytes it was added with.
        const QComboBox *c = pickList(f);
        const int chosen = c->currentIndex();
        if (chosen >= 0 && c->itemText(chosen) == shown) {
            if (auto bytes = rememberedBytes(c->itemData(chosen, kBytesRole), c->itemData(chosen, kShownRole), shown))
                return *bytes;
        }
    }
    return encoded(shown);
}

void WidgetLetterFields::setText(Field f, const QByteArray &text)
{
    const QString decoded = codec::decode(text);
    m_commandTexts.insert(int(f), {decoded, text});
    // A text put in by a command shows from its beginning, as a typed one would
    // after the caret went home.
    if (kindOf(f) == FieldKind::PickList) {
        QComboBox *c = pickList(f);
        c->setEditText(decoded); // the chosen item stays as it was
        if (QLineEdit *edit = c->lineEdit())
            edit->setCursorPosition(0);
    } else {
        QLineEdit *e = lineEdit(f);
        e->setText(decoded);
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
    const QString decoded = codec::decode(item);
    c->addItem(decoded);
    c->setItemData(c->count() - 1, item, kBytesRole);
    c->setItemData(c->count() - 1, decoded, kShownRole);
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
    // The edit part now shows item 0, whose bytes are the item's.
    m_commandTexts.remove(int(f));
}

QList<QByteArray> WidgetLetterFields::items(Field f) const
{
    const QComboBox *c = pickList(f);
    QList<QByteArray> out;
    out.reserve(c->count());
    for (int i = 0; i < c->count(); ++i) {
        const QString text = c->itemText(i);
        const auto bytes = rememberedBytes(c->itemData(i, kBytesRole), c->itemData(i, kShownRole), text);
        out.append(bytes ? *bytes : encoded(text));
    }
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
    const QListWidgetItem *item = l->item(i);
    const auto bytes = rememberedBytes(item->data(kBytesRole), item->data(kShownRole), item->text());
    return bytes ? *bytes : encoded(item->text());
}

void WidgetLetterFields::appendEntry(Field f, const QByteArray &text)
{
    auto *item = new QListWidgetItem(codec::decode(text));
    rememberBytes(item, text);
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
    if (auto bytes = r.commandBytes(i))
        return *bytes;
    return encoded(r.row(i));
}

void WidgetLetterFields::appendLine(Field f, const QByteArray &text)
{
    rows(f).append(text);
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
        rows(f).clear();
}

} // namespace mirelo
