/*
 * Checks the look resources the screens rely on. Every colour name used must resolve in both
 * themes, and text colours must contrast with their backgrounds. A palette's theme must be read
 * from its window colour. Every symbol name must be bundled and drawn in the requested tint at the
 * right size, and the bundled fonts must load. Unknown colour and symbol names are checked to give
 * a visible fallback rather than nothing.
 */
#include "framework/ui/Fonts.h"
#include "framework/ui/Palette.h"
#include "framework/ui/Symbols.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Every colour the screens ask for by name.
const char* const kColourNames[] = {"button.std.top",
                                    "button.std.bottom",
                                    "button.focus.top",
                                    "button.focus.bottom",
                                    "button.text.std",
                                    "button.text.disabled",
                                    "token.background",
                                    "token.dragTarget",
                                    "token.selected.default",
                                    "token.selected.default.label",
                                    "token.selected.grayblue",
                                    "token.selected.grayblue.label",
                                    "red.token",
                                    "grace.token",
                                    "gray.applicationBackground",
                                    "gray.inactiveControls",
                                    "gray.searchBackground",
                                    "gray.inactiveSelection",
                                    "preferences.bar",
                                    "preferences.bar.line",
                                    "preferences.button.background",
                                    "preferences.button.selected",
                                    "preferences.button.selected.blue",
                                    "progress",
                                    "accent",
                                    "label.primary",
                                    "label.secondary",
                                    "window.background",
                                    "separator"};

// Every symbol the screens ask for by name.
const char* const kSymbolNames[] = {"antenna.radiowaves.left.and.right",
                                    "app",
                                    "applewatch",
                                    "applewatch.watchface",
                                    "arrow.2.squarepath",
                                    "arrow.counterclockwise",
                                    "arrow.left.and.right",
                                    "arrow.left.arrow.right",
                                    "arrow.right.to.line.alt",
                                    "arrow.up.arrow.down",
                                    "arrow.up.doc.on.clipboard",
                                    "battery.25",
                                    "bolt.horizontal.circle",
                                    "bookmark",
                                    "books.vertical",
                                    "chart.bar.xaxis",
                                    "checkmark.circle",
                                    "checkmark.shield",
                                    "chevron.down",
                                    "chevron.left.circle",
                                    "chevron.right",
                                    "circle.dashed",
                                    "clock.arrow.circlepath",
                                    "cloud",
                                    "delete.left",
                                    "display",
                                    "doc",
                                    "doc.zipper",
                                    "dot.square",
                                    "envelope",
                                    "envelope.fill",
                                    "exclamationmark.shield",
                                    "exclamationmark.triangle",
                                    "externaldrive",
                                    "externaldrive.badge.timemachine",
                                    "eye",
                                    "eye.slash",
                                    "figure.walk",
                                    "gearshape",
                                    "hands.clap",
                                    "icloud",
                                    "icloud.slash",
                                    "info.circle",
                                    "internaldrive",
                                    "ipad",
                                    "iphone",
                                    "key",
                                    "key.icloud",
                                    "ladybug",
                                    "laptopcomputer.and.iphone",
                                    "lock.fill",
                                    "lock.icloud",
                                    "lock.rectangle.stack",
                                    "lock.shield",
                                    "message",
                                    "minus",
                                    "minus.circle",
                                    "minus.circle.fill",
                                    "nosign",
                                    "pencil",
                                    "pencil.and.outline",
                                    "person",
                                    "person.circle.fill",
                                    "person.fill.questionmark",
                                    "plus",
                                    "qrcode",
                                    "qrcode.viewfinder",
                                    "questionmark.circle",
                                    "questionmark.circle.fill",
                                    "shield.lefthalf.fill",
                                    "shield.slash",
                                    "sidebar.left",
                                    "slider.horizontal.3",
                                    "slowmo",
                                    "square",
                                    "square.and.arrow.down",
                                    "star",
                                    "star.fill",
                                    "staroflife.fill",
                                    "timer",
                                    "tv",
                                    "uiwindow.split.2x1",
                                    "waveform.path.ecg",
                                    "wifi.slash",
                                    "xmark.circle"};

