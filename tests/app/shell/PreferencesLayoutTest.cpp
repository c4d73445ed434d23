// How Preferences lays out its pages in the program as it is assembled, measured on screenshots: a warning that
// appears takes lines of its own, a group's title stands on its control's text line, a page's controls start at one
// edge, and a segment's label sits in its middle.
#include "app/preferences/PreferencesView.h"
#include "app/preferences/SegmentedPicker.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/FocusRing.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/ClippedTexts.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The preferences window on `page`, laid out at its own size.
QWidget* openPreferences(RunningApp& app, prefsSwitcher page)
{
    if (auto opened = userOpenPrefsPage(app, page); !opened) {
        ADD_FAILURE() << opened.message();
        return nullptr;
    }
    PreferencesView* view = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                // Laid out as the screen is about to show it.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                view = RunningApp::find<PreferencesView>(QStringLiteral("preferencesView"));
                return view && view->currentPage() && view->currentPage()->isVisible() &&
                       view->window()->size() == view->window()->sizeHint();
            },
            waitCeilingMs))
        return nullptr;
    return view->window();
}

// Where ink differs from the backdrop (the colour at `area`'s top-left corner) in `area` of `shot`.
struct Ink
{
    QImage shot;
    QRect area;

    [[nodiscard]] bool at(int x, int y) const
    {
        const QColor backdrop = shot.pixelColor(area.topLeft());
        const QColor c = shot.pixelColor(x, y);
        return std::abs(c.red() - backdrop.red()) + std::abs(c.green() - backdrop.green()) +
                   std::abs(c.blue() - backdrop.blue()) >
               90;
    }
    [[nodiscard]] bool column(int x, int top, int bottom) const
    {
        for (int y = top; y <= bottom; ++y)
            if (at(x, y))
                return true;
        return false;
    }
    // The ink's extent between the columns `left` and `right`.
    [[nodiscard]] QRect bounds(int left, int right) const
    {
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = left; x <= right; ++x)
                if (at(x, y))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    [[nodiscard]] QRect bounds() const { return bounds(area.left(), area.right()); }
    // The first glyph from the left: the columns from the first inked one to the next blank one.
    [[nodiscard]] QRect firstGlyph() const
    {
        int left = area.left();
        while (left <= area.right() && !column(left, area.top(), area.bottom()))
            ++left;
        int right = left;
        while (right + 1 <= area.right() && column(right + 1, area.top(), area.bottom()))
            ++right;
        return bounds(left, right);
    }
};

Ink inkOf(QWidget* widget, QWidget* window, const QImage& shot, int inset = 0)
{
    const QRect box = widget->rect().adjusted(inset, inset, -inset, -inset);
    return {shot, QRect(widget->mapTo(window, box.topLeft()), box.size())};
}

// The group title that starts with `title`.
QLabel* groupTitle(QWidget* window, const QString& title)
{
    for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("prefsGroupTitle")))
        if (label->isVisible() && label->text().startsWith(title))
            return label;
    return nullptr;
}

TEST(PreferencesLayout, TheCloudWarningTakesLinesOfItsOwnAboveThePicker)
{
    RunningApp app({.unusableCloudAccount = true});
    QWidget* window = openPreferences(app, prefsSwitcher::icloud);
    ASSERT_NE(window, nullptr);
    auto* picker = RunningApp::find<SegmentedPicker>(QStringLiteral("keychainPicker"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(RunningApp::find<QLabel>(QStringLiteral("cloudWarning")), nullptr);
    const int before = window->height();

    ASSERT_TRUE(userClick(picker->segment(0)));
    // The unusable folder is reported, and with no account behind the choice the sign-in sheet asks for one.
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    ASSERT_TRUE(userClick(alert->findChild<QAbstractButton*>(QStringLiteral("alertButton0"))));
    QWidget* signIn = nullptr;
    WAIT_UNTIL((signIn = RunningApp::find(QStringLiteral("cloudSignInSheet"))));
    QLabel* warning = nullptr;
    WAIT_UNTIL((warning = RunningApp::find<QLabel>(QStringLiteral("cloudWarning"))) &&
               window->size() == window->sizeHint() && window->height() > before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_GT(warning->heightForWidth(warning->width()), warning->fontMetrics().height())
        << "a warning on one line has nothing to show";
    const QStringList clipped = clippedTexts(window);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
    // The focus ring stands around the picker, outside it.
    const QRect warningBox(warning->mapTo(window, QPoint(0, 0)), warning->size());
    const QRect pickerBox(picker->mapTo(window, QPoint(0, 0)), picker->size());
    EXPECT_LE(warningBox.bottom() + FocusRing::kMargin + FocusRing::kHalo, pickerBox.top())
        << "warning " << warningBox.bottom() << ", picker " << pickerBox.top();

    // Local again, from the sheet in front: the warning goes, and its room with it.
    ASSERT_TRUE(userClick(signIn->findChild<QAbstractButton*>(QStringLiteral("useLocalKeychain"))));
    WAIT_UNTIL(!RunningApp::find<QLabel>(QStringLiteral("cloudWarning")) && window->height() == before);
}

// A page with a picker: the group title beside it, and a check box of the same page.
struct PickerPage
{
    const char* name;
    ORVANE_ROW_NAME(PickerPage)
    prefsSwitcher page;
    const char* picker;
    const char* title;
    const char* box;
};

class PickerRow : public ::testing::TestWithParam<PickerPage>
{
};

TEST_P(PickerRow, LinesUpWithThePageAndCentresItsLabels)
{
    const PickerPage& page = GetParam();
    RunningApp app;
    QWidget* window = openPreferences(app, page.page);
    ASSERT_NE(window, nullptr);
    auto* picker = RunningApp::find<SegmentedPicker>(QString::fromLatin1(page.picker));
    auto* box = RunningApp::find<QCheckBox>(QString::fromLatin1(page.box));
    QLabel* title = groupTitle(window, QString::fromLatin1(page.title));
    ASSERT_TRUE(picker && box && title);
    EXPECT_EQ(picker->mapTo(window, QPoint(0, 0)).x(), box->mapTo(window, QPoint(0, 0)).x())
        << "the picker starts where the page's other controls start";

    const QImage shot = window->grab().toImage();
    // Its first letter and the first digit or letter of a segment both stand on the text line.
    const QRect titleGlyph = inkOf(title, window, shot).firstGlyph();
    for (int i = 0; i < 2; ++i) {
        QPushButton* segment = picker->segment(i);
        SCOPED_TRACE((segment->isChecked() ? "chosen segment \"" : "other segment \"") + segment->text().toStdString() +
                     "\"");
        // Inside the segment's edge, whichever way the style draws it.
        const Ink ink = inkOf(segment, window, shot, 3);
        const QRect text = ink.bounds();
        ASSERT_TRUE(text.isValid());
        EXPECT_NEAR(ink.firstGlyph().bottom(), titleGlyph.bottom(), 1) << "the title stands on the picker's text line";
        EXPECT_NEAR(text.left() - ink.area.left(), ink.area.right() - text.right(), 1) << "the label is centred";
    }
}

const PickerPage kPickerPages[] = {
    {"DigitGrouping", prefsSwitcher::token, "digitGrouping", "Digit Grouping", "enableCopyProtection"},
    {"Keychain", prefsSwitcher::icloud, "keychainPicker", "Current Keychain", "showTokenMigrator"},
};

INSTANTIATE_TEST_SUITE_P(Pages, PickerRow, ::testing::ValuesIn(kPickerPages),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
