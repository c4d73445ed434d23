// Grabs the combination given as the argument, prints the result, then one line per activation until killed.
#include "platform/hotkey/GlobalHotkey.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    GlobalHotkey hotkey;
    const auto result = hotkey.setShortcut(QKeySequence::fromString(app.arguments().value(1)));
    static const char* names[] = {"registered", "unsupported", "invalidKey", "taken"};
    std::printf("%s\n", names[static_cast<int>(result)]);
    std::fflush(stdout);
    QObject::connect(&hotkey, &GlobalHotkey::activated, [] {
        std::printf("activated\n");
        std::fflush(stdout);
    });
    return app.exec();
}
