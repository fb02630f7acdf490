#pragma once
// Text files are read in text mode in pieces of at most N bytes (126 for the
// settings, 62 for the export, 510 for a saved letter):
// - every CR byte is dropped, and a byte 0x1A ends the data;
// - a piece ends after an LF that lies within its N bytes, or after N bytes;
// - a piece that runs into the end of the data before either is not used, and
//   reading stops there (so a last line without LF is not read);
// - the piece is handed over with every LF removed.

#include <QByteArray>
#include <QList>

namespace mirelo {

// The piece sizes of the three files: each piece is a line.
inline constexpr qsizetype kSettingsPieceSize = 126;
inline constexpr qsizetype kExportPieceSize = 62;
inline constexpr qsizetype kSavedLetterPieceSize = 510; // a line this long or longer comes back as several

// What a text-mode read sees of raw file bytes: CRs dropped, cut at 0x1A.
QByteArray textModeData(QByteArray raw);

class PieceReader {
public:
    // `data` is raw file content; it is put through textModeData().
    PieceReader(const QByteArray &data, qsizetype pieceSize);

    // Gives the next usable piece in `piece`; false at the end of the data.
    bool next(QByteArray &piece);

private:
    QByteArray m_data;
    qsizetype m_pos = 0;
    qsizetype m_pieceSize;
};

} // namespace mirelo
