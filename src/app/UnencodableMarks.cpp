#include "app/UnencodableMarks.h"

#include "letter/TextCodec.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>

namespace mirelo {
namespace {

const QColor kMarkColor(255, 200, 200);

// The characters of a box's text that CP932 cannot hold. A paragraph or line
// separator is a line break of the box, not a character of the letter.
QString unencodableInBox(QString text)
{
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return codec::encode(text).unencodable;
}

QString noteFor(const QString &described)
{
    return QStringLiteral("Shift-JISで保存できない文字があります: %1").arg(described);
}

} // namespace

QString describeCharacters(const QString &characters, const QFont &font)
{
    const QFontMetrics metrics(font);
    QSet<char32_t> seen;
    QStringList parts;
    for (char32_t c : characters.toUcs4()) {
        if (seen.contains(c))
            continue;
        seen.insert(c);
        QString part = u'\'' + QString::fromUcs4(&c, 1) + u'\'';
        if (!metrics.inFontUcs4(c))
            part += QStringLiteral(" (U+%1)").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

UnencodableMarks::UnencodableMarks(QLineEdit *edit)
    : QObject(edit),
      m_edit(edit),
      m_control(edit),
      m_palette(edit->palette()),
      m_toolTip(edit->toolTip())
{
    connect(edit, &QLineEdit::textChanged, this, &UnencodableMarks::checkEdit);
}

UnencodableMarks::UnencodableMarks(QPlainTextEdit *box)
    : QObject(box),
      m_box(box),
      m_control(box),
      m_palette(box->palette()),
      m_toolTip(box->toolTip())
{
    connect(box->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { checkBox(position, added); });
}

void UnencodableMarks::checkEdit()
{
    showMark(codec::encode(m_edit->text()).unencodable);
}

void UnencodableMarks::checkBox(int position, int added)
{
    QTextDocument *doc = m_box->document();
    // Only new text can bring such a character; a mark already shown is looked
    // at again after every change, since the change may have removed it.
    if (!m_marked) {
        QTextCursor inserted(doc);
        inserted.setPosition(position);
        inserted.setPosition(std::min(position + added, doc->characterCount() - 1), QTextCursor::KeepAnchor);
        if (unencodableInBox(inserted.selectedText()).isEmpty())
            return;
    }
    QString characters;
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat format;
    format.setBackground(Qt::red);
    format.setForeground(Qt::white);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (unencodableInBox(text).isEmpty())
            continue;
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString one = text.mid(i, length);
            if (!unencodableInBox(one).isEmpty()) {
                characters += one;
                QTextEdit::ExtraSelection mark;
                mark.cursor = QTextCursor(doc);
                mark.cursor.setPosition(block.position() + int(i));
                mark.cursor.setPosition(block.position() + int(i + length), QTextCursor::KeepAnchor);
                mark.format = format;
                marks.append(mark);
            }
            i += length;
        }
    }
    m_box->setExtraSelections(marks);
    showMark(characters);
}

void UnencodableMarks::showMark(const QString &characters)
{
    if (characters.isEmpty()) {
        if (m_marked) {
            m_control->setPalette(m_palette);
            m_control->setToolTip(m_toolTip);
            m_marked = false;
        }
        return;
    }
    if (!m_marked) {
        m_palette = m_control->palette();
        m_toolTip = m_control->toolTip();
        // A box shows the characters themselves marked; a one-line edit is
        // marked as a whole, its characters being too small to find.
        if (m_edit) {
            QPalette marked = m_palette;
            marked.setColor(QPalette::Base, kMarkColor);
            m_control->setPalette(marked);
        }
        m_marked = true;
    }
    m_control->setToolTip(noteFor(describeCharacters(characters, m_control->font())));
}

} // namespace mirelo