// Counts pixels with alpha above 200 as drawn. When sample is given, it receives the last fully
// opaque pixel in row-by-row order, and it is left untouched if there is none.
int opaquePixels(const QImage& image, QRgb* sample = nullptr)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (qAlpha(px) > 200)
                ++count;
            if (sample && qAlpha(px) == 255)
                *sample = px;
        }
    }
    return count;
}

TEST(PaletteTest, EveryNamedColourResolvesInBothThemes)
{
    // Each name must be known, valid and fully opaque in both themes, and must not be magenta, the
    // colour an unknown name gets.
    for (const char* raw : kColourNames) {
        const QString name = QString::fromLatin1(raw);
        // The trace names the colour that failed, since one loop checks them all.
        SCOPED_TRACE(raw);
        ASSERT_TRUE(Palette::has(name));
        for (Theme theme : {Theme::light, Theme::dark}) {
            const QColor c = Palette::color(name, theme);
            EXPECT_TRUE(c.isValid());
            EXPECT_EQ(c.alpha(), 255);
            EXPECT_NE(c, QColor(Qt::magenta));
        }
    }
}

TEST(PaletteTest, BackgroundsAndLabelsContrastInEachTheme)
{
    // Text drawn on the kit's surfaces must stay readable after a theme switch.
    const std::pair<const char*, const char*> pairs[] = {{"label.primary", "window.background"},
                                                         {"label.primary", "token.background"},
                                                         {"button.text.std", "button.std.top"},
                                                         {"button.text.std", "button.std.bottom"},
                                                         {"label.secondary", "window.background"}};
    // Lightness runs from 0 to 255, and a pair passes only with a gap above 90. For example,
    // lightness 30 on 200 gives a gap of 170 and passes, while 120 on 200 gives 80 and fails.
    for (Theme theme : {Theme::light, Theme::dark}) {
        for (const auto& [fg, bg] : pairs) {
            SCOPED_TRACE(std::string(fg) + " on " + bg + (theme == Theme::dark ? " (dark)" : " (light)"));
            const int diff = std::abs(Palette::color(QString::fromLatin1(fg), theme).lightness() -
                                      Palette::color(QString::fromLatin1(bg), theme).lightness());
            EXPECT_GT(diff, 90);
        }
    }
}

TEST(PaletteTest, ThemeFollowsTheWindowColourOfThePalette)
{
    // The palettes the kit builds must be read back as their own theme.
    EXPECT_EQ(Palette::themeOf(Palette::qpalette(Theme::dark)), Theme::dark);
    EXPECT_EQ(Palette::themeOf(Palette::qpalette(Theme::light)), Theme::light);

    QPalette desktop;
    // A desktop palette is judged by its Window colour alone: 0x30 grey reads as dark and 0xEF
    // grey as light.
    desktop.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    EXPECT_EQ(Palette::themeOf(desktop), Theme::dark);
    desktop.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(Palette::themeOf(desktop), Theme::light);

    // A widget takes the theme of the palette it is shown with, so a window can be forced dark.
    QWidget window;
    window.setPalette(Palette::qpalette(Theme::dark));
    QWidget child(&window);
    // The colour is found through the widget. A child with no palette of its own follows its
    // window, so changing the window's palette switches the child's colours too.
    EXPECT_EQ(Palette::color(u"token.background", &child), Palette::color(u"token.background", Theme::dark));
    window.setPalette(Palette::qpalette(Theme::light));
    EXPECT_EQ(Palette::color(u"token.background", &child), Palette::color(u"token.background", Theme::light));
}

TEST(PaletteTest, UnknownNameIsVisibleNotSilent)
{
    EXPECT_FALSE(Palette::has(u"no.such.colour"));
    // An unknown name gives magenta, which stands out on screen, and Palette::has() reports it as
    // unknown.
    EXPECT_EQ(Palette::color(u"no.such.colour", Theme::light), QColor(Qt::magenta));
}

