#pragma once

// The drop-down's global shortcut: "Global Shortcut:" and a recorder that grabs the new keys at once and keeps them
// only when the grab took. Where the desktop lets no program grab keys, the command to bind there instead.
#include "app/preferences/ShortcutRecorderRule.h"

#include <QWidget>

class QKeySequenceEdit;
class QLabel;
class UserDefaults;

class ShortcutRecorder : public QWidget
{
    Q_OBJECT

public:
    // The stored shortcut, else the default one.
    [[nodiscard]] static QKeySequence stored(const UserDefaults& defaults);

    // Without `grab` this desktop has no global shortcuts.
    ShortcutRecorder(UserDefaults& defaults, ShortcutRecorderRule::Grab grab, QWidget* parent = nullptr);

    [[nodiscard]] QKeySequenceEdit* editor() const { return m_editor; }
    [[nodiscard]] QLabel* message() const { return m_message; }

private:
    void recorded();

    UserDefaults& m_defaults;
    ShortcutRecorderRule::Grab m_grab;
    QKeySequenceEdit* m_editor = nullptr;
    QLabel* m_message;
};
