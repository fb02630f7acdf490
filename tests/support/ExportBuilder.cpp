/*
 * Builds patient exports as bytes for tests and benchmarks. exportHeader() makes the lines of
 * particulars, the makers of whole exports change or extend them, and joinedLines() turns a list
 * of lines into the bytes of a file. Texts go through sj(), while codes that an encoder would not
 * pick are put between them as raw bytes.
 */
#include "support/ExportBuilder.h"

#include "support/TestSupport.h"

#include <algorithm>

namespace mirelo::test {

QList<QByteArray> exportHeader(const ExportPatient &patient)
{
    QList<QByteArray> lines(24, QByteArray("-"));
    lines[0] = sj(u"見本診療所\\") + patient.number + "(2024/06/03)";
    lines[1] = sj(u"ﾐﾎﾝ ﾊﾅｺ");
    lines[2] = sj(patient.name);
    lines[4] = sj(patient.sex);
    lines[5] = sj(patient.address);
    lines[9] = patient.birthLine;
    return lines;
}

QByteArray joinedLines(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + '\n';
    return out;
}

QByteArray duplicateCodeExport(const QByteArray &number)
{
    QList<QByteArray> lines = exportHeader({.number = number});
    lines[1] = sj(u"ﾀｶﾊｼ ｲﾁﾛｳ");
    lines[2] = "\xee\xe0" + sj(u"橋　一郎");
    lines[4] = sj(u"男");
    lines[5] = sj(u"架空県") + "\xfb\xfc" + sj(u"田町") + "\x87\x40" + sj(u"番地");
    lines << "$" + sj(u"高血圧症") + "\xfa\x4b" + sj(u"度 H21.4.1") << sj(u"血圧") + "\x87\x90" + sj(u"高値 H21.4.1")
          << sj(u"労作時胸痛") + "\xfa\x5b" + sj(u" H22.1.5");
    return joinedLines(lines);
}

const QList<QByteArray> &exampleSectionLines()
{
    static const QList<QByteArray> lines = {
        sj(u"$高血圧症 H21.4.1"),
        sj(u"胃潰瘍@疑い@再発 H21.4.1"),
        sj(u"糖尿病*2型+合併症 H21.4.1"),
        sj(u"%ｱｲｳ錠5mgｴｵ 3錠"),
        sj(u" 分3毎食後 b14日分"),
        sj(u"ｶｷｸｴｷｽ顆粒ｹｺ 7.5g"),
        sj(u" 分3毎食前 b7日分"),
        "&p0",
        "p2",
        "p1",
        "px",
    };
    return lines;
}

QByteArray syntheticExport(qsizetype bytes)
{
    const QByteArray disease = sj(u"慢性胃炎@疑い*再発 H21.4.1");
    const QByteArray tablet = sj(u"ｱｲｳ錠5mgOD 1錠");
    const QByteArray granules = sj(u"ｶｷｸｴｷｽ顆粒A 7.5g");
    const QByteArray usage = sj(u" 分3毎食後 b7日分");

    // One unit: a disease line, a group of three prescription lines and its
    // reference line.
    const qsizetype unitBytes = disease.size() + 6 + tablet.size() + granules.size() + usage.size() + 12;
    // At least one unit, however small bytes is. The header comes on top and unitBytes is an
    // estimate, so the size is only near bytes.
    const qsizetype units = std::max<qsizetype>(1, bytes / unitBytes);

    QByteArray diseases, prescriptions, references;
    diseases.reserve(units * (disease.size() + 8));
    prescriptions.reserve(units * (tablet.size() + granules.size() + usage.size() + 12));
    references.reserve(units * 10);
    for (qsizetype i = 0; i < units; ++i) {
        const QByteArray n = QByteArray::number(i % 1000);
        // The first 8 bytes are the four two-byte characters 慢性胃炎, so the number falls between
        // characters, as in 慢性胃炎7@疑い.
        diseases += (i == 0 ? "$" : "") + disease.first(8) + n + disease.sliced(8) + '\n';
        prescriptions += (i == 0 ? "%" : "") + tablet + n + '\n' + granules + '\n' + usage + '\n';
        // A group has three prescription lines, so group i starts at index 3 * i: the third group
        // is p6.
        references += (i == 0 ? "&p" : "p") + QByteArray::number(3 * i) + '\n';
    }
    return joinedLines(exportHeader()) + diseases + prescriptions + references;
}

} // namespace mirelo::test
