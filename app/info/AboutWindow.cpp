#include "app/info/AboutWindow.h"

#include "app/AppLog.h"
#include "app/info/InfoActions.h"
#include "app/info/InfoBlockWidgets.h"
#include "framework/info/InfoTexts.h"
#include "framework/info/VersionTexts.h"
#include "framework/ui/Divider.h"
#include "framework/ui/Fonts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

void AboutWindow::Dependencies::copyToClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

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
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFont(Fonts::light(13));
    if (!m_deps.openUrl)
        m_deps.openUrl = InfoActions::defaultOpenUrl;

    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    outer->addLayout(columns, 1);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("aboutLogo"));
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

    m_idLine = new QPushButton(this);
    m_idLine->setObjectName(QStringLiteral("installationIdLine"));
    m_idLine->setAccessibleName(tr("Installation id; click twice to copy it"));
    m_idLine->setToolTip(tr("Click twice to copy the installation id"));
    m_idLine->setFont(Fonts::light(11));
    m_idLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_idLine, &QPushButton::clicked, this, &AboutWindow::idLineClicked);
    text->addWidget(m_idLine);

    QLabel* standards = wrapped(InfoTexts::standardsParagraph(), this);
    standards->setContentsMargins(0, 8, 0, 0);
    text->addWidget(standards);
    QLabel* licence = wrapped(InfoTexts::licenceSummary(), this);
    licence->setContentsMargins(0, 4, 0, 8);
    text->addWidget(licence);
    text->addStretch(1);

    auto* thanks = new QLabel(tr("Acknowledgements:"), this);
    QFont thanksFont = font();
    thanksFont.setWeight(QFont::DemiBold);
    thanks->setFont(thanksFont);
    InfoBlockWidgets::makeSecondary(thanks);
    text->addWidget(thanks);
    auto* credits = new QGridLayout;
    credits->setHorizontalSpacing(6);
    credits->setVerticalSpacing(0);
    int row = 0;
    for (const InfoTexts::Credit& credit : InfoTexts::credits()) {
        QPushButton* b = InfoBlockWidgets::accentButton(credit.component, this);
        b->setObjectName(QStringLiteral("credit_") + credit.component);
        b->setProperty(InfoBlockWidgets::targetProperty, credit.url);
        connect(b, &QPushButton::clicked, this, [this, url = credit.url] { m_deps.openUrl(QUrl(url)); });
        credits->addWidget(b, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        credits->addWidget(new QLabel(credit.licence, this), row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    }
    credits->setColumnStretch(1, 1);
    text->addLayout(credits);
    text->addSpacing(8);

    auto* maker = new QPushButton(tr("Licence, privacy and terms of use"), this);
    maker->setObjectName(QStringLiteral("aboutLegalButton"));
    maker->setAccessibleName(maker->text());
    maker->setMinimumHeight(30);
    maker->setCursor(Qt::PointingHandCursor);
    connect(maker, &QPushButton::clicked, this, [this] {
        close();
        if (m_deps.openInMainWindow)
            m_deps.openInMainWindow(QStringLiteral("legal"));
    });
    outer->addWidget(maker, 0, Qt::AlignHCenter);

    setMinimumSize(560, 420);
    refreshIdLine();
}

void AboutWindow::present()
{
    refreshIdLine();
    show();
    raise();
    activateWindow();
}

void AboutWindow::showEvent(QShowEvent* event)
{
    refreshIdLine();
    QWidget::showEvent(event);
}

void AboutWindow::refreshIdLine()
{
    const QString device = m_deps.deviceName ? m_deps.deviceName() : QString();
    const QString id = m_deps.installationId ? m_deps.installationId() : QString();
    m_idLine->setText(device + QStringLiteral(": ") + id);
    // The palette's mid gray, as faint as the click state asks.
    QColor gray = palette().color(QPalette::Mid);
    gray.setAlphaF(static_cast<float>(m_clicks.backgroundOpacity()));
    m_idLine->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 4px; "
                                           "padding: 2px 8px; background: %1; }")
                                .arg(gray.name(QColor::HexArgb)));
}

void AboutWindow::idLineClicked()
{
    if (m_clicks.click()) {
        const QString id = m_deps.installationId ? m_deps.installationId() : QString();
        if (m_deps.copy)
            m_deps.copy(id);
        qCInfo(lcApp) << "installation id copied from the About window";
    }
    refreshIdLine();
}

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
