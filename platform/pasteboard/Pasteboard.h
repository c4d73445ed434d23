#pragma once

// The system clipboard as core sees it; the application wires in the real one.
#include <QString>

class Pasteboard
{
public:
    virtual ~Pasteboard() = default;

    virtual void clearContents() = 0;
    // Puts a one-time code on the clipboard, marked so clipboard managers keep it out of their history.
    // False when the clipboard could not take it.
    virtual bool setSecretString(const QString& text) = 0;
    // The plain text on the clipboard, empty when there is none.
    [[nodiscard]] virtual QString string() const = 0;
};
