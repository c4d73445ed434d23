/*
 * Lays out one horizontal row with a stretch on each side, so the 84-pixel logo and a column of
 * three light-font labels (name, version, build) stay centred in any width. The version and build
 * texts come from VersionTexts, fed with the settings' version and build.
 */
#include "app/info/LogoWithVersionView.h"

#include "framework/info/VersionTexts.h"
#include "framework/ui/Fonts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* lightLabel(const QString& text, int size, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(Fonts::light(size));
    return l;
}

} // namespace

LogoWithVersionView::LogoWithVersionView(const InfoSettings& settings, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("logoWithVersion"));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    row->addStretch(1);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(84, 84);
    const QIcon icon = QGuiApplication::windowIcon();
    // With no window icon the label stays empty but keeps its fixed 84×84 size, so the text column
    // does not shift.
    if (!icon.isNull())
        logo->setPixmap(icon.pixmap(84, 84));
    row->addWidget(logo);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel* name = lightLabel(QStringLiteral("Orvane"), 24, this);
    name->setContentsMargins(0, 0, 0, 0);
    texts->addWidget(name);
    QLabel* version = lightLabel(VersionTexts::logoVersion(settings.version), 17, this);
    version->setObjectName(QStringLiteral("logoVersion"));
    texts->addWidget(version);
    QLabel* build = lightLabel(VersionTexts::logoBuild(settings.build), 14, this);
    build->setObjectName(QStringLiteral("logoBuild"));
    // The build line uses the palette's placeholder text colour, so it reads dimmer than the name
    // and version.
    build->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(build);
    row->addLayout(texts);
    // This stretch balances the one before the logo; without it the block would sit against the
    // right edge.
    row->addStretch(1);
}
