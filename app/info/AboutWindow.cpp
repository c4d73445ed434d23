/*
 * Builds and runs the About window. The constructor lays out a logo column beside a text column
 * holding the name, version and build, a clickable installation-id line, a standards paragraph and
 * the credits, with a legal-pages button under both. AboutBackdrop paints the gray rounded
 * rectangle behind the id line and the legal button. The id line's shade comes from m_clicks; the
 * legal button's shade comes from hover events seen by eventFilter. refreshIdLine rewrites the id
 * line after construction, in present, on every show event and after each click.
 */
#include "app/info/AboutWindow.h"

#include "app/AppLog.h"
#include "app/info/InfoActions.h"
#include "app/info/InfoBlockViews.h"
#include "framework/info/InfoTexts.h"
#include "framework/info/VersionTexts.h"
#include "framework/ui/Divider.h"
#include "framework/ui/FlowLayout.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/LinkButton.h"
#include "framework/ui/NoInteractionButton.h"
#include "framework/ui/TypedText.h"
#include "framework/ui/WindowCentring.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Plain-text format shows any angle brackets literally instead of letting Qt guess rich text; word
// wrap breaks the paragraph to the column's width.
QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

// The gray rounded rectangle that is the whole look of the About window's own buttons.
class AboutBackdrop : public QWidget
{
public:
    // The radius serves both corner axes; opacity starts at 0, so the backdrop paints fully
    // transparent until setOpacity is called.
    AboutBackdrop(qreal radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    // Fills the whole widget rectangle, antialiased for smooth corners; the gray's alpha is the
    // stored opacity, where 0 is invisible and 1 is opaque.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        QColor gray(Qt::gray);
        gray.setAlphaF(float(m_opacity));
        p.fillPath(path, gray);
    }

private:
    qreal m_radius;
    qreal m_opacity = 0;
};

namespace {

// A NoInteractionButton over a backdrop holding `label`, with 8 points of leading padding.
NoInteractionButton* backdropButton(AboutBackdrop* backdrop, QLabel* label, Qt::Alignment alignment, QWidget* parent)
{
    // The row layout is installed on the backdrop, so the label becomes the backdrop's child and
    // takes all spare width (stretch 1), with 8 pixels at each side and none above or below.
    auto* button = new NoInteractionButton(parent);
    auto* row = new QHBoxLayout(backdrop);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(label, 1, alignment);
    button->setContent(backdrop);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

void AboutWindow::Dependencies::copyToClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

// The window has no parent and closing does not delete it, so the caller owns the returned pointer
// and shows it through present().
AboutWindow* AboutWindow::create(Dependencies dependencies)
{
    auto* window = new AboutWindow(std::move(dependencies));
    window->hide();
    return window;
}

AboutWindow::AboutWindow(Dependencies dependencies, QWidget* parent)
    : QWidget(parent, Qt::Window), m_deps(std::move(dependencies))
{
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(tr("About Orvane"));
    // Closing only hides the window, so m_clicks and the widgets stay alive between a close and
    // the next present().
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Without the customise hint the window manager still draws every title-bar button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(Fonts::light(13));
    // Filled here so the credit buttons' lambdas can call openUrl without checking it.
    if (!m_deps.openUrl)
        m_deps.openUrl = InfoActions::defaultOpenUrl;

    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    outer->addLayout(columns, 1);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("aboutLogo"));
    // Without an application-wide window icon, the logo label stays empty but keeps its 12-pixel
    // right margin.
    const QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull())
        logo->setPixmap(icon.pixmap(96, 96));
    logo->setContentsMargins(0, 0, 12, 0);
    columns->addWidget(logo, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    columns->addLayout(text, 1);

    auto* name = new QLabel(QStringLiteral("Orvane"), this);
    QFont nameFont = Fonts::light(32);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.13);
    name->setFont(nameFont);
    text->addWidget(name);

    auto* versionRow = new QHBoxLayout;
    versionRow->setSpacing(8);
    auto* version = new QLabel(VersionTexts::aboutWindowVersion(m_deps.settings.version), this);
    version->setObjectName(QStringLiteral("aboutVersion"));
    auto* build = new QLabel(VersionTexts::aboutWindowBuild(m_deps.settings.build), this);
    build->setObjectName(QStringLiteral("aboutBuild"));
    for (QLabel* l : {version, build}) {
        l->setFont(Fonts::extraLight(14));
        versionRow->addWidget(l, 0, Qt::AlignBaseline);
    }
    versionRow->addStretch(1);
    text->addLayout(versionRow);
    text->addWidget(Divider::hairline(this));
    text->addSpacing(4);

