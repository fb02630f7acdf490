#include "letter/PieceReader.h"

#include <algorithm>
#include <cstring>

namespace mirelo {

QByteArray textModeData(QByteArray raw)
{
    const qsizetype eof = raw.indexOf('\x1a');
    if (eof >= 0)
        raw.truncate(eof);
    raw.removeIf([](char c) { return c == '\r'; });
    return raw;
}

PieceReader::PieceReader(const QByteArray &data, qsizetype pieceSize)
    : m_data(textModeData(data)),
      m_pieceSize(pieceSize)
{
}

bool PieceReader::next(QByteArray &piece)
{
    const qsizetype rest = m_data.size() - m_pos;
    const qsizetype window = std::min(rest, m_pieceSize);
    // Look for the LF only inside this piece's window, so that a long line
    // without LF costs linear time.
    const void *lf = window > 0 ? std::memchr(m_data.constData() + m_pos, '\n', size_t(window)) : nullptr;
    qsizetype length;
    bool hasLf = false;
    if (lf) {
        length = static_cast<const char *>(lf) - (m_data.constData() + m_pos) + 1;
        hasLf = true;
    } else if (rest >= m_pieceSize) {
        length = m_pieceSize;
    } else {
        m_pos = m_data.size(); // ran into the end of the data: not used
        return false;
    }
    piece = m_data.sliced(m_pos, hasLf ? length - 1 : length);
    m_pos += length;
    return true;
}

} // namespace mirelo
