#pragma once

// One titled row of a preferences page: "Title:" right-aligned in a fixed column, the row's controls beside it.
#include <QWidget>

class QVBoxLayout;

class PrefsGroup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int titleWidth = 120;

    explicit PrefsGroup(const QString& title, QWidget* parent = nullptr);

    // Adds a control under the ones before it.
    void addRow(QWidget* row);

private:
    QVBoxLayout* m_column;
};
