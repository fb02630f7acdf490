/*
 * Holds the main window's controls and labels as two fixed tables and finds the control that shows
 * a given field. Each table is built on the first call and then handed out by reference, so
 * callers share one list and a reference into it stays good until the program ends. The tables are
 * tied together by name: a label's last value repeats the name of the control it belongs to, and
 * nothing here checks that the two agree.
 */
#include "layout/WindowLayout.h"

#include <QtGlobal>

namespace mirelo {

const QList<ControlSpec> &windowControls()
{
    using K = ControlKind;
    using C = WindowCommand;
    // The rows are filled by position, in the order of ControlSpec's members. A button has to
    // write its 12 for the font, though that is the default, to reach the caption after it; its {}
    // gives the field the value zero, which may be a real field's. In the bottom row 履歴 runs from
    // 376 to 429, six pixels clear of the buttons ending at 370 and starting at 435, so widening
    // it means moving its neighbours.
    static const QList<ControlSpec> controls = {
        {"Edit1", K::Edit, Field::PatientNumber, {74, 12, 41, 20}},
        {"Button1", K::Button, {}, {120, 8, 57, 33}, 12, QStringLiteral("新規"), C::NewFromNumber},
        {"ComboBox1", K::PickList, Field::ReferralHospital, {72, 148, 169, 20}},
        {"Edit2", K::Edit, Field::LetterDate, {72, 224, 169, 20}},
        {"Memo1", K::Box, Field::ClinicAddress, {608, 488, 217, 57}, 12},
        {"ComboBox2", K::PickList, Field::PhysicianName, {608, 616, 217, 20}},
        {"CheckListBox1", K::CheckedList, Field::Diseases, {248, 24, 281, 249}},
        {"CheckListBox2", K::CheckedList, Field::Prescriptions, {544, 24, 281, 249}},
        {"Memo2", K::Box, Field::LetterBody, {16, 296, 577, 329}, 15},
        {"Memo3", K::Box, Field::Remarks, {608, 296, 217, 169}, 13},
        {"Button2", K::Button, {}, {46, 640, 133, 39}, 12, QStringLiteral("全て印刷"), C::PrintAll},
        {"Button4", K::Button, {}, {435, 640, 133, 39}, 12, QStringLiteral("txtで保存終了"), C::SaveAndClose},
        {"ComboBox3", K::PickList, Field::ReferralDoctor, {72, 199, 169, 20}},
        {"Edit3", K::Edit, Field::PatientName, {72, 48, 169, 20}},
        {"Edit4", K::Edit, Field::BirthDate, {72, 97, 169, 20}},
        {"Edit5", K::Edit, Field::Address, {72, 123, 169, 20}},
        {"ComboBox4", K::PickList, Field::Purpose, {72, 248, 169, 20}},
        {"Edit6", K::Edit, Field::WorkFolderDisplay, {608, 656, 217, 20}},
        {"ComboBox5", K::PickList, Field::Department, {72, 173, 169, 20}},
        {"Button6", K::Button, {}, {184, 8, 57, 33}, 12, QStringLiteral("保存から"), C::OpenSaved},
        {"Button7",
         K::Button,
         {},
         {237, 640, 133, 39},
         12,
         QStringLiteral("紹介文以外印刷"),
         C::PrintWithoutLetterText},
        // Not of the design: the patient's earlier letters, in the free space
        // of the bottom row between 紹介文以外印刷 and txtで保存終了.
        {"Button8", K::Button, {}, {376, 640, 53, 39}, 12, QStringLiteral("履歴"), C::History},
        {"Edit7", K::Edit, Field::Sex, {72, 72, 57, 20}},
        {"Edit8", K::Edit, Field::Age, {176, 72, 65, 20}},
        {"Edit9", K::Edit, Field::ClinicName, {608, 568, 217, 20}},
    };
    return controls;
}

const QList<LabelSpec> &windowLabels()
{
    static const QList<LabelSpec> labels = {
        {"Label1", {16, 16, 53, 12}, QStringLiteral("ファイル名"), "Edit1"},
        {"Label10", {16, 52, 48, 12}, QStringLiteral("患者氏名"), "Edit3"},
        {"Label17", {16, 76, 24, 12}, QStringLiteral("性別"), "Edit7"},
        {"Label18", {144, 76, 24, 12}, QStringLiteral("年齢"), "Edit8"},
        {"Label11", {16, 104, 48, 12}, QStringLiteral("生年月日"), "Edit4"},
        {"Label12", {16, 128, 24, 12}, QStringLiteral("住所"), "Edit5"},
        {"Label2", {16, 152, 36, 12}, QStringLiteral("紹介先"), "ComboBox1"},
        {"Label15", {16, 178, 36, 12}, QStringLiteral("診療科"), "ComboBox5"},
        {"Label16", {16, 204, 24, 12}, QStringLiteral("医師"), "ComboBox3"},
        {"Label3", {16, 228, 24, 12}, QStringLiteral("日付"), "Edit2"},
        {"Label13", {16, 252, 48, 12}, QStringLiteral("紹介目的"), "ComboBox4"},
        {"Label8", {16, 280, 48, 12}, QStringLiteral("紹介文面"), "Memo2"},
        {"Label4", {248, 8, 192, 12}, QStringLiteral("病名　(印刷しないものはチェックする）"), "CheckListBox1"},
        {"Label5", {544, 8, 192, 12}, QStringLiteral("処方　(印刷しないものはチェックする）"), "CheckListBox2"},
        {"Label9", {608, 280, 24, 12}, QStringLiteral("備考"), "Memo3"},
        {"Label6", {608, 472, 119, 12}, QStringLiteral("医院所在地、電話、Fax"), "Memo1"},
        {"Label19", {608, 552, 48, 12}, QStringLiteral("診療所名"), "Edit9"},
        {"Label7", {608, 600, 48, 12}, QStringLiteral("医師氏名"), "ComboBox2"},
        {"Label14", {608, 640, 96, 12}, QStringLiteral("qmxワークフォルダ"), "Edit6"},
    };
    return labels;
}

const ControlSpec &controlOf(Field f)
{
    // Buttons are passed over because their field is only the zero value; without the test a
    // search for the field with that value could return a button.
    for (const ControlSpec &c : windowControls())
        if (c.kind != ControlKind::Button && c.field == f)
            return c;
    // qFatal ends the program, so no value is returned here: a field without a row in the table is
    // a programming error, not a state callers handle.
    qFatal("no control shows field %s", fieldName(f));
}

} // namespace mirelo
