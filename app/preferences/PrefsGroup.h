#pragma once

// One titled row of a preferences page: "Title:" right-aligned in a fixed column, the row's controls beside it.
#include <QWidget>

class QLabel;
class QVBoxLayout;
class SegmentedPicker;

class PrefsGroup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int titleWidth = 120;

    explicit PrefsGroup(const QString& title, QWidget* parent = nullptr);

    // Adds a control under the ones before it.
    void addRow(QWidget* row);
    // Adds a picker at its own width where the other rows start, with room around it for its focus ring. While it is
    // the first row shown, the title stands on the line of its labels.
    void addPicker(SegmentedPicker* picker);

protected:
    bool event(QEvent* event) override;

private:
    void alignTitle();

    QLabel* m_title;
    QVBoxLayout* m_column;
    QWidget* m_pickerRow = nullptr;
    SegmentedPicker* m_picker = nullptr;
};
