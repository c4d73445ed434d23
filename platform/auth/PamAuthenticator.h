#pragma once

// The device-owner check through Linux-PAM: the service's auth and account stacks for one user. Password prompts
// of the stack are answered with the password given; other methods (a fingerprint reader) run as the stack says.
#include "platform/auth/Authenticator.h"

#include <QMutex>

class PamAuthenticator final : public Authenticator
{
public:
    static inline const QString defaultService = QStringLiteral("orvane");

    // `configDir` empty: the system's configuration (/etc/pam.d, with its "other" service as the fallback);
    // else only service files in that folder count. `user` empty: the user who runs this process.
    explicit PamAuthenticator(QString service = defaultService, QString configDir = {}, QString user = {});

    bool canAuthenticate() override;
    AuthResult authenticate(QByteArray& password) override;
    // Names the service, where its configuration is read from and PAM's answer.
    [[nodiscard]] QString problem() const override;

    [[nodiscard]] const QString& user() const { return m_user; }

    // The name of the user who runs this process; empty when the system does not know it.
    static QString currentUser();

private:
    void setProblem(const QString& problem);
    [[nodiscard]] QString serviceAnswered(const QString& answer) const;

    QString m_service;
    QString m_configDir;
    QString m_user;
    mutable QMutex m_mutex;
    QString m_problem;
};
