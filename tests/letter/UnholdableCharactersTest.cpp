// Characters CP932 cannot hold, named in words: the usual form to put in
// their place where there is one, else what to do, and the code point last.

#include "letter/TextCodec.h"
#include "letter/UnholdableCharacters.h"

#include <gtest/gtest.h>

namespace mirelo {
namespace {

// Each variant form is one CP932 lacks, and its usual form one it holds: the
// advice can always be followed.
TEST(UnholdableCharacters, EveryUsualFormIsOneCp932Holds)
{
    for (const VariantForm &f : variantForms()) {
        const QString variant = QString::fromUcs4(&f.variant, 1);
        SCOPED_TRACE(variant.toStdString());
        EXPECT_FALSE(codec::encode(variant).ok());
        EXPECT_TRUE(codec::encode(f.usual).ok());
        EXPECT_NE(f.usual, variant);
        EXPECT_EQ(cp932FormOf(f.variant), f.usual);
    }
    EXPECT_EQ(cp932FormOf(U'𠮷'), QStringLiteral("吉"));
    EXPECT_EQ(cp932FormOf(U'한'), std::nullopt);
}

TEST(UnholdableCharacters, AdviceNamesEachCharacterOnceInWordsThenByCodePoint)
{
    const QStringList advice = unholdableAdvice(QStringLiteral("𠮷한𠮷é剝"));
    EXPECT_EQ(advice, (QStringList{QStringLiteral("「𠮷」を「吉」に置き換えてください（U+20BB7）"),
                                   QStringLiteral("「한」を消すか、別の文字に直してください（U+D55C）"),
                                   QStringLiteral("「é」を消すか、別の文字に直してください（U+00E9）"),
                                   QStringLiteral("「剝」を「剥」に置き換えてください（U+525D）")}))
        << advice.join(u'\n').toStdString();
    EXPECT_TRUE(unholdableAdvice(QString()).isEmpty());
}

TEST(UnholdableCharacters, CharactersThatShowAsNothingAreNamedByWhatTheyAre)
{
    // What text pasted from a web page or a word processor brings along
    // that CP932 cannot hold.
    const QStringList advice = unholdableAdvice(QStringLiteral("\uFEFF\u200B\u00A0\u2028"));
    EXPECT_EQ(advice, (QStringList{QStringLiteral("見えない文字（U+FEFF）を消してください"),
                                   QStringLiteral("見えない文字（U+200B）を消してください"),
                                   QStringLiteral("特別な空白（U+00A0）を普通の空白に直してください"),
                                   QStringLiteral("特別な改行（U+2028）を普通の改行に直してください")}))
        << advice.join(u'\n').toStdString();
}

} // namespace
} // namespace mirelo
