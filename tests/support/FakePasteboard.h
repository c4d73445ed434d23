#pragma once

// A clipboard in memory: what was put there last, and whether it takes anything at all.
#include "platform/pasteboard/Pasteboard.h"

class FakePasteboard final : public Pasteboard
{
public:
    void clearContents() override { text.clear(); }
    bool setSecretString(const QString& secret) override
    {
        if (!available)
            return false;
        text = secret;
        return true;
    }
    [[nodiscard]] QString string() const override { return text; }

    QString text;
    bool available = true;
};
