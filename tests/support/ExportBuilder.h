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

// An export of about `bytes` bytes: the header, a disease section opened by
// "$", a prescription section opened by "%" whose groups are two drug lines and
// a usage line " ... b7日分", and a reference section opened by "&" naming every
// group once ("p<n>"). Every line is shorter than the export's 62-byte pieces.
QByteArray syntheticExport(qsizetype bytes);

} // namespace mirelo::test
