// Every block of the kit in both themes shows its texts whole; the pictures land in the build tree for people to
// look at.
#include "framework/ui/AlertDialog.h"
#include "framework/ui/EdgeBorder.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/InfoBlocks.h"
#include "framework/ui/InputField.h"
#include "framework/ui/LinkButton.h"
#include "framework/ui/MiniButton.h"
#include "framework/ui/MiniImage.h"
#include "framework/ui/Palette.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/StandardButton.h"
#include "framework/ui/Symbols.h"
#include "tests/framework/ui/ThemeNames.h"
#include "tests/support/ClippedTexts.h"
#include "tests/support/WaitCeiling.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Joins the gallery directory, fixed when the tests are built, with the file name. The directory
// is made first, with any missing parents, so the picture can be written on a clean build tree. A
// failed mkpath is not checked here; the assertion on the save in save() reports it.
QString outputPath(const QString& name)
{
    const QString dir = QStringLiteral(ORVANE_GALLERY_DIR);
    QDir().mkpath(dir);
    return dir + u'/' + name;
}

// Section titles are set in the kit's light face at 15 points, so each group of blocks in the
// picture is easy to find.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Fonts::light(15));
    return label;
}

// Each widget is moved into one holder and set in a row with no margins and 10 between widgets.
// With stretch set, the trailing stretch keeps the widgets at their own width on the left. With
// stretch false, the layout spreads them over the whole row.
QWidget* row(QWidget* parent, const QList<QWidget*>& widgets, bool stretch = true)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget* w : widgets) {
        w->setParent(holder);
        layout->addWidget(w);
    }
    if (stretch)
        layout->addStretch(1);
    return holder;
}

// The window every block sits in, themed as a desktop of that theme would show it.
std::unique_ptr<QWidget> themedWindow(Theme theme, int width)
{
    auto window = std::make_unique<QWidget>();
    window->setPalette(Palette::qpalette(theme));
    window->setAutoFillBackground(true);
    // The width is fixed so that save() can work out the height of wrapped text from it. The 560
    // and 900 passed in by the tests set how wide each picture is.
    window->setFixedWidth(width);
    return window;
}

// Shows the window, sizes it, waits until it is on screen, checks for clipped texts and writes the
// picture. The order matters: clippedTexts() has to look at the final, exposed geometry, and
// grab() has to capture that same state.
void save(QWidget& window, const QString& name)
{
    window.show();
    // Wrapped labels need the height for the fixed width, which adjustSize() alone does not give.
    QLayout* layout = window.layout();
    const int height = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(window.width())
                                                             : window.sizeHint().height();
    // qMax keeps the window from shrinking below its size hint when the height for the width comes
    // out smaller.
    window.resize(window.width(), qMax(height, window.sizeHint().height()));
    // Without this wait, the checks and the grab could run before the window has been laid out and
    // painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, waitCeilingMs));
    // Every block must show its texts whole in its window, in either theme.
    const QStringList clipped = clippedTexts(&window);
    // This is an EXPECT, not an ASSERT, so the picture is still written when texts are clipped and
    // can be looked at. The message names the picture and lists each clipped text on its own line.
    EXPECT_TRUE(clipped.isEmpty()) << name.toStdString() << ": " << clipped.join(u'\n').toStdString();
    const QString path = outputPath(name);
    // grab() renders the widget as it is now shown. A failure to write the file stops the test and
    // prints the path.
    ASSERT_TRUE(window.grab().save(path)) << path.toStdString();
}

class GalleryTest : public testing::TestWithParam<Theme>
{
protected:
    // The suffix puts the theme into each file name, so the light and dark pictures of a block sit
    // next to each other.
    QString suffix() const { return GetParam() == Theme::dark ? u"dark"_s : u"light"_s; }
};

