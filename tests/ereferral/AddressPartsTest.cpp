// The address split into 都道府県 and 市区町村, and what the rule leaves to
// the user.

#include "ereferral/AddressParts.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace mirelo;

namespace {

// The rows are grouped by what makes the cut hard. A rule that stopped at the first 市, 町 or 村
// would pass 函館市 but give 四日市 for 四日市市諏訪町, and 町 for 町田市. Stopping at the first 郡 would turn 郡山市
// into a county. A county stays in the city part (上川郡東川町), while an island's name before its town
// is dropped (三宅島三宅村 gives 三宅村).
TEST(AddressParts, SplitsPrefectureAndCity)
{
    // All three are UTF-16 literals that QString::fromUtf16 reads up to their terminating zero, so
    // no field may be left out or null. The expected parts hold no blanks even where the address
    // has them: 東京都 八王子市 見本町1 gives 八王子市.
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
        // A county whose name holds 市.
        {u"奈良県高市郡明日香村岡55", u"奈良県", u"高市郡明日香村"},
        {u"奈良県高市郡高取町観覚寺990-1", u"奈良県", u"高市郡高取町"},
        // An island's name before its town or village.
        {u"東京都三宅島三宅村阿古497", u"東京都", u"三宅村"},
        {u"東京都八丈島八丈町大賀郷2551-2", u"東京都", u"八丈町"},
        {u"東京都大島町元町1-1-14", u"東京都", u"大島町"},
        {u"東京都青ヶ島村無番地", u"東京都", u"青ヶ島村"},
        {u"鹿児島県大島郡瀬戸内町古仁屋船津23", u"鹿児島県", u"大島郡瀬戸内町"},
        {u"沖縄県宮古島市平良西里186", u"沖縄県", u"宮古島市"},
        {u"宮城県東松島市矢本字上河戸36-1", u"宮城県", u"東松島市"},
    };
    // The checks are EXPECT, not ASSERT, so one wrong address does not hide those after it. There
    // is no SCOPED_TRACE here, so each check has to name its address itself.
    for (const Case &c : cases) {
        const SplitAddress split = splitAddress(QString::fromUtf16(c.address));
        // Checked apart from the parts, because a state can be filled in even when the outcome is
        // Undecided.
        EXPECT_EQ(split.outcome, SplitAddress::Split) << qPrintable(QString::fromUtf16(c.address));
        // The parentheses around AddressParts{...} are needed: the preprocessor does not treat
        // braces as grouping, so the comma between state and city would otherwise start a third
        // macro argument. The message adds the city that was found, to set against the address.
        EXPECT_EQ(split.parts, (AddressParts{QString::fromUtf16(c.state), QString::fromUtf16(c.city)}))
            << qPrintable(QString::fromUtf16(c.address) + QStringLiteral(" -> ") + split.parts.city);
    }
}

