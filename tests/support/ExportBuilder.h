#pragma once
// Patient exports made up for tests and benchmarks, as CP932 bytes: the 24
// lines of particulars, then any section lines.

#include <QByteArray>
#include <QList>

namespace mirelo::test {

// Lines 1 to 24 of an export of patient `number` (line 1 "見本診療所\<number>(...)"),
// named 見本　花子, 女, born s38 7 15 (昭和38年7月15日).
QList<QByteArray> exportHeader(const QByteArray &number = "9001");

// Lines joined, an LF after each.
QByteArray joinedLines(const QList<QByteArray> &lines);

// An export written with the codes a record system uses and an encoder never
// picks: 髙橋　一郎 (髙 as EE E0, NEC-selected IBM extension) living in
// 架空県髙田町①番地 (髙 as FB FC, ① from NEC row 13), with the diseases
// 高血圧症Ⅱ度 (Ⅱ as FA 4B, IBM extension), 血圧≒高値 (≒ as 87 90, NEC row 13)
// and 労作時胸痛∵ (∵ as FA 5B, IBM extension).
QByteArray duplicateCodeExport(const QByteArray &number = "1234");

// An export of about `bytes` bytes: the header, a disease section opened by
// "$", a prescription section opened by "%" whose groups are two drug lines and
// a usage line " ... b7日分", and a reference section opened by "&" naming every
// group once ("p<n>"). Every line is shorter than the export's 62-byte pieces.
QByteArray syntheticExport(qsizetype bytes);

} // namespace mirelo::test
