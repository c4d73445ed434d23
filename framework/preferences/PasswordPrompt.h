#pragma once

// Where the login check asks the person at the keyboard for the password.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class PasswordPrompt
{
public:
    // The password typed, or none when the person cancelled. The receiver wipes it after use.
    using Answer = std::function<void(std::optional<QByteArray> password)>;

    virtual ~PasswordPrompt() = default;

    // Shows the prompt (or keeps it up) with the caller's reason ("access the application"); `problem` says why the
    // last answer was refused and is empty at first. `answer` is called once, on the GUI thread.
    virtual void ask(const QString& reason, const QString& problem, Answer answer) = 0;
    // The check is over; the prompt goes away.
    virtual void close() = 0;
};
