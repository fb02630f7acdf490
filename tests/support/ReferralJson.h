#pragma once
// Reading an electronic referral document back in tests and in the fuzz
// target: its resources, its sections by code and whether their texts are
// well-formed XHTML. Qt Core only, header only.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace mirelo::test {

// Every section of the Composition, sub-sections included, in document order.
inline QList<QJsonObject> referralSections(const QJsonObject &bundle)
{
    QList<QJsonObject> sections;
    const QJsonObject composition = bundle[QStringLiteral("entry")][0][QStringLiteral("resource")].toObject();
    QList<QJsonArray> pending{composition[QStringLiteral("section")].toArray()};
    while (!pending.isEmpty()) {
        for (const QJsonValue &v : pending.takeFirst()) {
            sections += v.toObject();
            if (v[QStringLiteral("section")].isArray())
                pending += v[QStringLiteral("section")].toArray();
        }
    }
    return sections;
}

// The section of `code` ("360"), or an empty object.
inline QJsonObject referralSection(const QJsonObject &bundle, const QString &code)
{
    for (const QJsonObject &s : referralSections(bundle)) {
        if (s[QStringLiteral("code")][QStringLiteral("coding")][0][QStringLiteral("code")].toString() == code)
            return s;
    }
    return {};
}

// The n-th resource (from 0) of a type, or an empty object.
inline QJsonObject referralResource(const QJsonObject &bundle, const QString &type, int n = 0)
{
    for (const QJsonValue &e : bundle[QStringLiteral("entry")].toArray()) {
        const QJsonObject r = e[QStringLiteral("resource")].toObject();
        if (r[QStringLiteral("resourceType")].toString() == type && n-- == 0)
            return r;
    }
    return {};
}

// Whether a section's div is one well-formed XHTML element, a div in the
// XHTML namespace; `error` says why not.
inline bool isWellFormedDiv(const QString &div, QString *error = nullptr)
{
    QXmlStreamReader xml(div);
    if (!xml.readNextStartElement() || xml.name() != u"div" || xml.namespaceUri() != u"http://www.w3.org/1999/xhtml") {
        if (error)
            *error = QStringLiteral("no XHTML div at the start");
        return false;
    }
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError() && error)
        *error = xml.errorString();
    return !xml.hasError();
}

// The texts of a section's div, its <br/> and <p> as line ends, entities
// read: what a reader of the document sees.
inline QStringList divLines(const QString &div)
{
    QStringList lines{QString()};
    QXmlStreamReader xml(div);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters())
            lines.last() += xml.text();
        else if (xml.isStartElement() && (xml.name() == u"br" || (xml.name() == u"p" && !lines.last().isEmpty())))
            lines += QString();
    }
    return lines;
}

} // namespace mirelo::test