// Real addresses, one of every prefecture (the prefectural offices and a
// town or village of each), read as a clinic's patients write them.
TEST(AddressParts, RealAddressOfEveryPrefecture)
{
    // No state column: the prefecture is checked against the start of the address and by the count
    // after the loop. 京都府京都市上京区 is a telling row, as 都 stands inside the prefecture's own name
    // before 府.
    struct Case {
        const char16_t *address;
        const char16_t *city;
    } cases[] = {
        {u"北海道札幌市中央区北3条西6丁目", u"札幌市中央区"},
        {u"青森県青森市長島1-1-1", u"青森市"},
        {u"岩手県盛岡市内丸10-1", u"盛岡市"},
        {u"宮城県仙台市青葉区本町3-8-1", u"仙台市青葉区"},
        {u"秋田県秋田市山王4-1-1", u"秋田市"},
        {u"山形県山形市松波2-8-1", u"山形市"},
        {u"福島県福島市杉妻町2-16", u"福島市"},
        {u"茨城県水戸市笠原町978-6", u"水戸市"},
        {u"栃木県宇都宮市塙田1-1-20", u"宇都宮市"},
        {u"群馬県前橋市大手町1-1-1", u"前橋市"},
        {u"埼玉県さいたま市浦和区高砂3-15-1", u"さいたま市浦和区"},
        {u"千葉県千葉市中央区市場町1-1", u"千葉市中央区"},
        {u"東京都新宿区西新宿2-8-1", u"新宿区"},
        {u"神奈川県横浜市中区日本大通1", u"横浜市中区"},
        {u"新潟県新潟市中央区新光町4-1", u"新潟市中央区"},
        {u"富山県富山市新総曲輪1-7", u"富山市"},
        {u"石川県金沢市鞍月1-1", u"金沢市"},
        {u"福井県福井市大手3-17-1", u"福井市"},
        {u"山梨県甲府市丸の内1-6-1", u"甲府市"},
        {u"長野県長野市大字南長野字幅下692-2", u"長野市"},
        {u"岐阜県岐阜市薮田南2-1-1", u"岐阜市"},
        {u"静岡県静岡市葵区追手町9-6", u"静岡市葵区"},
        {u"愛知県名古屋市中区三の丸3-1-2", u"名古屋市中区"},
        {u"三重県津市広明町13", u"津市"},
        {u"滋賀県大津市京町4-1-1", u"大津市"},
        {u"京都府京都市上京区下立売通新町西入薮ノ内町", u"京都市上京区"},
        {u"大阪府大阪市中央区大手前2丁目", u"大阪市中央区"},
        {u"兵庫県神戸市中央区下山手通5-10-1", u"神戸市中央区"},
        {u"奈良県奈良市登大路町30", u"奈良市"},
        {u"和歌山県和歌山市小松原通1-1", u"和歌山市"},
        {u"鳥取県鳥取市東町1-220", u"鳥取市"},
        {u"島根県松江市殿町1", u"松江市"},
        {u"岡山県岡山市北区内山下2-4-6", u"岡山市北区"},
        {u"広島県広島市中区基町10-52", u"広島市中区"},
        {u"山口県山口市滝町1-1", u"山口市"},
        {u"徳島県徳島市万代町1-1", u"徳島市"},
        {u"香川県高松市番町4-1-10", u"高松市"},
        {u"愛媛県松山市一番町4-4-2", u"松山市"},
        {u"高知県高知市丸ノ内1-2-20", u"高知市"},
        {u"福岡県福岡市博多区東公園7-7", u"福岡市博多区"},
        {u"佐賀県佐賀市城内1-1-59", u"佐賀市"},
        {u"長崎県長崎市尾上町3-1", u"長崎市"},
        {u"熊本県熊本市中央区水前寺6-18-1", u"熊本市中央区"},
        {u"大分県大分市大手町3-1-1", u"大分市"},
        {u"宮崎県宮崎市橘通東2-10-1", u"宮崎市"},
        {u"鹿児島県鹿児島市鴨池新町10-1", u"鹿児島市"},
        {u"沖縄県那覇市泉崎1-2-2", u"那覇市"},
        // Towns and villages.
        {u"北海道虻田郡倶知安町北1条東3丁目", u"虻田郡倶知安町"},
        {u"青森県北津軽郡鶴田町鶴田字早瀬200-1", u"北津軽郡鶴田町"},
        {u"岩手県岩手郡雫石町千刈田5-1", u"岩手郡雫石町"},
        {u"福島県南会津郡只見町只見字町下2590", u"南会津郡只見町"},
        {u"長野県下伊那郡阿智村駒場483", u"下伊那郡阿智村"},
        {u"岐阜県大野郡白川村鳩谷517", u"大野郡白川村"},
        {u"京都府相楽郡精華町南稲八妻北尻70", u"相楽郡精華町"},
        {u"高知県吾川郡いの町1700-1", u"吾川郡いの町"},
        {u"熊本県阿蘇郡小国町宮原1567-1", u"阿蘇郡小国町"},
        {u"沖縄県国頭郡恩納村恩納2451", u"国頭郡恩納村"},
        {u"鹿児島県熊毛郡屋久島町小瀬田849-20", u"熊毛郡屋久島町"},
    };
    // Gathers the distinct states over the whole table. The towns and villages at its end repeat
    // prefectures already seen, and the set counts those once.
    QSet<QString> prefectures;
    for (const Case &c : cases) {
        const QString address = QString::fromUtf16(c.address);
        const SplitAddress split = splitAddress(address);
        EXPECT_EQ(split.outcome, SplitAddress::Split) << qPrintable(address);
        EXPECT_EQ(split.parts.city, QString::fromUtf16(c.city)) << qPrintable(address);
        // Ties the state to its own row; the set alone would not notice two prefectures swapped
        // between rows.
        EXPECT_TRUE(address.startsWith(split.parts.state)) << qPrintable(address);
        prefectures += split.parts.state;
    }
    // Japan has 47 prefectures. Dropping the only row of one, such as 秋田県, would leave 46, and two
    // spellings of the state for the same prefecture, say from the two 北海道 rows, would add one too
    // many. A new row must therefore not replace a prefecture's only one.
    EXPECT_EQ(prefectures.size(), 47);
}

