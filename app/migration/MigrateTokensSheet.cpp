/*
 * Shows the dialog that asks which keychain, Cloud or Local, the v1.x tokens found should be
 * converted into. ConversionSheetModel holds the choice and does the work; the dialog only
 * forwards clicks, cancel, convert and first appearance to it. The two checkable segment buttons
 * never keep their own state: after every click or outside switch, showChoice sets both from the
 * model's chainSelect. Closing the dialog by any route that calls reject cancels the model as
 * well.
 */
#include "app/migration/MigrateTokensSheet.h"

#include "app/migration/RoundedPanel.h"
#include "framework/ui/Divider.h"
#include "framework/ui/EdgeBorder.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/MiniImage.h"
#include "framework/ui/Palette.h"
#include "framework/ui/StandardButton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Word wrap lets long sentences break within the text column instead of widening the dialog.
QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A checkable button whose checked state and emphasis are set by showChoice. The minimum width
// keeps the short "Cloud" and "Local" labels from shrinking to tiny buttons.
StandardButton* segment(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new StandardButton(text, false, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setCheckable(true);
    button->setMinimumWidth(64);
    return button;
}

} // namespace

MigrateTokensSheet::MigrateTokensSheet(ConversionSheetModel::Services services, bool iCloudEnabled, QWidget* parent)
    : KitDialog(parent), m_model(std::move(services), iCloudEnabled)
{
    setObjectName(QStringLiteral("migrateTokensSheet"));
    setWindowTitle(tr("Convert Orvane v1.x Tokens"));
    setAccessibleName(windowTitle());
    setMinimumSize(600, 400);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);
    outer->addWidget(headerBar());

    // Read once, at construction: the texts below keep this count even if the model's count
    // changes later. For example, 1 gives "We have found 1 token…", and 3 gives the plural text
    // with 3.
    const int found = m_model.foundCount();
    auto* content = new QVBoxLayout;
    content->setContentsMargins(60, 0, 60, 16);
    content->setSpacing(12);
    auto* thanks = new QLabel(tr("Thank you for upgrading Orvane!"), this);
    thanks->setFont(Fonts::system(thanks->font().pointSizeF() * 1.5));
    content->addWidget(thanks);

    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    row->addWidget(new MiniImage(QStringLiteral("arrow.left.arrow.right"), 18, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(12);
    auto* headline =
        wrapped((found == 1 ? tr("We have found %1 token that needs to be converted to the current version.")
                            : tr("We have found %1 tokens that needs to be converted to the current version."))
                    .arg(found),
                this);
    headline->setObjectName(QStringLiteral("foundCount"));
    headline->setFont(Fonts::system(headline->font().pointSizeF() * 1.2));
    texts->addWidget(headline);
    // Only the plural text has a %1, so only that one is passed through arg.
    texts->addWidget(wrapped((found == 1 ? tr("We would have done this silently in the background, but the token "
                                              "needs a keychain to go to: choose it below.")
                                         : tr("We would have done this silently in the background, but the %1 tokens "
                                              "need a keychain to go to: choose it below.")
                                               .arg(found)),
                             this));
    texts->addWidget(Divider::sunken(this));

    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(tr("Migrate tokens to:"), this));
    m_cloud = segment(tr("Cloud"), QStringLiteral("chooseCloud"), this);
    m_local = segment(tr("Local"), QStringLiteral("chooseLocal"), this);
    // A QButtonGroup is exclusive by default, so checking one segment unchecks the other.
    auto* group = new QButtonGroup(this);
    group->addButton(m_cloud);
    group->addButton(m_local);
    choice->addSpacing(4);
    choice->addWidget(m_cloud);
    choice->addWidget(m_local);
    choice->addSpacing(4);
    choice->addWidget(new QLabel(tr("Keychain"), this));
    choice->addStretch(1);
    texts->addLayout(choice);
    texts->addWidget(Divider::sunken(this));
    texts->addSpacing(12);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new StandardButton(tr("Cancel Migration"), false, this);
    cancel->setObjectName(QStringLiteral("cancelMigration"));
    cancel->setAccessibleName(cancel->text());
    auto* convert = new StandardButton(tr("Convert my Tokens!"), true, this);
    convert->setObjectName(QStringLiteral("convertTokens"));
    convert->setAccessibleName(convert->text());
    convert->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(convert);
    texts->addLayout(buttons);
    row->addLayout(texts, 1);
    content->addLayout(row);
    outer->addLayout(content);
    outer->addStretch(1);

    // The click goes to the model first, and showChoice then reads the choice back, so the buttons
    // show what the model holds rather than just the clicked state.
    connect(m_cloud, &QAbstractButton::clicked, this, [this] {
        m_model.choose(true);
        showChoice();
    });
    connect(m_local, &QAbstractButton::clicked, this, [this] {
        m_model.choose(false);
        showChoice();
    });
    // Cancel goes straight to the model; the window's own close path is reject below.
    connect(cancel, &QPushButton::clicked, this, [this] { m_model.cancel(); });
    connect(convert, &QPushButton::clicked, this, [this] { m_model.convertTokens(); });
    // Sets the first state from the model, before any click.
    showChoice();
}

