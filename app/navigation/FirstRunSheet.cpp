/*
 * Builds the first-run sheet: a scrolling pane with a logo header, explanatory text, two keychain
 * rows backed by one radio group, and a Get Started button. A radio click, a click on a row's
 * texts and the Shift+Ctrl+C/L shortcuts each go through choose(). choose() hands the choice to
 * FirstRunChoice, then copies that object's value back into the radio group through showChoice().
 * FirstRunChoice holds the choice; the radio group only displays it. The first showing applies the
 * initial choice, and Get Started is handed to FirstRunChoice.
 */
#include "app/navigation/FirstRunSheet.h"

#include "app/info/LogoWithVersionView.h"
#include "app/navigation/NavigationHost.h"
#include "framework/ui/Divider.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/ScrollingPane.h"
#include "framework/ui/StandardButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QLabel* wrapped(const QString& text, QWidget* parent, bool secondary = false)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Secondary labels take the placeholder colour so they read as dimmed.
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QString shortcutText(QKeyCombination keys, const QString& which)
{
    // Shift+Ctrl+C with "(Cloud)" gives "Shortcut: " followed by the platform's own spelling of
    // the key sequence and "(Cloud)".
    return FirstRunSheet::tr("Shortcut: %1 %2").arg(QKeySequence(keys).toString(QKeySequence::NativeText), which);
}

} // namespace