TEST(SymbolsTest, EveryNamedSymbolIsBundledAndDrawsInBothThemes)
{
    for (const char* raw : kSymbolNames) {
        const QString name = QString::fromLatin1(raw);
        SCOPED_TRACE(raw);
        // The test stops at the first symbol that is not known or whose resource file is missing,
        // and the trace names it.
        ASSERT_TRUE(Symbols::has(name));
        ASSERT_TRUE(QFile::exists(Symbols::resourcePath(name)));
        for (Theme theme : {Theme::light, Theme::dark}) {
            const QColor tint = Palette::color(u"label.primary", theme);
            // If no pixel is fully opaque, sample stays 0, so the tint check below fails instead
            // of passing by chance.
            QRgb sample = 0;
            const QImage image = Symbols::pixmap(name, QSize(32, 32), tint).toImage();
            // More than 12 drawn pixels out of 32×32 shows that the symbol draws something.
            EXPECT_GT(opaquePixels(image, &sample), 12);
            // Drawn in the tint, whatever colour the file itself uses.
            EXPECT_EQ(QColor(sample).rgb(), tint.rgb());
        }
    }
}

TEST(SymbolsTest, HighDpiPixmapKeepsItsLogicalSize)
{
    // At a device pixel ratio of 2, a 16×16 request gives 32×32 device pixels, while the logical
    // size stays 16×16 for layouts.
    const QPixmap pixmap = Symbols::pixmap(u"eye", QSize(16, 16), Qt::black, 2.0);
    EXPECT_EQ(pixmap.size(), QSize(32, 32));
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(16, 16));
    // The icon must also give a pixmap at a size it was not asked for up front.
    EXPECT_FALSE(Symbols::icon(u"eye", Qt::black).pixmap(QSize(24, 24)).isNull());
}

TEST(SymbolsTest, UnknownNameDrawsAPlaceholder)
{
    EXPECT_FALSE(Symbols::has(u"no.such.symbol"));
    EXPECT_TRUE(Symbols::resourcePath(u"no.such.symbol").isEmpty());
    // An unknown symbol has no resource path, yet it still draws a placeholder with some opaque
    // pixels, so the gap shows on screen.
    EXPECT_GT(opaquePixels(Symbols::pixmap(u"no.such.symbol", QSize(16, 16), Qt::black).toImage()), 0);
}

TEST(FontsTest, BundledFacesLoad)
{
    for (Fonts::Face face : {Fonts::Face::light, Fonts::Face::extraLight, Fonts::Face::mono}) {
        const QString family = Fonts::loadedFamily(face);
        // Each bundled face must load as the bundled family; the message prints the family that
        // loaded instead.
        EXPECT_TRUE(family.startsWith(u"Overpass"_s)) << family.toStdString();
    }
    EXPECT_TRUE(QFontInfo(Fonts::light(20)).family().startsWith(u"Overpass"_s));
    // Codes need tabular digits: every digit, and any letter, as wide as the next.
    const QFontMetricsF mono(Fonts::mono(14));
    // Four zeros and four ones must be equally wide, and so must W and i, so codes keep their
    // width as their digits change.
    EXPECT_EQ(mono.horizontalAdvance(u"0000"_s), mono.horizontalAdvance(u"1111"_s));
    EXPECT_EQ(mono.horizontalAdvance(u"W"_s), mono.horizontalAdvance(u"i"_s));
    // The point size asked for is kept exactly.
    EXPECT_EQ(Fonts::light(20).pointSizeF(), 20);
}

TEST(FontsTest, UnusableFontFileFallsBack)
{
    // registerFontFile() gives an empty family both for a missing file and for a file that exists
    // but is not a font, here a bundled symbol.
    EXPECT_TRUE(Fonts::registerFontFile(u":/no/such/font.ttf"_s).isEmpty());
    EXPECT_TRUE(Fonts::registerFontFile(Symbols::resourcePath(u"eye")).isEmpty()); // not a font
}

} // namespace
