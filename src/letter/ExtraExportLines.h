#pragma once
// Lines of the record system's export that the letter passes over (2, 4, 7
// to 9, 11 to 24) but that may carry what the electronic referral needs: the
// patient's kana name and insurance member identifier. The settings name
// them (kanagyou=, hokensyagyou=, kigougyou=, bangougyou=, edabangyou=); the
// import keeps their texts beside the letter, never in its printed fields.

#include <QByteArray>

namespace mirelo {

// The line numbers the settings give; 0 for none.
struct ExtraExportLines {
    int kana = 0;
    int insurer = 0; // 保険者番号
    int symbol = 0;  // 記号
    int number = 0;  // 番号
    int branch = 0;  // 枝番
    friend bool operator==(const ExtraExportLines &, const ExtraExportLines &) = default;
};

// The texts of those lines in an export (CP932, each as the line holds it).
struct ExtraExportTexts {
    QByteArray kana;
    QByteArray insurer;
    QByteArray symbol;
    QByteArray number;
    QByteArray branch;
    friend bool operator==(const ExtraExportTexts &, const ExtraExportTexts &) = default;
};

// Whether the import passes over line `line`, so that a setting may name it:
// the lines it reads (1, 3, 5, 6, 10) and the sections (25 on) hold the letter.
inline bool isPassedOverExportLine(int line)
{
    return line == 2 || line == 4 || (line >= 7 && line <= 9) || (line >= 11 && line <= 24);
}

} // namespace mirelo