FirstRunSheet::FirstRunSheet(const PageContext& context, QWidget* parent)
    : RequiredSheet(QStringLiteral("firstRunSheet"), tr("Welcome to Orvane"), QSize(450, 550), parent),
      m_choice(*context.host, *context.defaults, *context.sheets),
      m_keychain(new RadioGroup<std::optional<bool>>(std::nullopt, this))
{

    // On a small screen the sheet is shorter than its content, which then scrolls.
    QWidget* content = ScrollingPane::fill(*this)->widget();
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("firstRunHeader"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::AlternateBase);
    header->setFrameShape(QFrame::NoFrame);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(20, 14, 20, 14);
    headerLayout->addWidget(new LogoWithVersionView(InfoSettings::current(), header));
    outer->addWidget(header);
    outer->addWidget(Divider::hairline(this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(36, 14, 36, 16);
    body->setSpacing(8);
    auto* title = new QLabel(tr("Welcome to Orvane"), this);
    title->setFont(Fonts::light(20));
    body->addWidget(title);
    body->addWidget(wrapped(tr("Orvane lets you switch between the Cloud Keychain and the Local Keychain (while "
                               "running), so it is important to choose your initial keychain:"),
                            this));
    body->addWidget(wrapped(tr("You can change your keychain at any time using keyboard shortcuts or by changing "
                               "the value in the Cloud Preference pane. Find detailed information in the Preference "
                               "Pane."),
                            this, true));
    body->addSpacing(4);
    body->addWidget(Divider::sunken(this));
    auto* prompt = new QLabel(tr("Please select the keychain you want to start with:"), this);
    // The prompt is 1.15 times the label's default size; a 13-point default gives 14.95 points.
    prompt->setFont(Fonts::system(prompt->font().pointSizeF() * 1.15, QFont::DemiBold));
    prompt->setWordWrap(true);
    body->addWidget(prompt);

    const QKeyCombination cloudKeys = Qt::SHIFT | Qt::CTRL | Qt::Key_C;
    const QKeyCombination localKeys = Qt::SHIFT | Qt::CTRL | Qt::Key_L;
    m_cloudRow = makeRow(true, tr("Cloud:"), tr("Synchronises your Tokens across all your devices."),
                         shortcutText(cloudKeys, tr("(Cloud)")));
    m_localRow =
        makeRow(false, tr("Local:"), tr("Tokens are kept local on your computer, there is no synchronisation."),
                shortcutText(localKeys, tr("(Local)")));
    // The shortcuts the rows show choose them here too: the main window's commands do not reach into the sheet.
    for (const bool iCloud : {true, false}) {
        // Parented to the sheet, so each shortcut lives and dies with it.
        auto* shortcut = new QShortcut(QKeySequence(iCloud ? cloudKeys : localKeys), this);
        connect(shortcut, &QShortcut::activated, this, [this, iCloud] { chooseByKey(iCloud); });
    }
    // Only a set value is passed on, since an empty optional means no row is chosen.
    m_keychain->onChange = [this](const std::optional<bool>& iCloud) {
        if (iCloud)
            choose(*iCloud);
    };
    body->addWidget(m_cloudRow);
    body->addSpacing(8);
    body->addWidget(m_localRow);
    body->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* start = new StandardButton(tr("Get Started"), true, this);
    start->setObjectName(QStringLiteral("getStarted"));
    // As the default button it is the one Return activates.
    start->setDefault(true);
    buttons->addWidget(start);
    body->addLayout(buttons);
    // The body takes the stretch, so the header keeps its own height.
    outer->addLayout(body, 1);

    // The button does not close the sheet itself; getStarted() sets the sheet selector's active
    // sheet to none.
    connect(start, &QPushButton::clicked, this, [this] { m_choice.getStarted(); });
}

QWidget* FirstRunSheet::makeRow(bool iCloud, const QString& label, const QString& description, const QString& shortcut)
{
    auto* row = new QWidget(this);
    row->setObjectName(iCloud ? QStringLiteral("cloudRow") : QStringLiteral("localRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The radio has no text of its own; the name label beside it carries the words, so its
    // accessible name is set separately below.
    RadioButton* radio = m_keychain->addButton(iCloud, QString(), row);
    radio->setObjectName(iCloud ? QStringLiteral("chooseCloud") : QStringLiteral("chooseLocal"));
    radio->setAccessibleName(iCloud ? tr("Cloud Keychain") : tr("Local Keychain"));
    layout->addWidget(radio, 0, Qt::AlignTop);
    auto* name = new QLabel(label, row);
    name->setMinimumWidth(50);
    name->setAlignment(Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(name, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(wrapped(description, row));
    texts->addWidget(wrapped(shortcut, row, true));
    layout->addLayout(texts, 1);
    // A click on the texts chooses the row as well.
    for (QWidget* child : row->findChildren<QLabel*>())
        child->installEventFilter(this);
    // The row itself is filtered too, so a click in the gaps between its labels also chooses it.
    row->installEventFilter(this);
    return row;
}

void FirstRunSheet::showEvent(QShowEvent* event)
{
    // The base class handles the event before the first-showing work below.
    QDialog::showEvent(event);
    // Only the first showing applies the choice; a later showing keeps what was chosen meanwhile.
    if (!m_appeared) {
        m_appeared = true;
        m_choice.appear();
        showChoice();
    }
}

bool FirstRunSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Reacts on release and matches the row or any descendant; the radio itself is not
        // filtered, its click reaches choose() through the group's onChange.
        if (widget && (widget == m_cloudRow || m_cloudRow->isAncestorOf(widget)))
            choose(true);
        else if (widget && (widget == m_localRow || m_localRow->isAncestorOf(widget)))
            choose(false);
    }
    // The event is not consumed, so the labels still get it.
    return QDialog::eventFilter(watched, event);
}

void FirstRunSheet::chooseByKey(bool iCloud)
{
    choose(iCloud);
    // The keyboard on the choices follows the one now chosen, their only Tab stop.
    QWidget* focus = focusWidget();
    // Focus moves only when it was already inside one of the rows; elsewhere, such as on Get
    // Started, it stays put.
    if (focus && (m_cloudRow->isAncestorOf(focus) || m_localRow->isAncestorOf(focus)))
        (iCloud ? m_cloudRow : m_localRow)->findChild<RadioButton*>()->setFocus(Qt::OtherFocusReason);
}

void FirstRunSheet::choose(bool iCloud)
{
    m_choice.choose(iCloud);
    showChoice();
}

void FirstRunSheet::showChoice()
{
    // Brings the radio group in line with the value FirstRunChoice now holds.
    m_keychain->setValue(m_choice.iCloudKeychain());
}
