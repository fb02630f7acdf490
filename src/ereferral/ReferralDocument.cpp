/*
 * Turns a letter into the UTF-8 JSON of a FHIR document Bundle. The letter is checked first, and
 * any problem ends the work with a Failure, so the builder formats only whole data and tests
 * nothing itself. It draws a URL for each resource, hands these URLs to the resources that refer
 * to one another, and gathers the references that the Composition's sections list. Optional parts
 * are left out as whole keys or sections, not written empty. The date and time strings all come
 * from one `now`, so the parts of a document agree on when it was made.
 */
#include "ereferral/ReferralDocument.h"

#include "ereferral/DocumentText.h"
#include "ereferral/FhirJson.h"
#include "ereferral/ReferralData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace mirelo {

namespace {

using namespace fhir;

// The profiles are those of JP-CLINS 1.5 (snapshot package jp-clins.r4-1.5.2,
// third_party/jp-clins/); a later release is taken up here.
const QString kBundleProfile = QStringLiteral("http://jpfhir.jp/fhir/clins/StructureDefinition/JP_Bundle_eReferral|1");
const QString kCompositionProfile =
    QStringLiteral("http://jpfhir.jp/fhir/eReferral/StructureDefinition/JP_Composition_eReferral|1");
// Unlike the Bundle, Composition and Condition profiles, the next three carry no `|1`. In a FHIR
// canonical URL the part after the bar fixes the version, so these three leave it open.
const QString kPatientProfile = QStringLiteral("http://jpfhir.jp/fhir/eCS/StructureDefinition/JP_Patient_eCS");
const QString kPractitionerProfile =
    QStringLiteral("http://jpfhir.jp/fhir/eCS/StructureDefinition/JP_Practitioner_eCS");
const QString kOrganizationProfile =
    QStringLiteral("http://jpfhir.jp/fhir/eCS/StructureDefinition/JP_Organization_eCS");
const QString kConditionProfile = QStringLiteral("http://jpfhir.jp/fhir/eCS/StructureDefinition/JP_Condition_eCS|1");

// Names the number space of the whole ten-digit code. It stands in the patient's extension and in
// both organizations' identifiers, so the same clinic can be matched across them.
const QString kInstitutionNoSystem =
    QStringLiteral("http://jpfhir.jp/fhir/core/IdSystem/insurance-medical-institution-no");
// Shared by the Composition, whose value is the document number, and the Conditions, whose values
// are the document's id with a running number. The two forms differ, so they do not collide within
// one document.
const QString kResourceIdSystem = QStringLiteral("http://jpfhir.jp/fhir/core/IdSystem/resourceInstance-identifier");
const QString kSectionSystem = QStringLiteral("http://jpfhir.jp/fhir/clins/CodeSystem/document-section");

// Keeps references to the data and the identity, not copies: both must outlive the builder. It
// expects data from a check that found no problem.
class DocumentBuilder {
public:
    // Both forms of the time are made once here. `m_updated` goes into each lastUpdated, the
    // Composition's date and the attachment's creation; `m_timestamp` goes into the Bundle's
    // timestamp and the page reference's date.
    DocumentBuilder(const ReferralData &data, const DocumentIdentity &identity, const QDateTime &now)
        : m_data(data),
          m_identity(identity),
          m_updated(timeText(now, false)),
          m_timestamp(timeText(now, true))
    {
    }

