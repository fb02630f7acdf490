#pragma once
// A Japanese address as the document writes it: the text without its postal
// code, its 都道府県 (state) and its 市区町村 (city, with its 郡 or, in a
// designated city, with its 区).

#include "letter/Result.h"

#include <QString>

namespace mirelo {

struct AddressParts {
    QString state; // 東京都
    QString city;  // 千代田区, 横浜市港北区, 佐波郡玉村町
    friend bool operator==(const AddressParts &, const AddressParts &) = default;
};

struct SplitAddress {
    enum Outcome {
        Split,        // state and city found
        NoPrefecture, // the text does not begin with one of the 47 names
        Undecided,    // the state is found, the city is not for certain
    };
    Outcome outcome = NoPrefecture;
    QString text;       // without its postal code and the blanks at its ends
    QString postalCode; // NNN-NNNN when the address holds one
    AddressParts parts; // state always when found, city only when Split
    friend bool operator==(const SplitAddress &, const SplitAddress &) = default;
};

// Reads an address: its postal code apart (after 〒, or NNN-NNNN, anywhere;
// seven digits at its start; half or full width), then the prefecture, then
// the city:
// - an island's name before its town or village is passed over (東京都三宅島
//   三宅村 has the city 三宅村);
// - a name in the table of municipalities whose names the rule below would
//   cut wrong (四日市市, 大和郡山市, 東村山市, 玉村町, 余市郡 ...);
// - a designated city (政令市) with the ward that follows it;
// - else the text up to the first 市, 区, 町, 村 or 郡 after at least one
//   character; after a 郡, the town or village up to the first 町 or 村.
// Where a name so cut may go on (a 市, 町 or 村 directly followed by 市 or
// 郡, a town's 町 or 村 by 町) or none is found, the city is undecided: the
// caller asks the user.
SplitAddress splitAddress(const QString &address);

// Whether `name` is one of the 47 都道府県, written in full (東京都, 北海道).
bool isPrefecture(const QString &name);

// The parts the user gave for an address the rule cannot split: a Failure
// saying what is wrong for a state that is none of the 47, a city that is
// empty, holds a blank or does not end in 市, 区, 町 or 村; the one rule of
// the dialog's boxes and of the document's check.
Result<void> checkState(const QString &state);
Result<void> checkCity(const QString &city);

} // namespace mirelo
