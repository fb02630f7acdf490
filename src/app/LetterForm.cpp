#include "app/LetterForm.h"

#include "app/LineBreaks.h"
#include "app/OneLineInput.h"
#include "app/UnencodableMarks.h"
#include "layout/BoxRows.h"
#include "layout/Fonts.h"
#include "letter/FieldCaption.h"
#include "letter/TextCodec.h"
#include "letter/UnholdableCharacters.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>

namespace mirelo {
namespace {

// A pick-list item or a checked-list entry keeps the bytes it was given, and
// the text they showed as, in these roles.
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

// The style of the checked lists: their check boxes fit the 12-pixel rows,
// where the usual ones would be cut at top and bottom.
class SmallCheckBoxes : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
            return kListRowHeight - 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Rows of the designed height, made taller only where the face in use would
// lose the bottoms of its glyphs in them.
class ListRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(),
                std::max(kListRowHeight, QFontMetrics(option.font).height())};
    }
};

QString numbered(Field f, int i)
{
    return QStringLiteral("%1 %2行目").arg(fieldCaption(f)).arg(i + 1);
}

} // namespace

// What letter() gathers while it encodes the fields: every character CP932
// cannot hold, with the field (and row) it stands in and what to do about it.
class LetterForm::Encoder {
public:
    QByteArray encode(const QString &text, const QString &where)
    {
        const Result<QByteArray> bytes = codec::encode(text);
        if (bytes)
            return *bytes;
        for (const QString &advice : bytes.messages())
            m_found << QStringLiteral("%1: %2").arg(where, advice);
        return codec::encodeHoldable(text);
    }
    // The letter, or the message that names them all.
    Result<Letter> result(Letter letter) const
    {
        if (m_found.isEmpty())
            return letter;
        return Failure((QStringList{unholdableHeading()} + m_found).join(u'\n'));
    }

private:
    QStringList m_found;
};

// One multi-line box: its rows, laid out per paragraph by the one row function
// at the width the box's own document layout uses (the box's width less its
// frame and the document's margins), with the document's font, so that they
// break where the box breaks them. The width is taken from the box's
// geometry rather than from its viewport, which a hidden box lays out only
// when it is first shown. The rows are cached per paragraph and laid out
// again only from the first paragraph that changed.
//
// The box also remembers the text show() put in and the bytes it came from;
// while the box shows exactly that text, a row is given back as its bytes.
class LetterForm::Box : public QObject {
public:
    Box(QPlainTextEdit *box, bool wraps) : m_box(box), m_wraps(wraps)
    {
        connect(box->document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int) { forgetFrom(position); });
    }

    QPlainTextEdit *widget() const { return m_box; }

    // The rows, as texts; a last row that is empty is no row.
    QList<QString> rows()
    {
        update();
        QList<QString> texts;
        texts.reserve(m_rows.size());
        for (const Row &r : m_rows)
            texts.append(r.text);
        if (!texts.isEmpty() && texts.last().isEmpty() && m_rows.last().lastOfText)
            texts.removeLast();
        return texts;
    }

    // The rows, counted up to `enough`: exact while there are fewer, else
    // `enough`. Only the paragraphs that hold them are laid out.
    int rowCount(int enough)
    {
        update(enough);
        const bool emptyLast = !m_rows.isEmpty() && m_rows.last().text.isEmpty() && m_rows.last().lastOfText;
        return std::min(enough, int(m_rows.size()) - (emptyLast ? 1 : 0));
    }

    // Lays out at most `paragraphs` more paragraphs; true once every one is.
    bool layOutMore(int paragraphs)
    {
        const int target = std::min(int(m_firstRow.size()) + paragraphs, m_box->document()->blockCount());
        update(std::numeric_limits<int>::max(), target);
        return m_firstRow.size() == m_box->document()->blockCount();
    }

    // The rows as bytes: cut from the bytes show() put in while the box shows
    // them, encoded otherwise.
    QList<QByteArray> rowBytes(Field f, Encoder &encoder)
    {
        const QList<QString> texts = rows();
        QList<QByteArray> out;
        out.reserve(texts.size());
        const bool remembered = m_box->document()->toPlainText() == m_shownText;
        for (int i = 0; i < texts.size(); ++i) {
            if (remembered) {
                const Row &r = m_rows[i];
                const qsizetype from = m_byteOffsets[r.position];
                out.append(m_shownBytes.mid(from, m_byteOffsets[r.position + r.text.size()] - from));
            } else {
                out.append(encoder.encode(texts[i], numbered(f, i)));
            }
        }
        return out;
    }

    // Shows the rows as the box's text, one paragraph each, and remembers
    // their bytes.
    void show(const QList<QByteArray> &rows)
    {
        QByteArray bytes;
        for (const QByteArray &row : rows)
            bytes += row + '\n';
        m_shownBytes = bytes;
        m_shownText = codec::decodeWithOffsets(bytes, m_byteOffsets);
        // A CR decodes to a CR, which the box takes for a paragraph break:
        // the box then no longer shows the decoded text, and such rows are
        // encoded anew.
        m_box->setPlainText(m_shownText);
        QTextCursor start(m_box->document());
        m_box->setTextCursor(start);
    }

