/*
 * Maps symbol names to bundled SVG files and draws them in one colour. Every public entry resolves
 * a name through the table below to a resource path, which is empty when the name is unknown.
 * render then draws that path, or a crossed box for an empty one, into an image of exact pixel
 * size. Icons hand the path and tint to SymbolIconEngine, which renders afresh for each paint or
 * pixmap request at the size and scale asked, so the SVG stays sharp at any device pixel ratio.
 */
#include "framework/ui/Symbols.h"

#include "framework/FrameworkLog.h"
#include "framework/ui/KitResources.h"
#include "framework/ui/NamedTable.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <array>

namespace {

using namespace Qt::StringLiterals;

// One row of the lookup table; both views point at string literals, so the rows stay valid for the
// whole program.
struct SymbolFile
{
    QStringView name;
    QStringView file; // below :/orvane/symbols/
};

// Names follow the screens; files come from the Adwaita symbolic theme (adwaita/, see COPYING there) or were drawn
// for this kit (own/).
constexpr std::array kSymbols{
    SymbolFile{u"antenna.radiowaves.left.and.right", u"adwaita/preferences-system-notifications.svg"},
    SymbolFile{u"app", u"adwaita/view-app-grid.svg"},
    SymbolFile{u"applewatch", u"own/watch.svg"},
    SymbolFile{u"applewatch.watchface", u"own/watch.svg"},
    SymbolFile{u"arrow.2.squarepath", u"adwaita/media-playlist-repeat.svg"},
    SymbolFile{u"arrow.counterclockwise", u"adwaita/document-revert.svg"},
    SymbolFile{u"arrow.left.and.right", u"own/arrow.left.and.right.svg"},
    SymbolFile{u"arrow.left.arrow.right", u"own/arrow.left.arrow.right.svg"},
    SymbolFile{u"arrow.right.to.line.alt", u"adwaita/go-last.svg"},
    SymbolFile{u"arrow.up.arrow.down", u"own/arrow.up.arrow.down.svg"},
    SymbolFile{u"arrow.up.doc.on.clipboard", u"adwaita/edit-paste.svg"},
    SymbolFile{u"battery.25", u"adwaita/battery-level-20.svg"},
    SymbolFile{u"bolt.horizontal.circle", u"adwaita/network-offline.svg"},
    SymbolFile{u"bookmark", u"adwaita/user-bookmarks.svg"},
    SymbolFile{u"books.vertical", u"adwaita/accessories-dictionary.svg"},
    SymbolFile{u"chart.bar.xaxis", u"own/chart.bar.xaxis.svg"},
    SymbolFile{u"checkmark.circle", u"own/checkmark.circle.svg"},
    SymbolFile{u"checkmark.shield", u"own/checkmark.shield.svg"},
    SymbolFile{u"chevron.down", u"adwaita/pan-down.svg"},
    SymbolFile{u"chevron.left.circle", u"own/chevron.left.circle.svg"},
    SymbolFile{u"chevron.right", u"adwaita/pan-end.svg"},
    SymbolFile{u"circle.dashed", u"own/circle.dashed.svg"},
    SymbolFile{u"clock.arrow.circlepath", u"adwaita/document-open-recent.svg"},
    SymbolFile{u"cloud", u"adwaita/weather-overcast.svg"},
    SymbolFile{u"delete.left", u"adwaita/edit-clear.svg"},
    SymbolFile{u"display", u"adwaita/video-display.svg"},
    SymbolFile{u"doc", u"adwaita/text-x-generic.svg"},
    SymbolFile{u"doc.zipper", u"adwaita/package-x-generic.svg"},
    SymbolFile{u"dot.square", u"own/dot.square.svg"},
    SymbolFile{u"envelope", u"adwaita/mail-unread.svg"},
    SymbolFile{u"envelope.fill", u"adwaita/mail-unread.svg"},
    SymbolFile{u"exclamationmark.shield", u"own/exclamationmark.shield.svg"},
    SymbolFile{u"exclamationmark.triangle", u"adwaita/dialog-warning.svg"},
    SymbolFile{u"externaldrive", u"adwaita/drive-harddisk-usb.svg"},
    SymbolFile{u"externaldrive.badge.timemachine", u"adwaita/drive-harddisk-system.svg"},
    SymbolFile{u"eye", u"adwaita/view-reveal.svg"},
    SymbolFile{u"eye.slash", u"adwaita/view-conceal.svg"},
    SymbolFile{u"figure.walk", u"own/figure.walk.svg"},
    SymbolFile{u"gearshape", u"adwaita/emblem-system.svg"},
    SymbolFile{u"hands.clap", u"adwaita/face-smile-big.svg"},
    SymbolFile{u"icloud", u"adwaita/weather-overcast.svg"},
    SymbolFile{u"icloud.slash", u"own/icloud.slash.svg"},
    SymbolFile{u"info.circle", u"own/info.circle.svg"},
    SymbolFile{u"internaldrive", u"adwaita/drive-harddisk.svg"},
    SymbolFile{u"ipad", u"adwaita/computer-apple-ipad.svg"},
    SymbolFile{u"iphone", u"adwaita/phone-apple-iphone.svg"},
    SymbolFile{u"key", u"adwaita/dialog-password.svg"},
    SymbolFile{u"key.icloud", u"adwaita/dialog-password.svg"},
    SymbolFile{u"ladybug", u"own/ladybug.svg"},
    SymbolFile{u"laptopcomputer.and.iphone", u"adwaita/computer.svg"},
    SymbolFile{u"lock.fill", u"adwaita/changes-prevent.svg"},
    SymbolFile{u"lock.icloud", u"adwaita/channel-secure.svg"},
    SymbolFile{u"lock.rectangle.stack", u"adwaita/system-lock-screen.svg"},
    SymbolFile{u"lock.shield", u"adwaita/security-medium.svg"},
    SymbolFile{u"message", u"own/message.svg"},
    SymbolFile{u"minus", u"adwaita/list-remove.svg"},
    SymbolFile{u"minus.circle", u"own/minus.circle.svg"},
    SymbolFile{u"minus.circle.fill", u"own/minus.circle.fill.svg"},
    SymbolFile{u"nosign", u"adwaita/action-unavailable.svg"},
    SymbolFile{u"pencil", u"adwaita/document-edit.svg"},
    SymbolFile{u"pencil.and.outline", u"adwaita/accessories-text-editor.svg"},
    SymbolFile{u"person", u"adwaita/avatar-default.svg"},
    SymbolFile{u"person.circle.fill", u"adwaita/user-info.svg"},
    SymbolFile{u"person.fill.questionmark", u"own/questionmark.circle.svg"},
    SymbolFile{u"plus", u"adwaita/list-add.svg"},
    SymbolFile{u"qrcode", u"own/qrcode.svg"},
    SymbolFile{u"qrcode.viewfinder", u"own/qrcode.viewfinder.svg"},
    SymbolFile{u"questionmark.circle", u"own/questionmark.circle.svg"},
    SymbolFile{u"questionmark.circle.fill", u"own/questionmark.circle.svg"},
    SymbolFile{u"shield.lefthalf.fill", u"adwaita/security-medium.svg"},
    SymbolFile{u"shield.slash", u"own/shield.slash.svg"},
    SymbolFile{u"sidebar.left", u"adwaita/sidebar-show.svg"},
    SymbolFile{u"slider.horizontal.3", u"own/slider.horizontal.3.svg"},
    SymbolFile{u"slowmo", u"adwaita/emblem-synchronizing.svg"},
    SymbolFile{u"square", u"own/square.svg"},
    SymbolFile{u"square.and.arrow.down", u"adwaita/document-save.svg"},
    SymbolFile{u"star", u"own/star.svg"},
    SymbolFile{u"star.fill", u"adwaita/starred.svg"},
    SymbolFile{u"staroflife.fill", u"own/staroflife.fill.svg"},
    SymbolFile{u"timer", u"adwaita/preferences-system-time.svg"},
    SymbolFile{u"tv", u"adwaita/tv.svg"},
    SymbolFile{u"uiwindow.split.2x1", u"adwaita/view-dual.svg"},
    SymbolFile{u"waveform.path.ecg", u"own/waveform.path.ecg.svg"},
    SymbolFile{u"wifi.slash", u"adwaita/network-wireless-disabled.svg"},
    SymbolFile{u"xmark.circle", u"own/xmark.circle.svg"},
};

// Looks up the exact name through NamedTable; a null result is how both callers here tell an
// unknown name.
const SymbolFile* find(QStringView name)
{
    return NamedTable::find(kSymbols, name);
}

// Draws the SVG in one colour: its shape becomes the alpha mask of the tint.
QImage render(const QString& path, QSize pixelSize, const QColor& tint)
{
    // The image starts fully transparent, so whatever the symbol does not cover stays see-through
    // after tinting.
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A zero or negative size returns the empty image before any painter is opened on it, so
    // nothing is drawn.
    if (pixelSize.isEmpty())
        return image;
    QPainter painter(&image);
    if (path.isEmpty()) {
        // Unknown name: a crossed box that nobody mistakes for a real symbol.
        painter.setPen(QPen(tint, qMax(1.0, pixelSize.width() / 12.0)));
        // The one-pixel inset keeps the pen from being clipped at the image's edges.
        const QRectF r = QRectF(QPointF(0, 0), QSizeF(pixelSize)).adjusted(1, 1, -1, -1);
        painter.drawRect(r);
        painter.drawLine(r.topLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomLeft());
        return image;
    }
    QSvgRenderer renderer(path);
    // A file without a default size fills the whole image; otherwise its own proportions are kept
    // as it is scaled to fit.
    QSizeF target = renderer.defaultSize().isEmpty() ? QSizeF(pixelSize) : QSizeF(renderer.defaultSize());
    target.scale(QSizeF(pixelSize), Qt::KeepAspectRatio);
    // For example, a 16×12 SVG into 32×32 pixels gets a target of 32×24 and bounds starting at (0,
    // 4), so it is centred vertically.
    const QRectF bounds((pixelSize.width() - target.width()) / 2, (pixelSize.height() - target.height()) / 2,
                        target.width(), target.height());
    renderer.render(&painter, bounds);
    // SourceIn keeps the tint only where the SVG left paint, weighted by its alpha, so the file's
    // own colours are replaced while its antialiased edges survive.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    return image;
}

// Holds only a path and a tint and renders for every request with no cache; a different tint needs
// a new icon.
class SymbolIconEngine : public QIconEngine
{
public:
    SymbolIconEngine(QString path, QColor tint) : m_path(std::move(path)), m_tint(std::move(tint)) {}

