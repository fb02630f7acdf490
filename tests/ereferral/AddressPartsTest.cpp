// The address split into 都道府県 and 市区町村, and what the rule leaves to
// the user.

#include "ereferral/AddressParts.h"

#include <gtest/gtest.h>

using namespace mirelo;

namespace {

TEST(AddressParts, SplitsPrefectureAndCity)
{
    struct Case {
        const char16_t *address;
        const char16_t *state;
        const char16_t *city;
    } cases[] = {
        // 23 wards, cities, towns and villages.
        {u"東京都千代田区見本町三丁目4番5号", u"東京都", u"千代田区"},
        {u"北海道函館市見本町1-2", u"北海道", u"函館市"},
        {u"鹿児島県鹿児島市見本町1", u"鹿児島県", u"鹿児島市"},
        {u"東京都大島町元町1-1", u"東京都", u"大島町"},
        {u"東京都 八王子市 見本町1", u"東京都", u"八王子市"},
        {u"東京都荒川区町屋1", u"東京都", u"荒川区"},
        // Designated cities keep their ward.
        {u"神奈川県横浜市港北区日吉1-2", u"神奈川県", u"横浜市港北区"},
        {u"愛知県名古屋市中村区見本町1", u"愛知県", u"名古屋市中村区"},
        {u"神奈川県横浜市保土ケ谷区見本町1", u"神奈川県", u"横浜市保土ケ谷区"},
        {u"福岡県北九州市小倉北区見本町1", u"福岡県", u"北九州市小倉北区"},
        {u"大阪府堺市堺区見本町1", u"大阪府", u"堺市堺区"},
        {u"埼玉県さいたま市浦和区見本1", u"埼玉県", u"さいたま市浦和区"},
        {u"静岡県浜松市見本町1", u"静岡県", u"浜松市"}, // no ward written
        // A county with its town or village.
        {u"北海道上川郡東川町見本1", u"北海道", u"上川郡東川町"},
        {u"長野県北安曇郡白馬村北城1", u"長野県", u"北安曇郡白馬村"},
        {u"宮城県柴田郡村田町村田1", u"宮城県", u"柴田郡村田町"},
        {u"山梨県西八代郡市川三郷町市川大門1", u"山梨県", u"西八代郡市川三郷町"},
        {u"栃木県芳賀郡市貝町市塙1", u"栃木県", u"芳賀郡市貝町"},
        {u"富山県中新川郡上市町見本1", u"富山県", u"中新川郡上市町"},
        // Names that hold 市, 町, 村 or 郡 themselves.
        {u"三重県四日市市諏訪町1-5", u"三重県", u"四日市市"},
        {u"広島県廿日市市見本1", u"広島県", u"廿日市市"},
        {u"石川県野々市市見本町1", u"石川県", u"野々市市"},
        {u"福島県郡山市見本町1", u"福島県", u"郡山市"},
        {u"岐阜県郡上市八幡町1", u"岐阜県", u"郡上市"},
        {u"奈良県大和郡山市北郡山町1", u"奈良県", u"大和郡山市"},
        {u"福岡県小郡市見本1", u"福岡県", u"小郡市"},
        {u"愛知県蒲郡市見本町1", u"愛知県", u"蒲郡市"},
        {u"千葉県市川市八幡1", u"千葉県", u"市川市"},
        {u"千葉県市原市見本1", u"千葉県", u"市原市"},
        {u"東京都町田市原町田1", u"東京都", u"町田市"},
        {u"東京都東村山市本町1", u"東京都", u"東村山市"},
        {u"東京都武蔵村山市本町1", u"東京都", u"武蔵村山市"},
        {u"東京都羽村市見本1", u"東京都", u"羽村市"},
        {u"山形県村山市見本1", u"山形県", u"村山市"},
        {u"新潟県村上市見本1", u"新潟県", u"村上市"},
        {u"新潟県十日町市見本1", u"新潟県", u"十日町市"},
        {u"長野県大町市大町1", u"長野県", u"大町市"},
        {u"長崎県大村市見本町1", u"長崎県", u"大村市"},
        {u"福島県田村市船引町1", u"福島県", u"田村市"},
        {u"福島県田村郡三春町見本1", u"福島県", u"田村郡三春町"},
        {u"山形県東村山郡山辺町見本1", u"山形県", u"東村山郡山辺町"},
        {u"山形県西村山郡河北町見本1", u"山形県", u"西村山郡河北町"},
        {u"北海道余市郡余市町黒川町1", u"北海道", u"余市郡余市町"},
        {u"群馬県佐波郡玉村町下新田1", u"群馬県", u"佐波郡玉村町"},
        {u"佐賀県杵島郡大町町大町1", u"佐賀県", u"杵島郡大町町"},
    };
    for (const Case &c : cases) {
        const SplitAddress split = splitAddress(QString::fromUtf16(c.address));
        EXPECT_EQ(split.outcome, SplitAddress::Split) << qPrintable(QString::fromUtf16(c.address));
        EXPECT_EQ(split.parts, (AddressParts{QString::fromUtf16(c.state), QString::fromUtf16(c.city)}))
            << qPrintable(QString::fromUtf16(c.address) + QStringLiteral(" -> ") + split.parts.city);
    }
}

// Where the rule cannot be sure it says so; the window then shows the two
// parts to confirm, and mirelo-batch refuses.
TEST(AddressParts, SaysWhenItCannotDecide)
{
    struct Case {
        const char16_t *address;
        SplitAddress::Outcome outcome;
        const char16_t *state;
    } cases[] = {
        {u"愛知県知多郡", SplitAddress::Undecided, u"愛知県"},            // a county without its town
        {u"東京都見本一丁目1", SplitAddress::Undecided, u"東京都"},       // no unit at all
        {u"新潟県五日町市見本1", SplitAddress::Undecided, u"新潟県"},     // 町 directly followed by 市
        {u"新潟県糸魚川市市振1", SplitAddress::Undecided, u"新潟県"},     // 市 directly followed by 市
        {u"長野県北安曇郡池田町町1", SplitAddress::Undecided, u"長野県"}, // a town's 町 followed by 町
        {u"千代田区見本町1", SplitAddress::NoPrefecture, u""},            // no prefecture
        {u"京都市中京区見本町1", SplitAddress::NoPrefecture, u""},        // 京都 is not 京都府
        {u"", SplitAddress::NoPrefecture, u""},
    };
    for (const Case &c : cases) {
        const SplitAddress split = splitAddress(QString::fromUtf16(c.address));
        EXPECT_EQ(split.outcome, c.outcome) << qPrintable(QString::fromUtf16(c.address));
        EXPECT_EQ(split.parts.state, QString::fromUtf16(c.state));
        EXPECT_TRUE(split.parts.city.isEmpty());
    }
}

// The text keeps everything but a leading postal code, which is taken apart.
TEST(AddressParts, TakesTheLeadingPostalCodeApart)
{
    struct Case {
        const char16_t *address;
        const char16_t *text;
        const char16_t *postalCode;
    } cases[] = {
        {u"〒100-0001 東京都千代田区千代田1-1", u"東京都千代田区千代田1-1", u"100-0001"},
        {u"〒１００－０００１　東京都千代田区千代田1-1", u"東京都千代田区千代田1-1", u"100-0001"},
        {u" 100-0001東京都千代田区千代田1-1", u"東京都千代田区千代田1-1", u"100-0001"},
        {u"〒1000001 東京都千代田区千代田1-1", u"東京都千代田区千代田1-1", u"100-0001"},
        {u"東京都千代田区千代田1-1 ", u"東京都千代田区千代田1-1", u""},
        {u"東京都千代田区千代田100-0001", u"東京都千代田区千代田100-0001", u""}, // only a leading one
    };
    for (const Case &c : cases) {
        const SplitAddress split = splitAddress(QString::fromUtf16(c.address));
        EXPECT_EQ(split.text, QString::fromUtf16(c.text));
        EXPECT_EQ(split.postalCode, QString::fromUtf16(c.postalCode));
        EXPECT_EQ(split.parts, (AddressParts{QStringLiteral("東京都"), QStringLiteral("千代田区")}));
    }
}

} // namespace