// Where the rule cannot be sure it says so; the window then shows the two
// parts to confirm, and mirelo-batch refuses.
TEST(AddressParts, SaysWhenItCannotDecide)
{
    // There is no city column because every row expects an empty one. These rows and the first
    // test's hold each other in check: 糸魚川市市振 must stay undecided while 四日市市諏訪町 splits, 五日町市 while
    // 十日町市 splits, and 池田町町 while 大町町 splits. A change that settles one side by the doubled
    // character alone breaks the other.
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
        // An undecided address still gives its prefecture: 愛知県知多郡 keeps 愛知県. Without a prefecture
        // the state is empty, as it is for an empty address.
        EXPECT_EQ(split.parts.state, QString::fromUtf16(c.state));
        // No partial guess is handed on: 愛知県知多郡 must not give 知多郡 as its city.
        EXPECT_TRUE(split.parts.city.isEmpty());
    }
}

// A postal code anywhere in the address is taken off its text.
TEST(AddressParts, TakesThePostalCodeApartWhereverItStands)
{
    // The code may come with or without 〒, in full-width digits, or as seven digits without a
    // hyphen. The last two rows guard against taking too much: 1-2-3 is a house number, and
    // 1234-5678-9 contains 234-5678, which has the shape of a code but has a further digit in
    // front of it.
    struct Case {
        const char16_t *address;
        const char16_t *text;
        const char16_t *postalCode;
    } cases[] = {
        {u"〒100-0001 東京都千代田区千代田1-1", u"東京都千代田区千代田1-1", u"100-0001"},
        {u"〒１００－０００１　東京都千代田区千代田1-1", u"東京都千代田区千代田1-1", u"100-0001"},
        {u" 100-0001東京都千代田区千代田1-1", u"東京都千代田区千代田1-1", u"100-0001"},
        {u"〒1000001 東京都千代田区千代田1-1", u"東京都千代田区千代田1-1", u"100-0001"},
        {u"1000001 東京都千代田区千代田1-1", u"東京都千代田区千代田1-1", u"100-0001"},
        {u"東京都千代田区千代田1-1 ", u"東京都千代田区千代田1-1", u""},
        {u"東京都千代田区千代田1-1 〒100-0001", u"東京都千代田区千代田1-1", u"100-0001"},
        {u"東京都千代田区千代田100-0001", u"東京都千代田区千代田", u"100-0001"},
        {u"東京都千代田区〒100-0001千代田1-1", u"東京都千代田区 千代田1-1", u"100-0001"},
        {u"東京都千代田区千代田1-2-3", u"東京都千代田区千代田1-2-3", u""},
        {u"東京都千代田区千代田1234-5678-9", u"東京都千代田区千代田1234-5678-9", u""},
    };
    for (const Case &c : cases) {
        const SplitAddress split = splitAddress(QString::fromUtf16(c.address));
        // Blanks at either end go with the code, the full-width one included. A code taken from
        // the middle leaves one space, 千代田区 千代田1-1, so the words on its two sides do not run
        // together.
        EXPECT_EQ(split.text, QString::fromUtf16(c.text)) << qPrintable(QString::fromUtf16(c.address));
        // Whatever the spelling, the result is in ASCII digits with the hyphen: both １００－０００１ and
        // 1000001 give 100-0001. It is empty when the address holds no code.
        EXPECT_EQ(split.postalCode, QString::fromUtf16(c.postalCode)) << qPrintable(QString::fromUtf16(c.address));
        // Every row is an address in the same ward, so one constant serves them all: where the
        // code stands must not change the split, even when it comes before the prefecture or
        // directly after the ward.
        EXPECT_EQ(split.parts, (AddressParts{QStringLiteral("東京都"), QStringLiteral("千代田区")}));
    }
}

} // namespace