    // Renders at device pixels: a 16×16 rect on a device of ratio 2 gives a 32×32 image, tagged
    // ratio 2 so it fills the 16×16 logical rect. On and Off states draw alike.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage image = render(m_path, (QSizeF(rect.size()) * dpr).toSize(), tintFor(mode));
        image.setDevicePixelRatio(dpr);
        painter->drawImage(rect, image);
    }

    // Gives a plain pixmap of exactly `size` pixels at ratio 1.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return QPixmap::fromImage(render(m_path, size, tintFor(mode)));
    }

    // For scaled screens, 16×16 at scale 1.5 renders 24×24 pixels, tagged 1.5 so it still measures
    // 16×16 logically.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        QPixmap result = QPixmap::fromImage(render(m_path, (QSizeF(size) * scale).toSize(), tintFor(mode)));
        result.setDevicePixelRatio(scale);
        return result;
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(m_path, m_tint); }
    // One key for every symbol; the key does not tell symbols apart.
    QString key() const override { return u"OrvaneSymbol"_s; }

private:
    // Only Disabled changes the colour: an opaque tint becomes 0.4 alpha and a tint at 0.5 becomes
    // 0.2, while Active and Selected draw as Normal.
    QColor tintFor(QIcon::Mode mode) const
    {
        QColor color = m_tint;
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.4f);
        return color;
    }

    QString m_path;
    QColor m_tint;
};

} // namespace

