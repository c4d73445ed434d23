/*
 * Builds the required sheet shown while the cloud account cannot be used. A scrolling column holds
 * centred texts, the setup instructions for the host's account folder, and two buttons. "Set up
 * the account folder" asks the host to quit and then signals closeRequested. "Use the Local
 * Keychain" turns the cloud keychain off through the host and signals the same. The local button
 * is the default and starts with the keyboard focus.
 */
#include "app/navigation/CloudSignInSheet.h"

#include "app/navigation/NavigationHost.h"
#include "framework/ui/Divider.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/InfoBlocks.h"
#include "framework/ui/ScrollingPane.h"
#include "framework/ui/StandardButton.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The text is plain, so a translated string or a folder path is never read as markup. A default
// QFont leaves the label's inherited font in place. Secondary text takes the placeholder colour
// role.
QLabel* centredText(const QString& text, QWidget* parent, QFont font = QFont(), bool secondary = false)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (font != QFont())
        label->setFont(font);
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// A line break after an option's dashes would read as two words; a word joiner keeps the option whole.
QString keepOptionWhole(QString text)
{
    // For example, "--profile" becomes "--", a word joiner (U+2060) and "profile", which looks the
    // same but is never wrapped after the dashes.
    return text.replace(QStringLiteral("--profile"), QStringLiteral("--\u2060profile"));
}

} // namespace

CloudSignInSheet::CloudSignInSheet(NavigationHost& host, QWidget* parent)
    : RequiredSheet(QStringLiteral("cloudSignInSheet"), tr("Cloud account"), QSize(400, 540), parent), m_host(host)
{
    setAccessibleName(tr("Set up your cloud account"));

    // On a small screen the sheet is shorter than its content, which then scrolls.
    auto* layout = new QVBoxLayout(ScrollingPane::fill(*this)->widget());
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(6);
    layout->addWidget(
        new InfoPageHeader(QStringLiteral("person.circle.fill"), tr("Set up your cloud account"), QString(), this));

    layout->addWidget(
        centredText(tr("You are currently not (fully)\nconnected to your cloud account."), this, Fonts::system(16)));
    layout->addSpacing(12);
    layout->addWidget(centredText(tr("Your Cloud Keychain lives in your cloud account folder. Every Orvane profile "
                                     "that uses the same folder shares its tokens and hears about each change."),
                                  this));
    layout->addSpacing(16);
    layout->addWidget(Divider::sunken(this));
    // The folder comes from the host; setupText picks the instructions from it.
    auto* instructions = centredText(keepOptionWhole(setupText(host.cloudAccountFolder())), this, QFont(), true);
    instructions->setObjectName(QStringLiteral("setupInstructions"));
    layout->addWidget(instructions);

    auto* quit = new StandardButton(tr("Set up the account folder\n(closes the app)"), true, this);
    quit->setObjectName(QStringLiteral("quitToSetUp"));
    quit->setAccessibleName(tr("Set up the account folder, closes the app"));
    layout->addWidget(quit, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(Divider::sunken(this));
    layout->addSpacing(8);
    layout->addWidget(centredText(
        tr("You can also disable the Cloud Keychain (adjustable in Orvane's Preferences), and use the Local "
           "Keychain."),
        this, QFont(), true));
    layout->addWidget(centredText(tr("You will remain using the Local Keychain until you change it in the "
                                     "Preferences."),
                                  this, Fonts::system(QFont().pointSizeF(), QFont::DemiBold), true));
    auto* local = new StandardButton(tr("Use the Local Keychain"), true, this);
    local->setObjectName(QStringLiteral("useLocalKeychain"));
    // As the default button, the local button is what Enter presses on the sheet.
    local->setDefault(true);
    // The keyboard starts on the way that keeps working, not on the first button in the tab order, which quits the
    // program with whatever the user was doing (an opened link's review) still waiting.
    layout->addWidget(local, 0, Qt::AlignHCenter);
    local->setFocus();
    layout->addStretch(1);

    connect(quit, &QPushButton::clicked, this, &CloudSignInSheet::quitToSetUp);
    connect(local, &QPushButton::clicked, this, &CloudSignInSheet::useLocalKeychain);
}

QString CloudSignInSheet::setupText(const QString& folder)
{
    // An empty path gets the text for a profile without any account folder. Otherwise the path
    // fills %1 with the platform's separators, so "a/b" reads "a\b" on Windows.
    if (folder.isEmpty()) {
        return tr("This profile has no cloud account: a throw-away profile (--profile) never has one, and "
                  "ORVANE_CLOUD_DIR set empty or to \"none\" switches it off. Start Orvane without --profile, with "
                  "ORVANE_CLOUD_DIR unset or pointing at a folder you can write to.");
    }
    return tr("To set it up, make sure the folder %1 exists and that you can write to it (or point "
              "ORVANE_CLOUD_DIR at another folder), then start Orvane again. Keep the folder on an encrypted "
              "disk or folder and in your backups.")
        .arg(QDir::toNativeSeparators(folder));
}

void CloudSignInSheet::quitToSetUp()
{
    // The quit request comes first, and closeRequested is emitted after it as in the other action.
    m_host.quitApplication();
    Q_EMIT closeRequested();
}

void CloudSignInSheet::useLocalKeychain()
{
    // Passing false switches the cloud keychain off, which leaves the local keychain in use.
    m_host.setICloudEnabled(false);
    Q_EMIT closeRequested();
}