TEST_P(GalleryTest, Blocks)
{
    auto window = themedWindow(GetParam(), 560);
    InfoPageConfig config;
    // One config is shared by every InfoPageHeader and InfoLine below, so they all use the same
    // face and value.
    config.set(Fonts::light(20), 12);
    auto* page = new QVBoxLayout(window.get());
    page->setContentsMargins(24, 20, 24, 24);
    page->setSpacing(12);

    // The page header sits at the top of the picture, above every section.
    page->addWidget(new InfoPageHeader(u"books.vertical"_s, u"Interface kit"_s, u"Every block in one place"_s,
                                       window.get(), config));

    page->addWidget(heading(u"Buttons"_s, window.get()));
    auto* disabled = new StandardButton(u"Disabled"_s, true);
    // The disabled button is drawn in its disabled colours. That lets the picture and the clipping
    // check cover that state too.
    disabled->setEnabled(false);
    auto* destructive = new StandardButton(u"Delete"_s);
    destructive->setDestructive(true);
    // row() reparents these buttons, which are created without a parent, into its holder. The
    // window then owns them and deletes them.
    page->addWidget(row(window.get(),
                        {new StandardButton(u"Save"_s, true), new StandardButton(u"Cancel"_s), destructive, disabled}));
    page->addWidget(new LinkButton(u"Read more in"_s, u"the FAQ"_s, {}, window.get()));
    // With an empty first text, only the link part of the button is shown.
    page->addWidget(LinkButton::openingUrl(QString(), u"Project website"_s, u"https://example.org"_s, window.get()));

    page->addWidget(heading(u"Input fields"_s, window.get()));
    auto* name = new InputField(window.get());
    name->setDefaultText(u"Linux"_s);
    // A text that differs from the default is set here. The two fields below show the default
    // alone and a field with a secret.
    name->setText(u"My laptop"_s);
    page->addWidget(name);
    auto* plain = new InputField(window.get());
    plain->setDefaultText(u"Linux"_s);
    // The border colour is looked up by its palette name, as the named colours in LookTest are.
    plain->setBorderColorName(u"separator"_s);
    page->addWidget(plain);
    auto* secret = new InputField(window.get(), InputField::Kind::secret);
    secret->setText(u"JBFHX9CSUMMI2IFV"_s);
    page->addWidget(secret);

    page->addWidget(heading(u"Mini buttons"_s, window.get()));
    page->addWidget(row(window.get(), {new MiniButton(u"plus"_s, u"Add a Token"_s,
                                                      {u"token.background"_s, 1.0, u"button.std.bottom"_s, 0.4}, {}),
                                       new MiniButton(u"square.and.arrow.down"_s, u"Import Tokens"_s,
                                                      {u"token.background"_s, 1.0, u"button.std.bottom"_s, 0.4}, {})}));
    // No stretch here, so the three pop-over buttons share the full width of the row. The last one
    // has an empty key sequence, so it shows the case without a shortcut.
    auto* popovers =
        row(window.get(),
            {MiniButton::popOver(u"uiwindow.split.2x1"_s, u"Open Window"_s, QKeySequence(Qt::CTRL | Qt::Key_O), {}),
             MiniButton::popOver(u"gearshape"_s, u"Settings"_s, QKeySequence(Qt::CTRL | Qt::Key_Comma), {}),
             MiniButton::popOver(u"plus"_s, u"Add"_s, QKeySequence(), {})},
            false);
    page->addWidget(popovers);

    page->addWidget(heading(u"Choices"_s, window.get()));
    // The group starts with the value true selected. addButton() returns each button so row() can
    // place it.
    auto* group = new RadioGroup<bool>(true, window.get());
    page->addWidget(
        row(window.get(), {group->addButton(true, u"Cloud Keychain"_s), group->addButton(false, u"Local Keychain"_s)}));

    page->addWidget(
        new InfoPageHeader(u"questionmark.circle"_s, u"Information page"_s, QString(), window.get(), config));
    page->addWidget(new InfoLine(18, u"key"_s,
                                 u"Your secrets stay in the keychain on this computer; nothing leaves it unless "
                                 u"you switch the Cloud Keychain on."_s,
                                 nullptr, false, window.get(), config));
    page->addWidget(
        new InfoLine(18, u"1."_s, u"A numbered step of an explanation."_s, nullptr, true, window.get(), config));
    page->addWidget(new InfoLine(18, QString(), u"An indented paragraph without a marker."_s, nullptr, false,
                                 window.get(), config));
    page->addWidget(new InfoLine(18, u"envelope"_s, u"A line with a link below it:"_s,
                                 LinkButton::openingUrl(QString(), u"Send feedback"_s, u"mailto:x@example.org"_s),
                                 false, window.get(), config));
    page->addWidget(
        new InfoButton(u"person"_s, 20, u"Terms of Use"_s, u"You accept when using this software"_s, {}, window.get()));
    auto* bar = new QLabel(u"A bar with an edge border below"_s, window.get());
    bar->setContentsMargins(8, 6, 8, 6);
    // The border is drawn along the bottom edge of the label only, in the named palette colour.
    EdgeBorder::attach(bar, 1, {Edge::bottom}, u"preferences.bar.line"_s);
    page->addWidget(bar);

    // One file is written per block and theme, for example kit-blocks-dark.png.
    save(*window, u"kit-blocks-"_s + suffix() + u".png"_s);
}

// Every bundled symbol is drawn at 20 next to its name, so a missing or wrongly drawn symbol shows
// in the picture.
TEST_P(GalleryTest, Symbols)
{
    auto window = themedWindow(GetParam(), 900);
    auto* grid = new QGridLayout(window.get());
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    const QStringList names = Symbols::names();
    for (int i = 0; i < names.size(); ++i) {
        auto* image = new MiniImage(names.at(i), 20, window.get());
        auto* label = new QLabel(names.at(i), window.get());
        QFont small = label->font();
        // The names are set at 85% of the default size so that three name-and-symbol pairs fit in
        // each row of the 900-wide window.
        small.setPointSizeF(small.pointSizeF() * 0.85);
        label->setFont(small);
        // Three symbols go in each grid row, and each takes two columns: the image, then its name.
        // For example, i = 4 gives row 1, image in column 2 and label in column 3.
        grid->addWidget(image, i / 3, (i % 3) * 2);
        grid->addWidget(label, i / 3, (i % 3) * 2 + 1);
    }
    save(*window, u"kit-symbols-"_s + suffix() + u".png"_s);
}

TEST_P(GalleryTest, Alert)
{
    AlertContent content;
    content.title = u"Cloud Keychain is switched off"_s;
    content.message = u"Orvane keeps your tokens in the local\nkeychain until you switch Cloud on."_s;
    content.explain = u"You can change this in the preferences."_s;
    content.buttons = {{u"Open Preferences"_s, AlertContent::Role::normal},
                       {u"Delete"_s, AlertContent::Role::destructive},
                       {u"Cancel"_s, AlertContent::Role::cancel}};
    content.showsSuppression = true;
    content.suppressionLabel = u"Do not ask again"_s;
    // The dialog is its own window, not one from themedWindow, so the palette is set on it
    // directly before save() shows it.
    AlertDialog dialog(content);
    dialog.setPalette(Palette::qpalette(GetParam()));
    save(dialog, u"kit-alert-"_s + suffix() + u".png"_s);
}

// Each instance takes the name of its theme value, so every test name shows the theme it ran in.
INSTANTIATE_TEST_SUITE_P(Themes, GalleryTest, testing::Values(Theme::light, Theme::dark),
                         [](const auto& info) { return enumName::of(info.param); });

} // namespace