// Returns the table's names as NamedTable lists them.
QStringList Symbols::names()
{
    return NamedTable::names(kSymbols);
}

bool Symbols::has(QStringView name)
{
    return find(name) != nullptr;
}

QString Symbols::resourcePath(QStringView name)
{
    const SymbolFile* symbol = find(name);
    if (!symbol)
        return {};
    // Resources are made available only for a known name, just before its path is returned.
    ensureKitResources();
    // For example, "eye" gives :/orvane/symbols/adwaita/view-reveal.svg.
    return u":/orvane/symbols/"_s + symbol->file;
}

QIcon Symbols::icon(QStringView name, const QColor& tint)
{
    const QString path = resourcePath(name);
    // An unknown name only draws a warning: the icon is still built, with an empty path, and shows
    // the crossed box.
    if (path.isEmpty())
        qCWarning(lcFramework) << "unknown symbol" << name;
    // QIcon takes ownership of the engine.
    return QIcon(new SymbolIconEngine(path, tint));
}

QPixmap Symbols::pixmap(QStringView name, QSize size, const QColor& tint, qreal devicePixelRatio)
{
    const QString path = resourcePath(name);
    if (path.isEmpty())
        qCWarning(lcFramework) << "unknown symbol" << name;
    // As in scaledPixmap, 16×16 at ratio 2 renders 32×32 pixels; toSize rounds, so 16 at 1.25
    // gives 20.
    QPixmap result = QPixmap::fromImage(render(path, (QSizeF(size) * devicePixelRatio).toSize(), tint));
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}
