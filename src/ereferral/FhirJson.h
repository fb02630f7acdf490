#pragma once
// The small FHIR R4 JSON shapes the referral document is built of:
// references, codings, identifiers, extensions, names and times.

#include "ereferral/PersonName.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace mirelo::fhir {

// A FHIR dateTime or instant: seconds (and milliseconds) with the UTC offset.
QString timeText(const QDateTime &t, bool milliseconds);

// "urn:uuid:" and a new random UUID.
QString newUrl();

QJsonObject reference(const QString &url);
QJsonObject coding(const QString &system, const QString &code, const QString &display = {});
QJsonObject codeable(const QJsonObject &coding);
QJsonObject extension(const QString &url, const QString &valueKey, const QJsonValue &value);
QJsonObject identifier(const QString &system, const QString &value);

// A name in kanji (IDE) or kana (SYL): its text, and family and given when
// the parts are known (given only when there is one).
QJsonObject humanName(const QString &text, const std::optional<NameParts> &parts, const QString &representation);

} // namespace mirelo::fhir
