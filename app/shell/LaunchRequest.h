#pragma once

// What a start of the program asks for, and how a second start hands it to the running instance.
#include <QByteArray>
#include <QMetaType>
#include <QStringList>
#include <optional>

struct LaunchRequest
{
    bool toggle = false; // --toggle: show or hide the drop-down of the running instance
    QStringList urls;    // opened URLs, in order

    // Larger than any migration URL a QR code holds, small enough that a stray client cannot make us hold much.
    static constexpr qsizetype maxMessageBytes = 256 * 1024;

    // One message per request on the single-instance socket.
    [[nodiscard]] QByteArray encode() const;
    // None for a message that is not a request (anything may connect to the socket).
    static std::optional<LaunchRequest> decode(const QByteArray& message);

    friend bool operator==(const LaunchRequest&, const LaunchRequest&) = default;
};

namespace OpenedUrl {

enum class Route {
    importToken,     // otpauth://totp/… (and otpauth://hotp/…, to be refused)
    importMigration, // otpauth-migration://offline…
    showMainWindow,  // orvane://viewer
    ignore,
};

Route route(const QString& url);

} // namespace OpenedUrl

Q_DECLARE_METATYPE(LaunchRequest)
