#pragma once

// What an alert shows, as both alert presenters hand it to an AlertPresenter, and how the user answered it.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

struct AlertContent
{
    enum class Style { warning = 0, informational = 1, critical = 2 };
    enum class Role { normal, cancel, destructive };

    struct Button
    {
        QString label;
        Role role = Role::normal;
    };

    QString title;
    QString message;
    QString explain; // small type below the message; empty: none
    Style style = Style::warning;
    QList<Button> buttons; // in the order given: the first is the default button
    bool showsSuppression = false;
    QString suppressionLabel;
    // An alert that is only true while this object lives: its end closes the alert as Escape would. Null: none.
    QPointer<QObject> withdrawnWith;
};

struct AlertAnswer
{
    int button = -1; // index into AlertContent::buttons; -1: closed without a button
    bool suppressionChecked = false;
};
