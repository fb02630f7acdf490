#pragma once
// Patient exports made up for tests and benchmarks, as CP932 bytes: the 24
// lines of particulars, then any section lines.

#include <QByteArray>
#include <QList>

namespace mirelo::test {

// The particulars an export's header carries; CP932 texts written in the source.
struct ExportPatient {
    QByteArray number = "9001";
    const char16_t *name = u"見本　花子";
    const char16_t *sex = u"女";
    const char16_t *address = u"架空県見本市一丁目2番3号";
    QByteArray birthLine = "s38 7 15"; // line 10: era letter, year, month, day
};

// Lines 1 to 24 of an export: line 1 "見本診療所\<number>(...)", the name on
// line 3, the sex on line 5, the address on line 6 and the birth date on line 10.
QList<QByteArray> exportHeader(const ExportPatient &patient = {});

// Lines joined, an LF after each.
QByteArray joinedLines(const QList<QByteArray> &lines);

// An export written with the codes a record system uses and an encoder never
// picks: 髙橋　一郎 (髙 as EE E0, NEC-selected IBM extension) living in
// 架空県髙田町①番地 (髙 as FB FC, ① from NEC row 13), with the diseases
// 高血圧症Ⅱ度 (Ⅱ as FA 4B, IBM extension), 血圧≒高値 (≒ as 87 90, NEC row 13)
// and 労作時胸痛∵ (∵ as FA 5B, IBM extension).
QByteArray duplicateCodeExport(const QByteArray &number = "1234");

// Lines 25 to 35 of the example export: three diseases, two
// prescription groups, and references naming group 0, an index past the
// first group's start, group 1 and a reference that is no number.
const QList<QByteArray> &exampleSectionLines();

// An export of about `bytes` bytes: the header, a disease section opened by
// "$", a prescription section opened by "%" whose groups are two drug lines and
// a usage line " ... b7日分", and a reference section opened by "&" naming every
// group once ("p<n>"). Every line is shorter than the export's 62-byte pieces.
QByteArray syntheticExport(qsizetype bytes);

} // namespace mirelo::test