    m_idBackdrop = new AboutBackdrop(4, this);
    m_idText = new QLabel(this);
    m_idText->setObjectName(QStringLiteral("installationIdText"));
    m_idText->setFont(Fonts::light(11));
    m_idLine = backdropButton(m_idBackdrop, m_idText, Qt::AlignLeft | Qt::AlignVCenter, this);
    m_idLine->setObjectName(QStringLiteral("installationIdLine"));
    m_idLine->setAccessibleName(tr("Installation id; click twice to copy it"));
    m_idLine->setToolTip(tr("Click twice to copy the installation id"));
    // The line is 16 high; the focus ring goes around it rather than across its text.
    constexpr int focusMargin = 4;
    m_idLine->setFocusMargin(focusMargin);
    // With a margin of 4 the fixed height is 16 + 8 = 24; Expanding lets the line take the
    // column's full width.
    m_idLine->setFixedHeight(16 + 2 * focusMargin);
    m_idLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_idLine, &QAbstractButton::clicked, this, &AboutWindow::idLineClicked);
    text->addWidget(m_idLine);

    QLabel* standards = wrapped(InfoTexts::standardsParagraph(), this);
    standards->setFont(Fonts::light(12));
    standards->setContentsMargins(0, 6, 0, 6);
    text->addWidget(standards);
    text->addStretch(1);

    auto* thanks = new QLabel(tr("Acknowledgements:"), this);
    QFont thanksFont = font();
    thanksFont.setWeight(QFont::DemiBold);
    thanks->setFont(thanksFont);
    thanks->setForegroundRole(QPalette::PlaceholderText);
    text->addWidget(thanks);
    // Each credit whole, as many to a line as the window holds; each names its licence in its tool tip.
    auto* credits = new FlowLayout;
    credits->setSpacings(12, 0);
    for (const InfoTexts::Credit& credit : InfoTexts::credits()) {
        // The caption is the component name and the text is empty; the lambda copies the address,
        // so it does not rely on the credits list after the loop.
        auto* b = new LinkButton(
            QString(), credit.component, [this, url = credit.url] { m_deps.openUrl(QUrl(url)); }, this);
        b->setFont(Fonts::light(11));
        b->title()->setObjectName(QStringLiteral("credit_") + credit.component);
        b->title()->setToolTip(credit.component + QStringLiteral(": ") + credit.licence);
        b->title()->setAccessibleDescription(credit.licence);
        InfoBlockViews::markTarget(b->title(), InfoTarget::url(credit.url));
        credits->addWidget(b);
    }
    text->addLayout(credits);
    text->addSpacing(8);

    auto* makerBackdrop = new AboutBackdrop(8, this);
    // 0.14 is the resting shade; eventFilter raises it to 0.24 while the pointer is over the
    // button.
    makerBackdrop->setOpacity(0.14);
    auto* makerText = new QLabel(tr("Licence, privacy and terms of use"), this);
    NoInteractionButton* maker = backdropButton(makerBackdrop, makerText, Qt::AlignCenter, this);
    maker->setObjectName(QStringLiteral("aboutLegalButton"));
    maker->setText(makerText->text());
    maker->setAccessibleName(makerText->text());
    maker->setFixedHeight(30);
    // Leaves 32 pixels beyond the label's preferred width, 16 of them used by the row's two
    // 8-pixel margins; a 200-pixel label gives 232.
    maker->setMinimumWidth(makerText->sizeHint().width() + 32);
    // WA_Hover makes the button receive HoverEnter and HoverLeave, and the filter installed next
    // passes them to this window's eventFilter.
    maker->setAttribute(Qt::WA_Hover);
    maker->installEventFilter(this);
    m_makerBackdrop = makerBackdrop;
    // The About window is hidden before the main window is asked for the legal page; with no
    // openInMainWindow the click only closes.
    connect(maker, &QAbstractButton::clicked, this, [this] {
        close();
        if (m_deps.openInMainWindow)
            m_deps.openInMainWindow(QStringLiteral("legal"));
    });
    outer->addWidget(maker, 0, Qt::AlignHCenter);

    setFixedSize(600, 320);
    // Must follow the creation of m_idLine, m_idText and m_idBackdrop, since refreshIdLine uses
    // all three.
    refreshIdLine();
}

// Refreshes before showing so the device name is current; raise and activateWindow bring the
// window forward and make it active, which is when Escape reaches keyPressEvent.
void AboutWindow::present()
{
    refreshIdLine();
    show();
    WindowCentring::centreOnce(*this);
    raise();
    activateWindow();
}

void AboutWindow::showEvent(QShowEvent* event)
{
    refreshIdLine();
    QWidget::showEvent(event);
}

// An empty callback yields an empty string, so with neither callback set the line reads ": ";
// device "Desk" and id "abc" give "Desk: abc".
void AboutWindow::refreshIdLine()
{
    const QString device = m_deps.deviceName ? m_deps.deviceName() : QString();
    const QString id = m_deps.installationId ? m_deps.installationId() : QString();
    const QString line = device + QStringLiteral(": ") + id;
    // The user names the device: an "&" in it must not become the line's shortcut letter.
    m_idLine->setText(TypedText::forButton(line));
    m_idText->setText(line);
    m_idBackdrop->setOpacity(m_clicks.backgroundOpacity());
}

void AboutWindow::idLineClicked()
{
    if (m_clicks.click()) {
        // The id is read afresh rather than taken from the displayed line, and the log message
        // leaves the id out.
        const QString id = m_deps.installationId ? m_deps.installationId() : QString();
        if (m_deps.copy)
            m_deps.copy(id);
        qCInfo(lcApp) << "installation id copied from the About window";
    }
    // Refreshes after every click, copying or not, so the backdrop shade follows the click state
    // just reached.
    refreshIdLine();
}

// The filter is installed only on the legal button, so hover events here are that button's; every
// event is then passed on, not consumed.
bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The maker button's backdrop darkens under the pointer.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        m_makerBackdrop->setOpacity(event->type() == QEvent::HoverEnter ? 0.24 : 0.14);
    return QWidget::eventFilter(watched, event);
}

// Restores the main window's keys before closing, then accepts Escape so no parent handles it;
// every other key takes the default path.
void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys reach this window only while it is the active one, which is when Escape may close it.
    if (event->key() == Qt::Key_Escape) {
        if (m_deps.restoreMainWindowKeys)
            m_deps.restoreMainWindowKeys();
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