    // Builds the resources first and the Composition after them, because the Composition needs the
    // references collected on the way. The output order is then turned round: the Composition
    // leads, as FHIR demands of a document Bundle.
    QByteArray json() const
    {
        // These URLs are drawn before any resource is built, since a resource may name another
        // one. The same string must serve as the entry's fullUrl and in each reference to it, or
        // the reference leads nowhere.
        const QString patientUrl = newUrl();
        const QString physicianUrl = newUrl();
        const QString clinicUrl = newUrl();
        const QString destinationUrl = newUrl();
        QJsonArray destinationRefs{reference(destinationUrl)};

        // The physician's name may not split into family and given name. The whole text is
        // therefore passed along with the optional parts, and a failed split does not stop the
        // document.
        QJsonArray resources{
            entry(patientUrl, patientResource()),
            entry(physicianUrl, practitioner(m_data.physicianName, splitName(m_data.physicianName))),
        };
        // With a doctor named, section 910 refers to two resources, the destination first and then
        // the doctor; without one it refers to the destination alone.
        if (m_data.doctor) {
            const QString doctorUrl = newUrl();
            resources += entry(doctorUrl, practitioner(m_data.doctor->text(), m_data.doctor));
            destinationRefs += reference(doctorUrl);
        }
        resources += entry(clinicUrl, organization(m_data.clinicCode, m_data.clinicName, {}, m_data.clinicContact));
        resources +=
            entry(destinationUrl, organization(m_data.destinationCode, m_data.destination, m_data.department, {}));
        QJsonArray conditionRefs;
        // The number counts from 1 in list order: the first disease becomes `<id>-1`, the second
        // `<id>-2`. Since the id stays the same between versions, a changed order gives a disease
        // another identifier.
        for (qsizetype i = 0; i < m_data.diseases.size(); ++i) {
            const QString conditionUrl = newUrl();
            resources += entry(conditionUrl, condition(m_data.diseases[i], i + 1, patientUrl));
            conditionRefs += reference(conditionUrl);
        }
        // Stays empty when there is no PDF, and composition() takes that as the sign to leave out
        // section 230.
        QJsonArray pageRefs;
        if (!m_data.pagePdf.isEmpty()) {
            const QString pageUrl = newUrl();
            resources += entry(pageUrl, pageReference(patientUrl, physicianUrl));
            pageRefs += reference(pageUrl);
        }

        // The Composition comes first.
        QJsonArray entries{entry(
            newUrl(), composition(patientUrl, physicianUrl, clinicUrl, destinationRefs, conditionRefs, pageRefs))};
        // Appended one at a time: adding the whole array with += would put it in as a single
        // nested element, not as separate entries.
        for (const QJsonValue &resource : resources)
            entries += resource;
        const QJsonObject bundle{
            {QStringLiteral("resourceType"), QStringLiteral("Bundle")},
            {QStringLiteral("meta"), meta(kBundleProfile)},
            {QStringLiteral("identifier"),
             identifier(QStringLiteral("http://jpfhir.jp/fhir/clins/bundle-identifier"), documentNumber())},
            {QStringLiteral("type"), QStringLiteral("document")},
            {QStringLiteral("timestamp"), m_timestamp},
            {QStringLiteral("entry"), entries},
        };
        return QJsonDocument(bundle).toJson(QJsonDocument::Indented);
    }

private:
    static QJsonObject entry(const QString &url, const QJsonObject &resource)
    {
        // A reference inside the Bundle is resolved by comparing it with fullUrl, so `url` must be
        // the very string given to reference().
        return {{QStringLiteral("fullUrl"), url}, {QStringLiteral("resource"), resource}};
    }

    QJsonObject meta(const QString &profile) const
    {
        return {{QStringLiteral("lastUpdated"), m_updated}, {QStringLiteral("profile"), QJsonArray{profile}}};
    }

    // <clinic code>^<year of the letter date>^<the document's id>, the same
    // for the Bundle and the Composition and for every version.
    QString documentNumber() const
    {
        // The year is that of the letter, not of `now`: a letter dated 2024-12-28 and sent in
        // January 2025 still gives `1312345678^2024^<id>` for the clinic code 1312345678. Taking
        // it from the clock would let a later version get another number.
        return QStringLiteral("%1^%2^%3").arg(m_data.clinicCode).arg(m_data.letterDate.year()).arg(m_identity.id);
    }

