/*
 * Builds the global-shortcut row. Given a grab function, it shows a key-sequence editor whose
 * finished recordings go to ShortcutRecorderRule::record, with a hidden error line below it.
 * Without a grab function it shows only a rich-text hint. The shortcut lives in UserDefaults under
 * AppDelegate::shortcutName and is always read through AppDelegate::storedShortcut, so this widget
 * and the delegate agree on the default.
 */
#include "app/preferences/ShortcutRecorder.h"

#include "app/shell/AppDelegate.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PaletteFollower.h"
#include "platform/defaults/UserDefaults.h"

#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QKeySequence ShortcutRecorder::stored(const UserDefaults& defaults)
{
    return AppDelegate::storedShortcut(defaults);
}

ShortcutRecorder::ShortcutRecorder(UserDefaults& defaults, ShortcutRecorderRule::Grab grab, QWidget* parent)
    : QWidget(parent), m_defaults(defaults), m_grab(std::move(grab)), m_message(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    m_message->setObjectName(QStringLiteral("shortcutMessage"));
    m_message->setWordWrap(true);
    m_message->setFont(Fonts::system(9));
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Without a grab no editor is made: m_editor stays null, so editor() returns null and
    // recorded() is never connected.
    if (!m_grab) {
        m_message->setTextFormat(Qt::RichText);
        m_message->setText(ShortcutRecorderRule::toggleCommandHint());
        layout->addWidget(m_message);
        return;
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* label = new QLabel(tr("Global Shortcut: "), this);
    // Seeded with the stored shortcut, or with the default when nothing is stored.
    m_editor = new QKeySequenceEdit(stored(defaults), this);
    m_editor->setObjectName(QStringLiteral("shortcutRecorder"));
    m_editor->setAccessibleName(tr("Global Shortcut"));
    FocusRing::attach(m_editor, 3);
    // It records keys; dropped text or a file's link is no shortcut.
    if (auto* line = m_editor->findChild<QLineEdit*>())
        line->setAcceptDrops(false);
    label->setBuddy(m_editor);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(m_editor, 1, Qt::AlignVCenter);
    layout->addLayout(row);
    layout->addWidget(m_message);
    m_message->hide();
    // The message stays hidden until a recording produces a problem.
    PaletteFollower::textColour(m_message, QStringLiteral("red.token"));
    connect(m_editor, &QKeySequenceEdit::editingFinished, this, &ShortcutRecorder::recorded);
}

void ShortcutRecorder::recorded()
{
    // Read again on every recording, so the rule compares against what is stored now rather than
    // what the editor first showed.
    const QKeySequence current = stored(m_defaults);
    const auto outcome = ShortcutRecorderRule::record(m_editor->keySequence(), current, m_grab);
    // Stored as PortableText, the form storedShortcut parses back.
    if (outcome.store)
        m_defaults.set(AppDelegate::shortcutName, outcome.shortcut.toString(QKeySequence::PortableText));
    // The editor is reset to the outcome. A refused or empty recording puts the old shortcut back,
    // and a recording of several chords is cut to its first.
    m_editor->setKeySequence(outcome.shortcut);
    // An empty problem hides the line, so an earlier error goes away after a good recording.
    m_message->setVisible(!outcome.problem.isEmpty());
    m_message->setText(outcome.problem);
}
