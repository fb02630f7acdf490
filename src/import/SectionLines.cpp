#include "import/SectionLines.h"

#include "letter/Cp932.h"
#include "letter/Cp932Text.h"
#include "import/ImportErrors.h"
#include "letter/Integer.h"
#include "letter/ReadLimits.h"

namespace mirelo {

namespace {

// Adds an entry to Diseases or Prescriptions. Each group reference copies a
// whole group, so a short file can name a long group many times: the list
// stops at its bound and the import ends there.
void appendBounded(QList<Entry> &list, const QByteArray &text, qint64 lineNumber)
{
    if (list.size() >= kMaxListLength)
        throw tooManyEntriesError(lineNumber);
    list.append(Entry{text, false});
}

void cutMarker(QByteArray &text, char marker, qint64 &count, qint64 lineNumber)
{
    if (text.isEmpty())
        throw emptyLineError(lineNumber);
    if (text[0] == marker) {
        text.remove(0, 1);
        ++count;
    }
}

// Copies the group that starts at entry `start`: entries up to the first one
// that begins with a space, which closes the group as a space and what follows
// its first "b" (the days of the prescription).
void copyGroup(Letter &letter, const ImportState &state, int start)
{
    const QList<QByteArray> &gathered = state.gatheredPrescriptions;
    for (qint64 i = start;; ++i) {
        if (i < 0 || i >= gathered.size())
            throw listIndexError(i);
        const QByteArray &entry = gathered[i];
        if (entry.isEmpty())
            throw emptyEntryError(state.lineNumber, i);
        if (entry[0] != ' ') {
            appendBounded(letter.prescriptions, entry, state.lineNumber);
            continue;
        }
        const qsizetype b = cp932::indexOf(entry, 'b');
        appendBounded(letter.prescriptions, b < 0 ? QByteArray(" ") : " " + entry.sliced(b + 1), state.lineNumber);
        return;
    }
}

void handleReferenceLine(Letter &letter, const ImportState &state, const QByteArray &text)
{
    if (text[0] != 'p')
        return;
    // A reference whose rest is not a number names no group and is passed over.
    const std::optional<int> start = parseInteger(text.sliced(1));
    if (!start || *start >= state.lineNumber)
        return;
    copyGroup(letter, state, *start);
}

} // namespace

QByteArray cleanDiseaseLine(const QByteArray &text)
{
    // The name ends at the first space; a line without one is all name.
    const qsizetype space = cp932::indexOf(text, ' ');
    QByteArray name = space < 0 ? text : text.first(space);

    // 胃潰瘍@疑い@再発 becomes 胃潰瘍(疑い,再発).
    qsizetype at = cp932::indexOf(name, '@');
    if (at >= 0) {
        name[at] = '(';
        while ((at = cp932::indexOf(name, '@', at + 1)) >= 0)
            name[at] = ',';
        name += ')';
    }
    name = cp932::replaceFirst(name, "*", " ");
    return cp932::replaceFirst(name, "+", " ");
}

QByteArray cleanPrescriptionLine(const QByteArray &text)
{
    static const QByteArray extractGranules = cp932Text(u"ｴｷｽ顆粒");

    // The dose part runs up to the first space (the whole line when there is
    // none). A dose part with "mg" is kept up to and including it; one with
    // "ｴｷｽ顆粒" (and no "mg") is kept up to, not including, that word. Either
    // way what follows the first space is appended and the rest of the dose
    // part is dropped. A "mg" or "ｴｷｽ顆粒" after the first space is part of the
    // usage text and changes nothing.
    const qsizetype space = cp932::indexOf(text, ' ');
    const qsizetype doseEnd = space >= 0 ? space : text.size();
    const QByteArray rest = space >= 0 ? text.mid(space + 1) : QByteArray();
    const qsizetype mg = cp932::indexOf(text, "mg");
    if (mg >= 0 && mg + 2 <= doseEnd)
        return text.first(mg + 2) + rest;
    const qsizetype e = cp932::indexOf(text, extractGranules);
    if (e >= 0 && e + extractGranules.size() <= doseEnd)
        return text.first(e) + rest;
    return text;
}

void handleSectionLine(Letter &letter, ImportState &state, QByteArray text)
{
    cutMarker(text, '$', state.diseaseMarks, state.lineNumber);
    cutMarker(text, '%', state.prescriptionMarks, state.lineNumber);
    cutMarker(text, '&', state.referenceMarks, state.lineNumber);
    if (text.isEmpty())
        throw emptyLineError(state.lineNumber);

    if (state.referenceMarks > 0)
        handleReferenceLine(letter, state, text);
    else if (state.prescriptionMarks > 0) {
        if (state.gatheredPrescriptions.size() >= kMaxListLength)
            throw tooManyEntriesError(state.lineNumber);
        state.gatheredPrescriptions.append(cleanPrescriptionLine(text));
    } else if (state.diseaseMarks > 0) {
        appendBounded(letter.diseases, cleanDiseaseLine(text), state.lineNumber);
    }
}

} // namespace mirelo
