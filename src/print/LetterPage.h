#pragma once
// The letter page: one A4 sheet in portrait made of named objects, each with a
// kind, a place and size in millimetres from the sheet's top-left corner, a font
// size and an on/off state. Each print command builds a page of its own; the
// page is never shown as a window, only drawn (PageDrawing.h). Objects keep
// the names of the form's design (QRLabel10, QRMemo5 ...) so that each can be
// traced to its row of the layout; code names them through the constants of
// namespace page below.
//
// All text in the model is CP932 bytes; it is decoded only for drawing.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMarginsF>

namespace mirelo {

enum class ObjectKind {
    FixedLabel,     // one line of fixed text
    FieldLabel,     // one line of text set from a letter field
    TextBox,        // lines printed one per line pitch, never wrapped
    LetterTextBox,  // the window's rows one per row, cut at its bottom; a far wider line wraps
    RuledLine,      // a horizontal line at Top from Left to Left + Width
    FrameRectangle, // black outline, white inside
};

enum class LineStyle {
    Solid,
    Dotted
};

struct PageObject {
    QByteArray name;
    ObjectKind kind = ObjectKind::FixedLabel;
    double left = 0;                    // mm
    double top = 0;                     // mm; for a ruled line the height it is drawn at
    double width = 0;                   // mm; for most labels and text boxes only the design width
    double height = 0;                  // mm
    double fontPt = 0;                  // text objects only
    LineStyle style = LineStyle::Solid; // ruled lines only
    bool fixedWidth = false;            // QRLabel5, designed with a width of its own
    // How wide each line of its text may be drawn: from its left edge to the
    // next object on its line or the frame's inner edge, less a small gap.
    // A wider line is drawn condensed to fit (PageDrawing.h). 0 for objects
    // whose text is fixed or that are no text at all.
    double room = 0;         // mm
    bool enabled = true;     // a switched-off object is not drawn
    QByteArray text;         // labels
    QList<QByteArray> lines; // text boxes and the letter text box

    bool isLabel() const { return kind == ObjectKind::FixedLabel || kind == ObjectKind::FieldLabel; }
};

// The page settings of the printed letter.
struct PageSettings {
    static constexpr double paperWidthMm = 210.0; // A4
    static constexpr double paperHeightMm = 297.0;
    // The margins are kept with the page for the printer; they neither move
    // nor clip the objects, which all lie inside them.
    static QMarginsF marginsMm() { return QMarginsF(20.0, 6.0, 10.0, 12.0); } // left, top, right, bottom
    static constexpr int copies = 1;
    static constexpr double fontPt = 11.0; // the page font's size, for objects naming none
};

// The report: the page's objects in drawing order and the operations the
// filling and the print commands use on them. Asking for a name that is not on
// the page is a programming error (qFatal).
class LetterPage {
public:
    LetterPage(); // the layout: every object on, every box empty, field labels
                  // holding their own name as a placeholder

    const QList<PageObject> &objects() const { return m_objects; }

    const PageObject *find(QByteArrayView name) const;
    PageObject *find(QByteArrayView name);
    const PageObject &object(QByteArrayView name) const;
    PageObject &object(QByteArrayView name);

    void setText(QByteArrayView name, const QByteArray &text);          // field label
    void setLines(QByteArrayView name, const QList<QByteArray> &lines); // text boxes
    void empty(QByteArrayView name);                                    // text boxes
    void appendLine(QByteArrayView name, const QByteArray &line);       // text box
    void switchOff(QByteArrayView name);                                // any object
    bool isOn(QByteArrayView name) const { return object(name).enabled; }

private:
    QList<PageObject> m_objects;
};

// The objects that the commands and the filling act on, by what they hold.
namespace page {
inline constexpr const char *ReferralHospitalLabel = "QRLabel2";
inline constexpr const char *DepartmentLabel = "QRLabel3";
inline constexpr const char *ReferralDoctorLabel = "QRLabel4";
inline constexpr const char *LetterDateLabel = "QRLabel5"; // keeps its width; the date is fitted into it
inline constexpr const char *PatientNameLabel = "QRLabel10";
inline constexpr const char *SexLabel = "QRLabel11";
inline constexpr const char *BirthDateLabel = "QRLabel12";
inline constexpr const char *AgeLabel = "QRLabel13";
inline constexpr const char *AddressLabel = "QRLabel21";
inline constexpr const char *PurposeLabel = "QRLabel22";
inline constexpr const char *PhysicianNameLabel = "QRLabel23";
inline constexpr const char *ClinicNameLabel = "QRLabel24";
inline constexpr const char *RemarksBox = "QRMemo9";
inline constexpr const char *ClinicAddressBox = "QRMemo10";
inline constexpr const char *DiseaseBoxes[] = {"QRMemo1", "QRMemo2", "QRMemo3"};
inline constexpr const char *PrescriptionColumns[] = {"QRMemo5", "QRMemo6", "QRMemo7", "QRMemo8"};
// The twelve writing lines of the letter-text area.
inline constexpr const char *LetterTextRules[] = {"QRShape6",  "QRShape7",  "QRShape8",  "QRShape9",
                                                  "QRShape10", "QRShape11", "QRShape12", "QRShape13",
                                                  "QRShape14", "QRShape15", "QRShape16", "QRShape17"};
// The writing lines of the prescription area.
inline constexpr const char *PrescriptionRules[] = {"QRShape19", "QRShape20", "QRShape21"};
inline constexpr const char *LetterTextBox = "QRRichText1";
} // namespace page

} // namespace mirelo
