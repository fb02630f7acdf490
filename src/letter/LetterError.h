#pragma once
// The system's own failures: an error with the exact text shown in the error box.

#include <QByteArray>
#include <QString>
#include <exception>

namespace mirelo {

class LetterError : public std::exception {
public:
    explicit LetterError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// "'%s' は数値ではありません", raised by the integer conversion.
LetterError conversionError(const QByteArray &text);

// "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)", raised by a list index out of range.
LetterError listIndexError(qsizetype index);

} // namespace mirelo