private:
    struct Row {
        int position = 0;        // document position of the row's first character
        QString text;            // without a line separator that ends it
        bool lastOfText = false; // the row of the document's last paragraph
    };

    void forgetFrom(int position)
    {
        QTextBlock block = m_box->document()->findBlock(position);
        const int number = block.isValid() ? block.blockNumber() : m_box->document()->blockCount() - 1;
        if (number < m_firstRow.size()) {
            m_rows.resize(m_firstRow[number]);
            m_firstRow.resize(number);
        }
    }

    // Lays out paragraphs from the first not yet laid out until more than
    // `enough` rows (the empty last row aside) or `paragraphs` paragraphs are
    // known, or all of them.
    void update(int enough = std::numeric_limits<int>::max(), int paragraphs = std::numeric_limits<int>::max())
    {
        const QTextDocument *doc = m_box->document();
        const BoxFormat format{doc->defaultFont(), m_box->contentsRect().width() - 2 * doc->documentMargin(), m_wraps};
        if (format.width != m_format.width || format.font != m_format.font) {
            m_rows.clear();
            m_firstRow.clear();
            m_format = format;
        }
        const int blocks = doc->blockCount();
        if (m_firstRow.size() == blocks)
            return;
        for (QTextBlock block = doc->findBlockByNumber(int(m_firstRow.size()));
             block.isValid() && m_rows.size() <= enough && m_firstRow.size() < paragraphs; block = block.next()) {
            m_firstRow.append(int(m_rows.size()));
            const QString text = block.text();
            for (const RowSpan &r : paragraphRows(text, m_format))
                m_rows.append({block.position() + r.start, text.mid(r.start, r.length), !block.next().isValid()});
        }
    }

    QPlainTextEdit *m_box;
    bool m_wraps;
    BoxFormat m_format{QFont(), -1, true};
    QList<Row> m_rows;     // rows of the paragraphs [0, m_firstRow.size())
    QList<int> m_firstRow; // per paragraph: the index of its first row

    QString m_shownText;            // what show() put in, each row ended by LF
    QByteArray m_shownBytes;        // the bytes it came from
    QList<qsizetype> m_byteOffsets; // per UTF-16 position of m_shownText, and its end
};

LetterForm::LetterForm(QWidget *window) : QObject(window)
{
    build(window);
}

LetterForm::~LetterForm() = default;

