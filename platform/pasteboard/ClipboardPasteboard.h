#pragma once

// The pasteboard over the desktop's clipboard (QClipboard); needs a QGuiApplication.
#include "platform/pasteboard/Pasteboard.h"

class ClipboardPasteboard final : public Pasteboard
{
public:
    void clearContents() override;
    bool setSecretString(const QString& text) override;
    [[nodiscard]] QString string() const override;

    // The MIME type and value password managers use to tell clipboard managers to skip an entry.
    static inline const QString secretHintType = QStringLiteral("x-kde-passwordManagerHint");
    static inline const QByteArray secretHintValue = QByteArrayLiteral("secret");
};
