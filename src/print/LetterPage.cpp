#include "print/LetterPage.h"

#include "letter/TextCodec.h"

#include <QString>

#include <QtGlobal>

namespace mirelo {

namespace {

struct Row {
    const char *name;
    ObjectKind kind;
    double left, top, width, height, fontPt;
    LineStyle style;
    const char16_t *fixedText; // fixed labels only
};

using enum ObjectKind;
using enum LineStyle;

// Every object of the page in drawing order. A ruled line has no height; its
// Top is the height at which it is drawn.
const Row kLayout[] = {
    {"QRLabel1", FixedLabel, 86.7, 8.6, 35.4, 6.6, 14, Solid, u"診療情報提供書"},
    {"QRLabel2", FieldLabel, 29.8, 19.2, 23.5, 6.6, 16, Solid, nullptr},
    {"QRLabel3", FieldLabel, 112.1, 19.2, 23.5, 6.6, 16, Solid, nullptr},
    {"QRLabel4", FieldLabel, 33.1, 31.8, 23.5, 6.6, 16, Solid, nullptr},
    {"QRLabel5", FieldLabel, 150.3, 36.0, 40.5, 4.5, 12, Solid, nullptr},
    {"QRShape1", FrameRectangle, 20.5, 42.3, 178.6, 218.3, 0, Solid, nullptr},
    {"QRShape2", RuledLine, 20.5, 61.5, 178.6, 0, 0, Solid, nullptr},
    {"QRShape3", RuledLine, 20.5, 72.1, 178.6, 0, 0, Solid, nullptr},
    {"QRShape4", RuledLine, 20.5, 90.1, 178.6, 0, 0, Solid, nullptr},
    {"QRShape5", RuledLine, 20.5, 98.4, 178.6, 0, 0, Solid, nullptr},
    {"QRShape6", RuledLine, 20.5, 113.3, 178.6, 0, 0, Dotted, nullptr},
    {"QRShape7", RuledLine, 20.5, 121.9, 178.6, 0, 0, Dotted, nullptr},
    {"QRShape8", RuledLine, 20.5, 130.1, 178.6, 0, 0, Dotted, nullptr},
    {"QRShape9", RuledLine, 20.5, 138.7, 178.6, 0, 0, Dotted, nullptr},
    {"QRShape10", RuledLine, 20.5, 147.3, 178.6, 0, 0, Dotted, nullptr},
    {"QRShape11", RuledLine, 20.5, 155.6, 178.6, 0, 0, Dotted, nullptr},
    {"QRShape12", RuledLine, 20.5, 164.2, 178.6, 0, 0, Dotted, nullptr},
    {"QRShape13", RuledLine, 20.5, 172.5, 178.6, 0, 0, Dotted, nullptr},
    {"QRShape14", RuledLine, 20.5, 181.1, 178.6, 0, 0, Dotted, nullptr},
    {"QRShape15", RuledLine, 20.5, 189.7, 178.6, 0, 0, Dotted, nullptr},
    {"QRShape16", RuledLine, 20.5, 197.9, 178.6, 0, 0, Dotted, nullptr},
    {"QRLabel6", FixedLabel, 22.5, 44.3, 16.2, 4.3, 11, Solid, u"患者氏名"},
    {"QRLabel7", FixedLabel, 97.2, 47.0, 8.3, 4.6, 11, Solid, u"性別"},
    {"QRLabel8", FixedLabel, 95.3, 55.6, 16.2, 4.6, 11, Solid, u"生年月日"},
    {"QRLabel9", FixedLabel, 154.5, 55.6, 8.3, 4.6, 11, Solid, u"年齢"},
    {"QRLabel10", FieldLabel, 28.1, 52.3, 24.1, 7.3, 14, Solid, nullptr},
    {"QRLabel11", FieldLabel, 110.1, 46.6, 19.8, 4.6, 12, Solid, nullptr},
    {"QRLabel12", FieldLabel, 114.4, 54.9, 19.8, 4.6, 12, Solid, nullptr},
    {"QRLabel13", FieldLabel, 167.3, 54.9, 19.8, 4.6, 12, Solid, nullptr},
    {"QRLabel14", FixedLabel, 22.5, 63.5, 16.2, 4.6, 11, Solid, u"患者住所"},
    {"QRLabel15", FixedLabel, 22.5, 74.1, 12.2, 4.6, 11, Solid, u"傷病名"},
    {"QRLabel16", FixedLabel, 22.5, 91.0, 16.2, 4.6, 11, Solid, u"紹介目的"},
    {"QRLabel17", FixedLabel, 22.5, 99.5, 87.6, 4.6, 11, Solid, u"症状経過、検査結果、治療経過、既往歴及び家族歴"},
    {"QRShape17", RuledLine, 20.5, 206.5, 178.6, 0, 0, Dotted, nullptr},
    {"QRShape18", RuledLine, 20.5, 214.8, 178.6, 0, 0, Solid, nullptr},
    {"QRShape19", RuledLine, 20.5, 223.1, 178.6, 0, 0, Dotted, nullptr},
    {"QRShape20", RuledLine, 20.5, 231.7, 178.6, 0, 0, Dotted, nullptr},
    {"RemarksRule", RuledLine, 20.5, 247.2, 178.6, 0, 0, Solid, nullptr},
    {"QRLabel18", FixedLabel, 22.5, 216.6, 8.3, 4.3, 11, Solid, u"処方"},
    {"QRLabel19", FixedLabel, 22.5, 248.7, 8.3, 4.3, 11, Solid, u"備考"},
    {"QRLabel20", FixedLabel, 26.5, 264.3, 58.9, 4.6, 12, Solid, u"上記の通り御紹介申し上げます。"},
    {"QRMemo1", TextBox, 38.4, 73.4, 18.9, 15.5, 12, Solid, nullptr},
    {"QRMemo2", TextBox, 91.3, 73.4, 18.9, 15.5, 12, Solid, nullptr},
    {"QRMemo3", TextBox, 144.2, 73.4, 18.9, 15.9, 12, Solid, nullptr},
    {"QRLabel21", FieldLabel, 43.0, 64.8, 19.8, 4.6, 12, Solid, nullptr},
    {"QRMemo5", TextBox, 33.7, 216.0, 17.9, 30.4, 11, Solid, nullptr},
    {"QRMemo6", TextBox, 77.4, 216.0, 17.9, 30.4, 11, Solid, nullptr},
    {"QRLabel22", FieldLabel, 43.0, 91.0, 19.8, 6.6, 12, Solid, nullptr},
    {"QRLabel23", FieldLabel, 154.1, 277.8, 19.8, 5.3, 12, Solid, nullptr},
    {"QRMemo7", TextBox, 117.7, 216.0, 17.9, 30.4, 11, Solid, nullptr},
    {"QRMemo8", TextBox, 158.8, 216.0, 17.9, 30.4, 11, Solid, nullptr},
    {"QRMemo9", TextBox, 36.4, 248.0, 18.9, 11.2, 12, Solid, nullptr},
    {"QRMemo10", TextBox, 116.4, 262.3, 19.8, 13.9, 11, Solid, nullptr},
    {"QRLabel24", FieldLabel, 117.1, 277.8, 19.8, 5.3, 12, Solid, nullptr},
    {"QRShape21", RuledLine, 20.5, 239.6, 178.6, 0, 0, Dotted, nullptr},
    // 17 pixels at 96 pixels per inch.
    {"QRRichText1", ObjectKind::LetterTextBox, 23.8, 105.2, 172.0, 109.5, 12.75, Solid, nullptr},
};

// Where the room of each text that is filled from the letter ends: the left
// edge of the next object on its line, or the frame's inner edge on the right
// (the frame's right edge also bounds what lies above and below the frame).
// Without these a long name runs under the next object, which is drawn over
// it, or runs on beyond the frame.
constexpr double kFrameRight = 20.5 + 178.6;
struct RoomLimit {
    const char *name;
    double right; // mm
};
const RoomLimit RoomLimits[] = {
    {"QRLabel2", 112.1},                              // the hospital, up to the department QRLabel3
    {"QRLabel3", kFrameRight},  {"QRLabel4", 150.3},  // the doctor addressed, up to the letter date QRLabel5
    {"QRLabel5", 150.3 + 40.5},                       // the letter date keeps its own width
    {"QRLabel10", 95.3},                              // the patient's name, up to 生年月日 QRLabel8
    {"QRLabel11", kFrameRight}, {"QRLabel12", 154.5}, // the birth date, up to 年齢 QRLabel9
    {"QRLabel13", kFrameRight}, {"QRLabel21", kFrameRight},
    {"QRMemo1", 91.3}, // each disease box up to the next one
    {"QRMemo2", 144.2},         {"QRMemo3", kFrameRight},
    {"QRLabel22", kFrameRight}, {"QRMemo5", 77.4}, // each prescription column up to the next one
    {"QRMemo6", 117.7},         {"QRMemo7", 158.8},
    {"QRMemo8", kFrameRight},   {"QRMemo9", kFrameRight},
    {"QRMemo10", kFrameRight},  {"QRLabel24", 154.1}, // the clinic's name, up to the physician's name QRLabel23
    {"QRLabel23", kFrameRight},
};
// Space kept between a text and whatever bounds its room.
constexpr double kRoomGap = 1.0; // mm

[[noreturn]] void unknownObject(QByteArrayView name)
{
    qFatal("letter page: no object named %.*s", int(name.size()), name.data());
}

} // namespace

LetterPage::LetterPage()
{
    m_objects.reserve(std::size(kLayout));
    for (const Row &r : kLayout) {
        PageObject o;
        o.name = r.name;
        o.kind = r.kind;
        o.left = r.left;
        o.top = r.top;
        o.width = r.width;
        o.height = r.height;
        o.fontPt = r.fontPt;
        o.style = r.style;
        o.fixedWidth = (o.name == page::LetterDateLabel);
        if (r.kind == ObjectKind::FixedLabel)
            o.text = codec::encode(QString::fromUtf16(r.fixedText)).value();
        else if (r.kind == ObjectKind::FieldLabel)
            o.text = o.name; // a placeholder; the filling always replaces it
        m_objects.append(o);
    }
    for (const RoomLimit &r : RoomLimits) {
        PageObject &o = object(r.name);
        o.room = r.right - o.left - kRoomGap;
        Q_ASSERT_X(o.room > 0, "LetterPage", "a room ends left of its object");
    }
}

const PageObject *LetterPage::find(QByteArrayView name) const
{
    for (const PageObject &o : m_objects)
        if (o.name == name)
            return &o;
    return nullptr;
}

PageObject *LetterPage::find(QByteArrayView name)
{
    return const_cast<PageObject *>(std::as_const(*this).find(name));
}

const PageObject &LetterPage::object(QByteArrayView name) const
{
    const PageObject *o = find(name);
    if (!o)
        unknownObject(name);
    return *o;
}

PageObject &LetterPage::object(QByteArrayView name)
{
    return const_cast<PageObject &>(std::as_const(*this).object(name));
}

void LetterPage::setText(QByteArrayView name, const QByteArray &text)
{
    object(name).text = text;
}

void LetterPage::setLines(QByteArrayView name, const QList<QByteArray> &lines)
{
    object(name).lines = lines;
}

void LetterPage::empty(QByteArrayView name)
{
    object(name).lines.clear();
}

void LetterPage::appendLine(QByteArrayView name, const QByteArray &line)
{
    object(name).lines.append(line);
}

void LetterPage::switchOff(QByteArrayView name)
{
    object(name).enabled = false;
}

} // namespace mirelo
