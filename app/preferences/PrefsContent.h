#pragma once

// The frame of one preferences page: its groups from the top, then a transparent filler.
#include <QWidget>

class PrefsGroup;
class QVBoxLayout;

class PrefsContent : public QWidget
{
    Q_OBJECT

public:
    explicit PrefsContent(QWidget* parent = nullptr);

    PrefsGroup* addGroup(const QString& title);
    // The page leaves the screen: another page was chosen, the window closed or locked.
    virtual void leave() {}
    void addFiller(int height);
    // A widget of its own below the groups.
    void addWidget(QWidget* widget);

private:
    QVBoxLayout* m_layout;
};
