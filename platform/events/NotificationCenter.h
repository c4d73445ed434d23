#pragma once

// One process-wide centre of named notifications with an optional payload, delivered on the main thread.
#include <QObject>
#include <QVariant>
#include <functional>

class NotificationCenter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotificationCenter)

public:
    using Handler = std::function<void(const QVariant& object)>;

    static NotificationCenter& instance();

    // On the main thread the observers run before post() returns; from any other thread the post is queued to it.
    void post(const QString& name, const QVariant& object = {});

    // The observation ends when `context` is destroyed or disconnected.
    QMetaObject::Connection observe(const QString& name, QObject* context, Handler handler);

Q_SIGNALS:
    void posted(const QString& name, const QVariant& object);

private:
    NotificationCenter();
};