QWidget* MigrateTokensSheet::headerBar()
{
    // The panel's height is fixed at 60, with the icon and title centred between two stretches.
    auto* bar = new RoundedPanel(QStringLiteral("field.background"), 1.0, this, 0);
    bar->setObjectName(QStringLiteral("conversionHeader"));
    bar->setFixedHeight(60);
    auto* row = new QHBoxLayout(bar);
    row->addStretch(1);
    // The application's icon, where the program bundles it.
    const QIcon icon(QStringLiteral(":/orvane/orvane.svg"));
    // When the resource is missing, the icon is null and the header shows the title alone.
    if (!icon.isNull()) {
        auto* logo = new QLabel(bar);
        // Rendered at the screen's device pixel ratio, so the 32×32 logo stays sharp on high-DPI
        // displays.
        logo->setPixmap(icon.pixmap(QSize(32, 32), devicePixelRatioF()));
        row->addWidget(logo);
    }
    auto* title = new QLabel(tr("Convert Orvane v1.x Tokens"), bar);
    title->setFont(Fonts::light(20));
    row->addWidget(title);
    row->addStretch(1);
    EdgeBorder::attach(bar, 1, {Edge::bottom}, QStringLiteral("gray.inactiveSelection"));
    return bar;
}

void MigrateTokensSheet::paintEvent(QPaintEvent*)
{
    // Fills the whole dialog with the palette colour, whatever region the event asks to repaint.
    QPainter painter(this);
    painter.fillRect(rect(), Palette::color(u"preferences.button.background", this));
}

void MigrateTokensSheet::reject()
{
    // Escape and the window's close button come through here, so the model is cancelled just as it
    // is by Cancel Migration.
    m_model.cancel();
    QDialog::reject();
}

void MigrateTokensSheet::showEvent(QShowEvent* event)
{
    KitDialog::showEvent(event);
    // Only the first show reaches the model's appear; later shows do nothing more.
    if (m_appeared)
        return;
    m_appeared = true;
    m_model.appear();
}

void MigrateTokensSheet::keychainSwitched(bool iCloud)
{
    // A keychain change made outside the dialog updates the model first and then redraws the
    // buttons to match.
    m_model.keychainSwitched(iCloud);
    showChoice();
}

void MigrateTokensSheet::showChoice()
{
    // True means cloud: exactly one of the two buttons ends up checked.
    m_cloud->setChecked(m_model.chainSelect());
    m_local->setChecked(!m_model.chainSelect());
    // The chosen keychain carries the emphasis, so the choice reads in both themes.
    m_cloud->setHasFocusStyle(m_model.chainSelect());
    m_local->setHasFocusStyle(!m_model.chainSelect());
}
