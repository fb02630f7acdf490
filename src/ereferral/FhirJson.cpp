/*
 * Builds small FHIR JSON values from plain strings, each returned as a new object that the caller
 * nests into larger ones. The functions hold no state and check none of the codes, URLs or names
 * they are given.
 */
#include "ereferral/FhirJson.h"

#include <QJsonArray>
#include <QUuid>

#include <cstdlib>

namespace mirelo::fhir {

namespace {

// The sign is taken apart from the size, so that 32400 gives "+09:00" and -12600, which is 210
// minutes, gives "-03:30".
QString offsetText(int seconds)
{
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(QChar(seconds < 0 ? u'-' : u'+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString timeText(const QDateTime &t, bool milliseconds)
{
    const QString format =
        milliseconds ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz") : QStringLiteral("yyyy-MM-ddTHH:mm:ss");
    return t.toString(format) + offsetText(t.offsetFromUtc());
}

// Braces are left out because a UUID URN has none, while QUuid prints them by default.
QString newUrl()
{
    return QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QJsonObject reference(const QString &url)
{
    return {{QStringLiteral("reference"), url}};
}

QJsonObject coding(const QString &system, const QString &code, const QString &display)
{
    QJsonObject c{{QStringLiteral("system"), system}, {QStringLiteral("code"), code}};
    // Left out when empty, since FHIR allows no empty strings.
    if (!display.isEmpty())
        c[QStringLiteral("display")] = display;
    return c;
}

QJsonObject codeable(const QJsonObject &coding)
{
    return {{QStringLiteral("coding"), QJsonArray{coding}}};
}

// The key is a parameter because FHIR names the value's member after its type, as in "valueCode".
QJsonObject extension(const QString &url, const QString &valueKey, const QJsonValue &value)
{
    return {{QStringLiteral("url"), url}, {valueKey, value}};
}

QJsonObject identifier(const QString &system, const QString &value)
{
    return {{QStringLiteral("system"), system}, {QStringLiteral("value"), value}};
}

// When `parts` is given, the text comes from it and `text` is ignored, so text, family and given
// agree.
QJsonObject humanName(const QString &text, const std::optional<NameParts> &parts, const QString &representation)
{
    QJsonObject name{
        {QStringLiteral("extension"),
         QJsonArray{extension(QStringLiteral("http://hl7.org/fhir/StructureDefinition/iso21090-EN-representation"),
                              QStringLiteral("valueCode"), representation)}},
        {QStringLiteral("use"), QStringLiteral("official")},
        {QStringLiteral("text"), parts ? parts->text() : text},
    };
    if (parts) {
        name[QStringLiteral("family")] = parts->family;
        if (!parts->given.isEmpty())
            name[QStringLiteral("given")] = QJsonArray{parts->given};
    }
    return name;
}

} // namespace mirelo::fhir
