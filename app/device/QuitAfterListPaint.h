#pragma once

// Ends the application once a token tile has painted: how a benchmark times a start to the list on screen.
#include <QObject>

class QuitAfterListPaint : public QObject
{
    Q_OBJECT

public:
    // Watches every widget of the application until the first tile paints.
    explicit QuitAfterListPaint(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_seen = false;
};
