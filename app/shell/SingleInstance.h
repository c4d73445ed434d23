#pragma once

// One Orvane per user: the first start listens on a private socket in the user's runtime folder; a later start hands
// its request (opened URLs, --toggle) to it and exits.
#include "app/shell/LaunchRequest.h"

#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // "<runtime folder>/orvane.socket"; the login launcher checks the same path.
    static QString defaultSocketPath();

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands `request` to the running instance; true once it has confirmed receipt.
    static bool forward(const QString& socketPath, const LaunchRequest& request, int timeoutMs = 3000);

    // Becomes the running instance, replacing a socket that nobody answers on. False when another instance answers
    // or the socket cannot be made.
    bool listen();
    [[nodiscard]] QString socketPath() const { return m_socketPath; }

Q_SIGNALS:
    void requestReceived(const LaunchRequest& request);

private:
    void acceptConnections();

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};
