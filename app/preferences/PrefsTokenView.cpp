/*
 * Builds the Token page: two behaviour checkboxes, a two-segment picker for digit grouping, and
 * radios for the active token's background. The picker and the radios write through
 * PreferencesUIModel and also listen to its change signals, so a change made elsewhere shows here
 * too.
 */
#include "app/preferences/PrefsTokenView.h"

#include "app/preferences/ColorSwatch.h"
#include "app/preferences/PrefsCheckbox.h"
#include "app/preferences/PrefsGroup.h"
#include "app/preferences/SegmentedPicker.h"
#include "framework/preferences/PreferenceKey.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/RadioButton.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each colour name is a radio's value and the prefix of its objectName. Its index must match the
// `names` list below, which gives the accessible names by position.
const QStringList swatchColours{QStringLiteral("token.selected.default"), QStringLiteral("token.selected.grayblue")};

} // namespace

PrefsTokenView::PrefsTokenView(PreferencesUIModel& prefs, QWidget* parent) : PrefsContent(parent)
{
    setObjectName(QStringLiteral("prefsTokenView"));

    PrefsGroup* behaviour = addGroup(tr("Behaviour"));
    behaviour->addRow(new PrefsCheckbox(
        prefs, PreferenceKey::enableCopyProtection, tr("Enable 5 second copy protection."),
        tr("Prevents copying of Tokens ready to expire. If you use an about-to-expire token, chances are that the OTP "
           "validation will fail on the site you wish to log onto")));
    behaviour->addRow(new PrefsCheckbox(
        prefs, PreferenceKey::oneClickTokenSelect, tr("Enable 1 Click Token copy"),
        tr("The default behaviour is to copy the token on the second click in the main App window. 1 click token "
           "copy is the default behaviour for the Toolbar window.")));

    // The leading blank is part of how a code is shown.
    auto* picker =
        new SegmentedPicker(QStringLiteral("digitGrouping"), {QStringLiteral(" 123 456"), QStringLiteral(" 12 34 56")});
    picker->setAccessibleName(tr("Digit Grouping"));
    QFont mono = Fonts::mono(11);
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    // The bound of 2 matches the two labels given to the picker; segment(i) returns null past the
    // end.
    for (int i = 0; i < 2; ++i)
        picker->segment(i)->setFont(mono);
    picker->setFixedWidth(200);
    // Any stored value other than groupings[1] shows the first segment. A stored 3 selects segment
    // 1, while a stored 2, or anything else, selects segment 0.
    auto showGrouping = [picker, &prefs] { picker->setCurrent(prefs.tokenDisplayColumns() == groupings[1] ? 1 : 0); };
    showGrouping();
    // `index` comes from one of the two segments, so it always falls inside `groupings`. Segment 0
    // stores 2 and segment 1 stores 3.
    connect(picker, &SegmentedPicker::chosen, this,
            [&prefs](int index) { prefs.setTokenDisplayColumns(groupings[index]); });
    // setCurrent does not emit `chosen`, so reflecting the model's change here cannot turn into
    // another write to the model.
    connect(&prefs, &PreferencesUIModel::tokenDisplayColumnsChanged, picker, showGrouping);
    addGroup(tr("Digit Grouping"))->addPicker(picker);

    auto* swatches = new QWidget;
    auto* column = new QVBoxLayout(swatches);
    column->setContentsMargins(0, 0, 0, 0);
    // Starts on the stored colour, and the loop below adds one radio per entry of swatchColours.
    auto* colours = new RadioGroup<QString>(prefs.tokenSelectColor(), swatches);
    const QStringList names{tr("Default"), tr("Gray blue")};
    for (int i = 0; i < swatchColours.size(); ++i) {
        RadioButton* radio = colours->addButton(swatchColours[i], {}, swatches);
        radio->setObjectName(swatchColours[i] + QStringLiteral(".radio"));
        radio->setAccessibleName(names[i]);
        auto* row = new QHBoxLayout;
        row->addWidget(radio);
        row->addWidget(new ColorSwatch(swatchColours[i], radio, swatches));
        row->addStretch(1);
        column->addLayout(row);
    }
    // The user's pick goes to the model; the connection below carries the model's changes back to
    // the radios.
    colours->onChange = [&prefs](const QString& colour) { prefs.setTokenSelectColor(colour); };
    connect(&prefs, &PreferencesUIModel::tokenSelectColorChanged, swatches,
            [colours](const QString& colour) { colours->setValue(colour); });
    addGroup(tr("Active Token Background"))->addRow(swatches);

    addFiller(40);
}
