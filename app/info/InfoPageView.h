#pragma once

// One information page drawn from its texts: the "Back to FAQ" row on FAQ pages, the header, the content (scrolling
// where the page scrolls), the part that stays in place below it, and the closing links.
#include "app/info/InfoActions.h"
#include "framework/info/InfoPage.h"

#include <QWidget>

class InfoPageView : public QWidget
{
    Q_OBJECT

public:
    InfoPageView(const InfoPage& page, const InfoActions& actions, QWidget* parent = nullptr);

    [[nodiscard]] const QString& pageName() const { return m_name; }

private:
    QString m_name;
};
