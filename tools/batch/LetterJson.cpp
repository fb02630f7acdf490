/*
 * Writes a letter, its pick lists and the run's paths as one JSON object. Small helpers turn each
 * value into JSON text, and letterJson() joins these under their names in a fixed order. Stored
 * texts are decoded from CP932 on the way.
 */
#include "LetterJson.h"

#include "letter/TextCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace mirelo::batch {
namespace {

// Keys keep the order of the field table, so the object is written by hand;
// values go through QJsonDocument for their escaping.
QByteArray jsonValue(const QJsonValue &v)
{
    // QJsonDocument takes only an array or object at the top, so the value is wrapped in an array
    // and the brackets are cut off again: ["a"] becomes "a".
    QByteArray array = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return array.sliced(1, array.size() - 2);
}

QByteArray str(const QByteArray &cp932)
{
    return jsonValue(codec::decode(cp932));
}

QByteArray stringList(const QList<QByteArray> &texts)
{
    QJsonArray a;
    for (const QByteArray &t : texts)
        a.append(codec::decode(t));
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

QByteArray entryList(const QList<Entry> &entries)
{
    QJsonArray a;
    for (const Entry &e : entries)
        a.append(
            QJsonObject{{QStringLiteral("text"), codec::decode(e.text)}, {QStringLiteral("unprinted"), e.unprinted}});
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

} // namespace

QByteArray letterJson(const Letter &letter, const PickLists &lists, const RunContext &state)
{
    QList<QByteArray> members;
    for (Field f : letterFields()) {
        QByteArray value;
        // Each field kind needs a case here: `value` starts empty, and a member without a value
        // would make the whole output invalid JSON.
        switch (kindOf(f)) {
        case FieldKind::SingleLine:
        case FieldKind::PickList: value = str(letter.text(f)); break;
        case FieldKind::CheckedList: value = entryList(letter.entries(f)); break;
        case FieldKind::MultiLine: value = stringList(letter.rows(f)); break;
        }
        members.append("  \"" + QByteArray(fieldName(f)) + "\": " + value);
    }
    // Collected first and then joined, so that no comma follows the last item.
    QList<QByteArray> items;
    for (Field f :
         {Field::ReferralHospital, Field::Department, Field::ReferralDoctor, Field::Purpose, Field::PhysicianName})
        items.append("    \"" + QByteArray(fieldName(f)) + "\": " + stringList(lists.items(f)));
    members.append("  \"Items\": {\n" + items.join(",\n") + "\n  }");
    members.append("  \"WorkFolder\": " + str(state.workFolder));
    // Passed on without the CP932 decoding that str() gives the work folder.
    members.append("  \"CommandLineFile\": " + jsonValue(state.commandLineFile));
    return "{\n" + members.join(",\n") + "\n}\n";
}

} // namespace mirelo::batch
