// A letter, the clinic's codes and the caller's data all of random bytes:
// the electronic referral is either refused with its problems, or a document
// whose JSON parses and whose section texts are well-formed XHTML.
//
// The input is read as texts (fields, then rows split at line feeds), each a
// FuzzedDataProvider string ("\\" stands for a backslash, "\" and another
// byte end a text), and then from its end the ticks and whether the caller
// split the name and the address (fuzz/corpus/ereferral/ holds a letter that
// gives a document).
#include "ereferral/ReferralDocument.h"
#include "support/ReferralJson.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

using namespace mirelo;

namespace {

constexpr size_t kMaxText = 1000;

QByteArray text(FuzzedDataProvider &in)
{
    const std::string s = in.ConsumeRandomLengthString(kMaxText);
    return QByteArray(s.data(), qsizetype(s.size()));
}

QList<QByteArray> rows(FuzzedDataProvider &in)
{
    return text(in).split('\n');
}

QString unicode(FuzzedDataProvider &in)
{
    return QString::fromUtf8(text(in));
}

QList<Entry> entries(const QList<QByteArray> &texts, uint32_t ticks)
{
    QList<Entry> list;
    for (qsizetype i = 0; i < texts.size(); ++i)
        list += Entry{texts[i], ((ticks >> (i % 32)) & 1) != 0};
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Letter l;
    for (QByteArray *field : {&l.patientNumber, &l.patientName, &l.sex, &l.age, &l.birthDate, &l.address,
                              &l.referralHospital, &l.department, &l.referralDoctor, &l.letterDate, &l.purpose})
        *field = text(in);
    const QList<QByteArray> diseases = rows(in);
    const QList<QByteArray> prescriptions = rows(in);
    l.letterBody = rows(in);
    l.remarks = rows(in);
    l.clinicAddress = rows(in);
    l.clinicName = text(in);
    l.physicianName = text(in);

    Clinic clinic;
    clinic.institutionCode = text(in);
    clinic.hospitalCodes = rows(in);
    ReferralInput input;
    input.insurance = unicode(in);
    input.kana = unicode(in);
    input.destinationCode = unicode(in);
    const NameParts name{unicode(in), unicode(in)};
    const AddressParts address{unicode(in), unicode(in)};

    l.diseases = entries(diseases, in.ConsumeIntegral<uint32_t>());
    l.prescriptions = entries(prescriptions, in.ConsumeIntegral<uint32_t>());
    if (in.ConsumeBool())
        input.name = name;
    if (in.ConsumeBool())
        input.address = address;

    const DocumentIdentity identity{QStringLiteral("0123456789abcdef0123456789abcdef"), 1, QDate(2024, 6, 3)};
    const QDateTime now(QDate(2024, 6, 3), QTime(14, 5, 9), QTimeZone(9 * 3600));
    const Result<QByteArray> document = buildReferralDocument(l, clinic, input, identity, now);
    if (!document.ok()) {
        if (document.message().isEmpty())
            std::abort();
        return 0;
    }
    QJsonParseError error;
    const QJsonObject bundle = QJsonDocument::fromJson(*document, &error).object();
    if (error.error != QJsonParseError::NoError || bundle.isEmpty())
        std::abort();
    const QList<QJsonObject> sections = test::referralSections(bundle);
    if (sections.size() < 5)
        std::abort();
    for (const QJsonObject &section : sections) {
        if (section.contains(u"text") && !test::isWellFormedDiv(section[u"text"][u"div"].toString()))
            std::abort();
    }
    return 0;
}