    // An empty `div` or an empty `entries` leaves its key out, as FHIR JSON allows neither empty
    // strings nor empty arrays. Section 230 uses this to carry only entries, and section 300 to
    // carry neither.
    QJsonObject section(const QString &code, const QString &title, const QString &div,
                        const QJsonArray &entries = {}) const
    {
        // The code's display is the title with セクション added: 紹介目的 becomes 紹介目的セクション. Changing a
        // title therefore changes the display of the code too.
        QJsonObject s{
            {QStringLiteral("title"), title},
            {QStringLiteral("code"), codeable(coding(kSectionSystem, code, title + QStringLiteral("セクション")))},
        };
        // The status `additional` tells the reader that the text may say more than the structured
        // entries do. That is needed here, since the letter body, for one, exists only as text.
        if (!div.isEmpty())
            s[QStringLiteral("text")] =
                QJsonObject{{QStringLiteral("status"), QStringLiteral("additional")}, {QStringLiteral("div"), div}};
        if (!entries.isEmpty())
            s[QStringLiteral("entry")] = entries;
        return s;
    }

    // The three reference arrays decide what the sections point to. They must name resources that
    // json() has put into the same Bundle.
    QJsonObject composition(const QString &patientUrl, const QString &physicianUrl, const QString &clinicUrl,
                            const QJsonArray &destinationRefs, const QJsonArray &conditionRefs,
                            const QJsonArray &pageRefs) const
    {
        // Only the name is written, without a word from the `suspected` flag. That flag reaches
        // the document through the Condition's verificationStatus.
        QStringList diseaseLines;
        for (const Disease &d : m_data.diseases)
            diseaseLines += d.name;
        // Sections 950, 340 and 360 are written in any case. With no printable disease, 340 says
        // 記載なし and has no entry, because `conditionRefs` is then empty as well.
        QJsonArray structured{
            section(QStringLiteral("950"), QStringLiteral("紹介目的"), sectionDiv(QStringList{m_data.purpose})),
            section(QStringLiteral("340"), QStringLiteral("傷病名・主訴"),
                    sectionDiv(diseaseLines.isEmpty() ? QStringList{kNothingWritten} : diseaseLines), conditionRefs),
            section(QStringLiteral("360"), QStringLiteral("現病歴"), sectionDiv(m_data.letterBody)),
        };
        if (!m_data.prescriptions.isEmpty())
            structured += section(QStringLiteral("430"), QStringLiteral("投薬指示"), sectionDiv(m_data.prescriptions));
        // Section 300 is only a frame around the clinical sections. section() knows text and
        // entries but no inner sections, so these are set afterwards under their own key.
        QJsonObject structuredSection = section(QStringLiteral("300"), QStringLiteral("構造情報"), {});
        structuredSection[QStringLiteral("section")] = structured;

        // The sender, the destination and the frame stand side by side at the top level, and the
        // remarks and the page follow there too. Only the clinical sections lie one level deeper.
        QJsonArray sections{
            section(QStringLiteral("920"), QStringLiteral("紹介元情報"), sectionDiv(m_data.fromLines),
                    QJsonArray{reference(clinicUrl), reference(physicianUrl)}),
            section(QStringLiteral("910"), QStringLiteral("紹介先情報"), sectionDiv(m_data.toLines), destinationRefs),
            structuredSection,
        };
        if (!m_data.remarks.isEmpty())
            sections += section(QStringLiteral("220"), QStringLiteral("備考・連絡情報"), sectionDiv(m_data.remarks));
        if (!pageRefs.isEmpty())
            sections += section(QStringLiteral("230"), QStringLiteral("PDF"), {}, pageRefs);

        // The letter's own date, used as the start of the issuing event. The Composition's `date`
        // is the time this version was made, so the two can differ.
        const QString issued = m_data.letterDate.toString(Qt::ISODate);
        return {
            {QStringLiteral("resourceType"), QStringLiteral("Composition")},
            {QStringLiteral("meta"), meta(kCompositionProfile)},
            {QStringLiteral("extension"),
             QJsonArray{extension(
                 QStringLiteral("http://hl7.org/fhir/StructureDefinition/composition-clinicaldocument-versionNumber"),
                 QStringLiteral("valueString"), QString::number(m_identity.version))}},
            {QStringLiteral("identifier"), identifier(kResourceIdSystem, documentNumber())},
            {QStringLiteral("status"), QStringLiteral("final")},
            {QStringLiteral("type"),
             codeable(coding(QStringLiteral("http://jpfhir.jp/fhir/Common/CodeSystem/doc-typecodes"),
                             QStringLiteral("57133-1"), QStringLiteral("診療情報提供書")))},
            {QStringLiteral("category"),
             QJsonArray{codeable(coding(QStringLiteral("http://jpfhir.jp/fhir/Common/CodeSystem/doc-subtypecodes"),
                                        QStringLiteral("OUTPATIENT"), QStringLiteral("外来文書")))}},
            {QStringLiteral("subject"), reference(patientUrl)},
            {QStringLiteral("date"), m_updated},
            {QStringLiteral("author"), QJsonArray{reference(physicianUrl), reference(clinicUrl)}},
            {QStringLiteral("title"), QStringLiteral("診療情報提供書")},
            {QStringLiteral("custodian"), reference(clinicUrl)},
            {QStringLiteral("event"),
             QJsonArray{QJsonObject{
                 {QStringLiteral("code"),
                  QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("診療情報提供書発行")}}}},
                 {QStringLiteral("period"), QJsonObject{{QStringLiteral("start"), issued}}},
             }}},
            {QStringLiteral("section"), sections},
        };
    }

    // State and city are written without a test for emptiness, unlike the postal code. The check
    // before the builder has to have settled them.
    QJsonObject patientResource() const
    {
        // IDE marks the written form of the name and SYL the reading. The kana name is a second
        // entry of the same array, so a patient without one has a single name.
        QJsonArray names{humanName({}, m_data.patientName, QStringLiteral("IDE"))};
        if (m_data.kanaName)
            names += humanName({}, m_data.kanaName, QStringLiteral("SYL"));
        QJsonObject address{
            {QStringLiteral("text"), m_data.addressText},
            {QStringLiteral("state"), m_data.addressParts.state},
            {QStringLiteral("city"), m_data.addressParts.city},
        };
        if (!m_data.postalCode.isEmpty())
            address[QStringLiteral("postalCode")] = m_data.postalCode;
        // The clinic code follows the last 1 of the OID without a dot: 0112345678 gives
        // `...51.10112345678`. The digit in front keeps a code that begins with 0 from making a
        // number with a leading zero, which an OID forbids. With the clinic in the system, equal
        // patient numbers of two clinics stay apart.
        return {
            {QStringLiteral("resourceType"), QStringLiteral("Patient")},
            {QStringLiteral("meta"), meta(kPatientProfile)},
            {QStringLiteral("extension"),
             QJsonArray{extension(
                 QStringLiteral("http://jpfhir.jp/fhir/clins/Extension/StructureDefinition/JP_eCS_InstitutionNumber"),
                 QStringLiteral("valueIdentifier"), identifier(kInstitutionNoSystem, m_data.clinicCode))}},
            {QStringLiteral("identifier"),
             QJsonArray{
                 identifier(QStringLiteral("urn:oid:1.2.392.100495.20.3.51.1") + m_data.clinicCode,
                            m_data.patientNumber),
                 identifier(QStringLiteral("http://jpfhir.jp/fhir/clins/Idsystem/JP_Insurance_memberID"),
                            m_data.insuranceId),
             }},
            {QStringLiteral("name"), names},
            {QStringLiteral("gender"), m_data.gender},
            {QStringLiteral("birthDate"), m_data.birthDate.toString(Qt::ISODate)},
            {QStringLiteral("address"), QJsonArray{address}},
        };
    }

    // Serves both the sending physician and the destination's doctor. `name` is the whole text,
    // and `parts` is empty when the name could not be split.
    QJsonObject practitioner(const QString &name, const std::optional<NameParts> &parts) const
    {
        return {
            {QStringLiteral("resourceType"), QStringLiteral("Practitioner")},
            {QStringLiteral("meta"), meta(kPractitionerProfile)},
            {QStringLiteral("name"), QJsonArray{humanName(name, parts, QStringLiteral("IDE"))}},
        };
    }

    // The letter's page as the clinic prints it, a PDF inside the document.
    QJsonObject pageReference(const QString &patientUrl, const QString &physicianUrl) const
    {
        // The PDF travels inside the JSON as base64, which makes it about a third larger: 300 kB
        // become 400 kB. Base64 is plain ASCII, so fromLatin1() loses nothing.
        return {
            {QStringLiteral("resourceType"), QStringLiteral("DocumentReference")},
            {QStringLiteral("status"), QStringLiteral("current")},
            {QStringLiteral("type"),
             codeable(coding(QStringLiteral("http://jpfhir.jp/fhir/Common/CodeSystem/doc-typecodes"),
                             QStringLiteral("57133-1"), QStringLiteral("診療情報提供書")))},
            {QStringLiteral("subject"), reference(patientUrl)},
            {QStringLiteral("date"), m_timestamp},
            {QStringLiteral("author"), QJsonArray{reference(physicianUrl)}},
            {QStringLiteral("content"),
             QJsonArray{QJsonObject{{QStringLiteral("attachment"),
                                     QJsonObject{
                                         {QStringLiteral("contentType"), QStringLiteral("application/pdf")},
                                         {QStringLiteral("data"), QString::fromLatin1(m_data.pagePdf.toBase64())},
                                         {QStringLiteral("title"), QStringLiteral("診療情報提供書")},
                                         {QStringLiteral("creation"), m_updated},
                                     }}}}},
        };
    }

    // The clinic or the destination. The code's parts (prefecture, fee table,
    // the institution's own number) are given as the extensions say.
    QJsonObject organization(const QString &code, const QString &name, const QString &department,
                             const ClinicContact &contact) const
    {
        // The code is cut by position: 1312345678 gives 13, 1 and 2345678. first() and sliced()
        // need the characters to be there, so a shorter code must not come this far.
        const QString core = QStringLiteral("http://jpfhir.jp/fhir/core/Extension/StructureDefinition/");
        QJsonArray extensions{
            extension(core + QStringLiteral("JP_Organization_PrefectureNo"), QStringLiteral("valueCoding"),
                      coding(QStringLiteral("http://jpfhir.jp/fhir/core/mhlw/CodeSystem/PrefectureNo-2digits"),
                             code.first(2))),
            extension(core + QStringLiteral("JP_Organization_InsuranceOrganizationCategory"),
                      QStringLiteral("valueCoding"),
                      coding(QStringLiteral("http://jpfhir.jp/fhir/core/mhlw/CodeSystem/MedicationFeeScoreType"),
                             code.sliced(2, 1))),
            extension(core + QStringLiteral("JP_Organization_InsuranceOrganizationNo"),
                      QStringLiteral("valueIdentifier"),
                      identifier(QStringLiteral("http://jpfhir.jp/fhir/core/mhlw/IdSystem/MedicalOrganizationID"),
                                 code.sliced(3))),
        };
        // Only the destination can have a department; the clinic's call passes an empty one.
        if (!department.isEmpty())
            extensions +=
                extension(QStringLiteral("http://jpfhir.jp/fhir/eCS/Extension/StructureDefinition/JP_eCS_Department"),
                          QStringLiteral("valueCodeableConcept"), QJsonObject{{QStringLiteral("text"), department}});
        // The whole code is given here again, next to the three parts in the extensions. All four
        // come from the same string and so cannot disagree.
        QJsonObject org{
            {QStringLiteral("resourceType"), QStringLiteral("Organization")},
            {QStringLiteral("meta"), meta(kOrganizationProfile)},
            {QStringLiteral("extension"), extensions},
            {QStringLiteral("identifier"), QJsonArray{identifier(kInstitutionNoSystem, code)}},
            {QStringLiteral("type"),
             QJsonArray{codeable(coding(QStringLiteral("http://terminology.hl7.org/CodeSystem/organization-type"),
                                        QStringLiteral("prov")))}},
            {QStringLiteral("name"), name},
        };
        // The destination is passed an empty contact, so it gets neither telecom nor address. For
        // the clinic, each is written only when the settings supply it.
        QJsonArray telecoms;
        for (const Telecom &t : contact.telecoms)
            telecoms += QJsonObject{{QStringLiteral("system"), t.system}, {QStringLiteral("value"), t.value}};
        if (!telecoms.isEmpty())
            org[QStringLiteral("telecom")] = telecoms;
        // The address hangs on its text: a postal code without an address text is not written.
        if (!contact.addressText.isEmpty()) {
            QJsonObject address{{QStringLiteral("text"), contact.addressText},
                                {QStringLiteral("country"), QStringLiteral("JP")}};
            if (!contact.postalCode.isEmpty())
                address[QStringLiteral("postalCode")] = contact.postalCode;
            org[QStringLiteral("address")] = QJsonArray{address};
        }
        return org;
    }

    // A disease as the letter names it, uncoded: the code of all nines and
    // the name as entered.
    QJsonObject condition(const Disease &disease, qsizetype number, const QString &patientUrl) const
    {
        // Each disease is written as active and as an encounter diagnosis. Only the suspicion
        // differs: a suspected disease is `unconfirmed`, any other `confirmed`. The name goes in
        // twice, as the display of the code and as free text, since the code itself is the same
        // for all diseases.
        const QString hl7 = QStringLiteral("http://terminology.hl7.org/CodeSystem/");
        return {
            {QStringLiteral("resourceType"), QStringLiteral("Condition")},
            {QStringLiteral("meta"), meta(kConditionProfile)},
            {QStringLiteral("identifier"),
             QJsonArray{identifier(kResourceIdSystem, QStringLiteral("%1-%2").arg(m_identity.id).arg(number))}},
            {QStringLiteral("clinicalStatus"), codeable(coding(hl7 + QStringLiteral("condition-clinical"),
                                                               QStringLiteral("active"), QStringLiteral("Active")))},
            {QStringLiteral("verificationStatus"),
             codeable(disease.suspected ? coding(hl7 + QStringLiteral("condition-ver-status"),
                                                 QStringLiteral("unconfirmed"), QStringLiteral("Unconfirmed"))
                                        : coding(hl7 + QStringLiteral("condition-ver-status"),
                                                 QStringLiteral("confirmed"), QStringLiteral("Confirmed")))},
            {QStringLiteral("category"), QJsonArray{codeable(coding(hl7 + QStringLiteral("condition-category"),
                                                                    QStringLiteral("encounter-diagnosis"),
                                                                    QStringLiteral("Encounter Diagnosis")))}},
            {QStringLiteral("code"),
             QJsonObject{
                 {QStringLiteral("coding"),
                  QJsonArray{coding(QStringLiteral("http://medis.or.jp/CodeSystem/master-disease-keyNumber"),
                                    QStringLiteral("99999999"), disease.name)}},
                 {QStringLiteral("text"), disease.name},
             }},
            {QStringLiteral("subject"), reference(patientUrl)},
        };
    }

    // These two refer to the caller's objects, which is enough while the builder lives only within
    // one expression.
    const ReferralData &m_data;
    const DocumentIdentity &m_identity;
    const QString m_updated;
    const QString m_timestamp;
};

} // namespace

// The check comes before anything is built, so a refused letter leaves no half-made document. The
// result is either the complete JSON or one message.
Result<QByteArray> buildReferralDocument(const Letter &letter, const Clinic &clinic, const ReferralInput &input,
                                         const DocumentIdentity &identity, const QDateTime &now)
{
    // Both asserts state what the caller must guarantee. Q_ASSERT is compiled out of release
    // builds, so these values are not tested there.
    Q_ASSERT(identity.id.size() == 32 && identity.version >= 1);
    Q_ASSERT(now.isValid());
    const CheckedReferral checked = checkReferral(letter, clinic, input);
    // The data is only whole when the problem list is empty, so it must not be read before this
    // test. The message is made from the whole list, so the user learns of all problems at once.
    if (!checked.problems.isEmpty())
        return Failure(refusalMessage(checked.problems));
    // The temporary builder refers to `checked.data` and `identity`. Both live until json() has
    // returned its own bytes.
    return DocumentBuilder(checked.data, identity, now).json();
}

} // namespace mirelo
