#pragma once

// A row of joined toggle buttons of which exactly one is on, for a setting with a few values; the one that is on
// stands out in the accent colour, in both themes. Every segment is a Tab stop that Space or Return chooses, and the
// arrows choose the neighbouring segment, as in a group of radio buttons.
#include <QList>
#include <QWidget>

class QPushButton;

class SegmentedPicker : public QWidget
{
    Q_OBJECT

public:
    // Each segment's objectName is `objectName` + its index.
    SegmentedPicker(const QString& objectName, const QStringList& labels, QWidget* parent = nullptr);

    [[nodiscard]] int current() const { return m_current; }
    // Shows a value without announcing it.
    void setCurrent(int index);
    [[nodiscard]] QPushButton* segment(int index) const { return m_segments.value(index); }
    // How far below the picker's top its labels stand on their line.
    [[nodiscard]] int textBaseline() const;

Q_SIGNALS:
    // The user picked another segment.
    void chosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int index);

    QList<QPushButton*> m_segments;
    int m_current = -1;
};