void LetterForm::build(QWidget *window)
{
    // Every control is made a child of the window at once, so that it has the
    // window's font from the start: a control made without a parent lays out
    // its text in the application's default face first, which loads a second
    // face and asks fontconfig for its fallbacks at every start.
    auto *checkStyle = new SmallCheckBoxes;
    checkStyle->setParent(this);
    QWidget *previous = nullptr;
    for (const ControlSpec &design : windowControls()) {
        QWidget *w = nullptr;
        const int key = int(design.field);
        switch (design.kind) {
        case ControlKind::Edit: {
            auto *e = new QLineEdit(window);
            e->setMaxLength(std::numeric_limits<int>::max()); // no field has a length limit
            e->setValidator(new OneLineValidator(e));
            // The patient number names the export and the saved letter: digits
            // and letters typed full-width by an input method count as ASCII,
            // and the input method is asked for Latin input.
            const bool number = design.field == Field::PatientNumber;
            new OneLineInput(e, number ? EnteredForm::AsciiAlphaDigits : EnteredForm::AsGiven);
            if (number)
                e->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
            new UnencodableMarks(e);
            m_edits.insert(key, e);
            w = e;
            break;
        }
        case ControlKind::PickList: {
            auto *c = new QComboBox(window);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            c->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
            c->lineEdit()->setValidator(new OneLineValidator(c->lineEdit()));
            new OneLineInput(c->lineEdit(), EnteredForm::AsGiven);
            new UnencodableMarks(c->lineEdit());
            c->setItemDelegate(new ListRowHeight(c));
            m_pickLists.insert(key, c);
            w = c;
            break;
        }
        case ControlKind::CheckedList: {
            auto *l = new QListWidget(window);
            l->setItemDelegate(new ListRowHeight(l));
            l->setUniformItemSizes(true);
            l->setStyle(checkStyle);
            m_checkedLists.insert(key, l);
            w = l;
            break;
        }
        case ControlKind::Box: {
            auto *m = new QPlainTextEdit(window);
            if (design.fontPixels != 12)
                m->setFont(windowFont(design.fontPixels));
            const bool wraps = boxFormat(design.field).wraps;
            m->setLineWrapMode(wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            m->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m->setTabChangesFocus(true); // Tab moves on, as in every other control
            new ParagraphBreakKeys(m);
            new UnencodableMarks(m);
            m_boxes.insert(key, std::make_shared<Box>(m, wraps));
            const Field field = design.field;
            connect(m, &QPlainTextEdit::textChanged, this, [this, field] { emit rowsChanged(field); });
            w = m;
            break;
        }
        case ControlKind::Button: {
            auto *b = new QPushButton(design.caption, window);
            b->setAccessibleName(design.caption);
            m_buttons.insert(int(design.command), b);
            w = b;
            break;
        }
        }
        w->setObjectName(QLatin1String(design.name));
        w->setGeometry(design.geometry);
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // Labels size themselves to their text, from their designed top-left
    // corner. Each names its control: the control's buddy, whose accessible
    // name is the caption, so that a screen reader or an automation tool
    // tells one field from another (a pick list's edit part too).
    for (const LabelSpec &design : windowLabels()) {
        auto *l = new QLabel(design.caption, window);
        l->setObjectName(QLatin1String(design.name));
        l->setGeometry(design.geometry);
        const QSize need = l->sizeHint();
        l->resize(std::max(design.geometry.width(), need.width()), std::max(design.geometry.height(), need.height()));
        QWidget *named = window->findChild<QWidget *>(QLatin1String(design.control), Qt::FindDirectChildrenOnly);
        Q_ASSERT_X(named, "LetterForm", "a label names a control of the layout");
        if (!named)
            continue;
        l->setBuddy(named);
        named->setAccessibleName(design.caption);
        if (auto *c = qobject_cast<QComboBox *>(named))
            c->lineEdit()->setAccessibleName(design.caption);
    }
}

QLineEdit *LetterForm::lineEdit(Field f) const
{
    QLineEdit *e = m_edits.value(int(f));
    Q_ASSERT_X(e, "LetterForm", "a single-line field");
    return e;
}

QComboBox *LetterForm::pickList(Field f) const
{
    QComboBox *c = m_pickLists.value(int(f));
    Q_ASSERT_X(c, "LetterForm", "a pick-list field");
    return c;
}

QListWidget *LetterForm::checkedList(Field f) const
{
    QListWidget *l = m_checkedLists.value(int(f));
    Q_ASSERT_X(l, "LetterForm", "a checked-list field");
    return l;
}

LetterForm::Box &LetterForm::box(Field f) const
{
    const std::shared_ptr<Box> b = m_boxes.value(int(f));
    Q_ASSERT_X(b, "LetterForm", "a multi-line field");
    return *b;
}

QWidget *LetterForm::control(Field f) const
{
    switch (kindOf(f)) {
    case FieldKind::SingleLine: return lineEdit(f);
    case FieldKind::PickList: return pickList(f);
    case FieldKind::CheckedList: return checkedList(f);
    case FieldKind::MultiLine: return box(f).widget();
    }
    return nullptr;
}

QPushButton *LetterForm::button(WindowCommand command) const
{
    return m_buttons.value(int(command));
}

void LetterForm::setPickLists(const PickLists &lists)
{
    for (Field f : letterFields()) {
        if (kindOf(f) != FieldKind::PickList)
            continue;
        QComboBox *c = pickList(f);
        // A combo box chooses the first item added to an empty list and shows
        // its text; the letter's pick list keeps its shown text.
        const QString shown = c->currentText();
        c->clear();
        for (const QByteArray &item : lists.items(f)) {
            const QString decoded = codec::decode(item);
            c->addItem(decoded);
            c->setItemData(c->count() - 1, item, kBytesRole);
            c->setItemData(c->count() - 1, decoded, kShownRole);
        }
        c->setCurrentIndex(-1);
        c->setEditText(shown);
    }
}

void LetterForm::setWorkFolder(const QByteArray &workFolder)
{
    QLineEdit *e = lineEdit(Field::WorkFolderDisplay);
    e->setText(codec::decode(workFolder));
    e->setCursorPosition(0);
}

void LetterForm::show(const Letter &letter, const QList<Field> &which)
{
    for (Field f : which) {
        switch (kindOf(f)) {
        case FieldKind::SingleLine:
        case FieldKind::PickList: {
            const QByteArray &bytes = letter.text(f);
            const QString decoded = codec::decode(bytes);
            m_shownTexts.insert(int(f), {decoded, bytes});
            // A text shows from its beginning, as a typed one would after the
            // caret went home.
            QLineEdit *e = kindOf(f) == FieldKind::PickList ? pickList(f)->lineEdit() : lineEdit(f);
            if (kindOf(f) == FieldKind::PickList)
                pickList(f)->setEditText(decoded); // the chosen item stays as it was
            else
                e->setText(decoded);
            e->setCursorPosition(0);
            break;
        }
        case FieldKind::CheckedList: {
            QListWidget *l = checkedList(f);
            l->clear();
            for (const Entry &entry : letter.entries(f)) {
                auto *item = new QListWidgetItem(codec::decode(entry.text));
                rememberBytes(item, entry.text);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(entry.unprinted ? Qt::Checked : Qt::Unchecked);
                l->addItem(item);
            }
            break;
        }
        case FieldKind::MultiLine: box(f).show(letter.rows(f)); break;
        }
    }
}

std::optional<QByteArray> LetterForm::text(Field f) const
{
    const bool pick = kindOf(f) == FieldKind::PickList;
    const QString shown = pick ? pickList(f)->currentText() : lineEdit(f)->text();
    const auto put = m_shownTexts.constFind(int(f));
    if (put != m_shownTexts.cend() && put->shown == shown)
        return put->bytes;
    if (pick) {
        // An item chosen from the list gives the bytes it was added with.
        const QComboBox *c = pickList(f);
        const int chosen = c->currentIndex();
        if (chosen >= 0 && c->itemText(chosen) == shown) {
            if (auto bytes = rememberedBytes(c->itemData(chosen, kBytesRole), c->itemData(chosen, kShownRole), shown))
                return bytes;
        }
    }
    Result<QByteArray> bytes = codec::encode(shown);
    if (!bytes)
        return std::nullopt;
    return std::move(bytes).value();
}

Result<Letter> LetterForm::letter() const
{
    Encoder encoder;
    Letter read = readLetter(encoder);
    return encoder.result(std::move(read));
}

Letter LetterForm::holdableLetter() const
{
    Encoder encoder;
    return readLetter(encoder);
}

Letter LetterForm::readLetter(Encoder &encoder) const
{
    Letter out;
    for (Field f : letterFields()) {
        switch (kindOf(f)) {
        case FieldKind::SingleLine:
        case FieldKind::PickList: {
            if (std::optional<QByteArray> bytes = text(f)) {
                out.text(f) = *bytes;
            } else {
                const QString shown =
                    kindOf(f) == FieldKind::PickList ? pickList(f)->currentText() : lineEdit(f)->text();
                out.text(f) = encoder.encode(shown, fieldCaption(f));
            }
            break;
        }
        case FieldKind::CheckedList: {
            const QListWidget *l = checkedList(f);
            for (int i = 0; i < l->count(); ++i) {
                const QListWidgetItem *item = l->item(i);
                const auto bytes = rememberedBytes(item->data(kBytesRole), item->data(kShownRole), item->text());
                out.entries(f).append(
                    {bytes ? *bytes : encoder.encode(item->text(), numbered(f, i)), item->checkState() == Qt::Checked});
            }
            break;
        }
        case FieldKind::MultiLine: out.rows(f) = box(f).rowBytes(f, encoder); break;
        }
    }
    // Read by nothing, but a field of the window all the same.
    const QLineEdit *folder = lineEdit(Field::WorkFolderDisplay);
    encoder.encode(folder->text(), fieldCaption(Field::WorkFolderDisplay));
    return out;
}

QStringList LetterForm::shownTexts(const QList<Field> &which) const
{
    QStringList texts;
    for (Field f : which) {
        switch (kindOf(f)) {
        case FieldKind::SingleLine: texts << lineEdit(f)->text(); break;
        case FieldKind::PickList: texts << pickList(f)->currentText(); break;
        case FieldKind::CheckedList: {
            const QListWidget *l = checkedList(f);
            texts << QString::number(l->count());
            for (int i = 0; i < l->count(); ++i)
                texts << l->item(i)->text();
            break;
        }
        case FieldKind::MultiLine: texts << box(f).widget()->toPlainText(); break;
        }
    }
    return texts;
}

int LetterForm::rowCount(Field f, int enough) const
{
    return box(f).rowCount(enough);
}

bool LetterForm::layOutRows(Field f, int paragraphs) const
{
    return box(f).layOutMore(paragraphs);
}

} // namespace mirelo
