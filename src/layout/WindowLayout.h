#pragma once
// The main window's layout: every control and label with its place and size
// in pixels inside the window's client area, in tab order. Each keeps its name
// of the design (Edit1, ComboBox1, Label1 ...) as its objectName, so that it
// can be traced. The window is built from these tables, and mirelo-batch
// takes the multi-line boxes' widths and fonts from them to give the rows the
// window shows.

#include "letter/Field.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace mirelo {

enum class ControlKind {
    Edit,        // one line of text
    PickList,    // an editable drop-down
    CheckedList, // entries with check boxes
    Box,         // several lines, wrapped at its width
    Button,
};

// What a button does.
enum class WindowCommand {
    None,
    NewFromNumber,          // 新規
    OpenSaved,              // 保存から
    PrintAll,               // 全て印刷
    PrintWithoutLetterText, // 紹介文以外印刷
    SaveAndClose,           // txtで保存終了
    History,                // 履歴: the patient's earlier letters
};

struct ControlSpec {
    const char *name;
    ControlKind kind;
    Field field; // what it shows; buttons: unused
    QRect geometry;
    int fontPixels = 12;                         // the window's face, at this pixel height
    QString caption = {};                        // buttons
    WindowCommand command = WindowCommand::None; // buttons
};

struct LabelSpec {
    const char *name;
    QRect geometry; // width and height at least these; a label grows to its text
    QString caption;
    const char *control; // the control it names
};

// The controls, in tab order.
const QList<ControlSpec> &windowControls();

// The labels beside the controls.
const QList<LabelSpec> &windowLabels();

// The control that shows a field.
const ControlSpec &controlOf(Field f);

// The window's client area (every control lies inside it) and its place on
// the screen; with a frame of 4 pixels and a title bar of 23 the window
// measures 848 by 717 outside.
inline constexpr QSize kWindowClientSize{840, 690};
inline constexpr QPoint kWindowPosition{84, 20};

// Every pick list and checked list row is at least this high.
inline constexpr int kListRowHeight = 12;

} // namespace mirelo
