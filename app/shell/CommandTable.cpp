/*
 * Holds the fifteen menu entries in one static table built on first use, in menu order, with
 * source-language titles that title() translates when asked. entry() finds a command by scanning
 * that table, and objectName() maps a command to its action's name through an array indexed by the
 * enum value.
 */
#include "app/shell/CommandTable.h"

#include <QCoreApplication>

namespace {

using CommandTable::Command;
using CommandTable::Entry;
using CommandTable::Menu;

// Wraps one key combination so that each table row stays short.
QKeySequence keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

constexpr auto ctrl = Qt::ControlModifier;
constexpr auto shift = Qt::ShiftModifier;
constexpr auto alt = Qt::AltModifier;

} // namespace

const QList<Entry>& CommandTable::entries()
{
    // Ctrl stands for the Command key; a capital letter adds Shift. There is deliberately no Paste entry: text fields
    // handle Ctrl+V themselves.
    static const QList<Entry> table{
        {Command::openMainWindow, Menu::file, QT_TRANSLATE_NOOP("CommandTable", "Open Main Window"),
         keys(ctrl | Qt::Key_O), true},
        {Command::newToken, Menu::file, QT_TRANSLATE_NOOP("CommandTable", "New Token"), keys(ctrl | Qt::Key_N), true},
        {Command::importTokens, Menu::file, QT_TRANSLATE_NOOP("CommandTable", "Import Tokens"),
         keys(ctrl | shift | Qt::Key_I), true, true},
        {Command::exportTokens, Menu::file, QT_TRANSLATE_NOOP("CommandTable", "Export Tokens"),
         keys(ctrl | shift | Qt::Key_E), true},
        {Command::preferences, Menu::file, QT_TRANSLATE_NOOP("CommandTable", "Preferences"), keys(ctrl | Qt::Key_Comma),
         true, true},
        {Command::quit, Menu::file, QT_TRANSLATE_NOOP("CommandTable", "Quit Orvane"), keys(ctrl | Qt::Key_Q), false,
         true},
        {Command::moveTokens, Menu::edit, QT_TRANSLATE_NOOP("CommandTable", "Move Tokens"),
         keys(ctrl | shift | Qt::Key_M), true},
        {Command::copyActiveToken, Menu::edit, QT_TRANSLATE_NOOP("CommandTable", "Copy Active Token"),
         keys(ctrl | Qt::Key_C), true, true},
        {Command::showTokenList, Menu::view, QT_TRANSLATE_NOOP("CommandTable", "Show Token List"),
         keys(ctrl | Qt::Key_T), true},
        {Command::useCloudKeychain, Menu::view, QT_TRANSLATE_NOOP("CommandTable", "Use Cloud Keychain"),
         keys(ctrl | shift | Qt::Key_C), true},
        {Command::useLocalKeychain, Menu::view, QT_TRANSLATE_NOOP("CommandTable", "Use Local Keychain"),
         keys(ctrl | shift | Qt::Key_L), true},
        {Command::toggleMainProgress, Menu::view, QT_TRANSLATE_NOOP("CommandTable", "Toggle Main Progressbar"),
         keys(ctrl | shift | Qt::Key_T), true, true},
        {Command::toggleToolbarProgress, Menu::view, QT_TRANSLATE_NOOP("CommandTable", "Toggle Toolbar Progressbar"),
         keys(ctrl | alt | shift | Qt::Key_T), true},
        {Command::faq, Menu::help, QT_TRANSLATE_NOOP("CommandTable", "Frequently Asked Questions"),
         keys(ctrl | shift | Qt::Key_H), true},
        {Command::about, Menu::help, QT_TRANSLATE_NOOP("CommandTable", "About Orvane"), QKeySequence(), false},
    };
    return table;
}

// Each of the fifteen commands has exactly one row, so the scan always returns, even though the
// row order differs from the enum's order.
const Entry& CommandTable::entry(Command command)
{
    for (const Entry& e : entries())
        if (e.command == command)
            return e;
    Q_UNREACHABLE();
}

// QT_TRANSLATE_NOOP only marks a title for extraction; the stored text is translated here, on each
// call.
QString CommandTable::title(const Entry& entry)
{
    return QCoreApplication::translate("CommandTable", entry.title);
}

QString CommandTable::objectName(Command command)
{
    // Indexed by the enum value, so the names follow the enum's declaration order, not the menu
    // order; a new command goes into both at the same place.
    static const char* names[] = {"openMainWindowAction",
                                  "importTokensAction",
                                  "exportTokensAction",
                                  "newTokenAction",
                                  "preferencesAction",
                                  "quitAction",
                                  "showTokenListAction",
                                  "useCloudKeychainAction",
                                  "useLocalKeychainAction",
                                  "toggleMainProgressAction",
                                  "toggleToolbarProgressAction",
                                  "moveTokensAction",
                                  "copyActiveTokenAction",
                                  "aboutAction",
                                  "faqAction"};
    // For example, Command::newToken has value 3 and gives "newTokenAction".
    return QString::fromLatin1(names[static_cast<int>(command)]);
}
