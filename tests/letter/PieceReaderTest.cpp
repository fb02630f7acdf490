/*
 * Checks how PieceReader cuts bytes into pieces at line feeds or at a size limit. The helper
 * collects pieces until next returns false, and the tests compare that list or its length.
 */
#include "letter/PieceReader.h"

#include <gtest/gtest.h>

using namespace mirelo;

static QList<QByteArray> pieces(const QByteArray &data, int n)
{
    PieceReader r(data, n);
    QList<QByteArray> out;
    QByteArray p;
    while (r.next(p))
        out.append(p);
    return out;
}

TEST(PieceReader, Boundaries)
{
    // The literal holding 0x1A is split before "c" because c is a hex digit and would otherwise be
    // read as part of the escape.
    struct Case {
        const char *what;
        QByteArray data;
        QList<QByteArray> expected;
    } cases[] = {
        {"N-1 bytes and LF is one piece", "aaaa\nb\n", {"aaaa", "b"}},
        {"exactly N bytes: text, then the LF alone", "aaaaa\nb\n", {"aaaaa", "", "b"}},
        {"longer line is cut every N bytes", "aaaaabbbbbcc\n", {"aaaaa", "bbbbb", "cc"}},
        {"last line without LF is not used", "x\nlast", {"x"}},
        {"last piece of exactly N bytes without LF is used", "x\naaaaa", {"x", "aaaaa"}},
        {"CR is dropped wherever it stands", "a\r\nb\rc\r\n", {"a", "bc"}},
        {"0x1A ends the data",
         QByteArray("a\nb\n\x1a"
                    "c\n",
                    7),
         {"a", "b"}},
        {"0x1A inside a line cuts it off without LF", QByteArray("a\nb\x1a\n", 5), {"a"}},
        {"empty data", "", {}},
        {"CR does not count toward N", "aaaa\r\nb\n", {"aaaa", "b"}},
    };
    // With a limit of 5, the unfinished "last" has four bytes and is dropped, while "aaaaa" is
    // full and is kept.
    for (const auto &c : cases)
        EXPECT_EQ(pieces(c.data, 5), c.expected) << c.what;
}

TEST(PieceReader, LongLineWithoutLfIsCutLinearly)
{
    const QByteArray big(1 << 20, 'x');
    // 1048576 / 62 is 16912 with 32 bytes over; that rest is neither full nor ended by a line
    // feed, so the rounded-down quotient is exact.
    EXPECT_EQ(pieces(big, 62).size(), (1 << 20) / 62);
}
