#include "ereferral/ClinicContact.h"

#include "ereferral/AddressParts.h"
#include "ereferral/DocumentText.h"

#include <QRegularExpression>

#include <array>

namespace mirelo {

namespace {

struct Keyword {
    const char16_t *word; // after NFKC, upper case
    const char *system;
};
constexpr std::array<Keyword, 6> kKeywords{{
    {u"TEL", "phone"},
    {u"電話", "phone"},
    {u"FAX", "fax"},
    {u"ファクシミリ", "fax"},
    {u"ファックス", "fax"},
    {u"ファクス", "fax"},
}};

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isDash(QChar c)
{
    return c == u'-' || c == u'‐' || c == u'−' || c == u'ー' || c == u'―' || c == u'‑';
}

// The keyword at `at` of the upper-cased row, if one starts there.
const Keyword *keywordAt(const QString &row, qsizetype at)
{
    for (const Keyword &k : kKeywords) {
        if (QStringView(row).sliced(at).startsWith(QString::fromUtf16(k.word)))
            return &k;
    }
    return nullptr;
}

// The numbers of a telecom row, each given to the keywords before it; a
// number with no keyword of its own goes to the last one seen.
QList<Telecom> rowTelecoms(const QString &row)
{
    QList<Telecom> telecoms;
    QStringList pending;
    QString last;
    for (qsizetype i = 0; i < row.size();) {
        if (const Keyword *k = keywordAt(row, i)) {
            pending += QString::fromLatin1(k->system);
            last = pending.last();
            i += QString::fromUtf16(k->word).size();
            continue;
        }
        if (!isDigit(row[i]) && row[i] != u'(') {
            ++i;
            continue;
        }
        QString number;
        for (; i < row.size() && (isDigit(row[i]) || row[i] == u'(' || row[i] == u')' || isDash(row[i])); ++i)
            number += isDash(row[i]) ? QChar(u'-') : row[i];
        while (!number.isEmpty() && !isDigit(number.back()))
            number.chop(1);
        if (number.isEmpty())
            continue;
        for (const QString &system : pending.isEmpty() ? QStringList{last} : pending)
            telecoms += Telecom{system, number};
        pending.clear();
    }
    return telecoms;
}

// The e-mail and web addresses in a row (after NFKC, so full-width ones
// too), in their order.
QList<Telecom> netTelecoms(const QString &folded)
{
    static const QRegularExpression address(QStringLiteral(
        R"((?<email>[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)+)|(?<url>(?:https?://|www\.)[\x21-\x7E]+))"));
    QList<Telecom> telecoms;
    for (const QRegularExpressionMatch &m : address.globalMatch(folded)) {
        if (m.hasCaptured(u"email"))
            telecoms += Telecom{QStringLiteral("email"), m.captured(u"email")};
        else
            telecoms += Telecom{QStringLiteral("url"), m.captured(u"url")};
    }
    return telecoms;
}

} // namespace

ClinicContact clinicContact(const QStringList &rows)
{
    ClinicContact contact;
    QStringList addressRows;
    for (const QString &text : rows) {
        const QString row = withoutEndBlanks(text);
        // NFKC: ＴＥＬ and ℡ as TEL, full-width digits as digits.
        const QString folded = row.normalized(QString::NormalizationForm_KC);
        if (keywordAt(folded.toUpper(), 0))
            contact.telecoms += rowTelecoms(folded.toUpper());
        else if (const QList<Telecom> net = netTelecoms(folded); !net.isEmpty())
            contact.telecoms += net;
        else if (!row.isEmpty())
            addressRows += row;
    }
    const SplitAddress address = splitAddress(addressRows.join(u' '));
    contact.addressText = address.text;
    contact.postalCode = address.postalCode;
    return contact;
}

} // namespace mirelo
