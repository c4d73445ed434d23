#pragma once

// A check box labelled with a name: the whole name when there is room, and cut by the Elide rule when the layout gives
// it less, the whole name then in its tooltip. Its accessible name is the whole name. An "&" in the name is shown, not
// taken as a shortcut mark.
#include "framework/ui/ElidedName.h"

#include <QCheckBox>

class ElidedCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit ElidedCheckBox(const QString& name, QWidget* parent = nullptr);
    explicit ElidedCheckBox(const ElidedName& name, QWidget* parent = nullptr);

    [[nodiscard]] QString fullText() const { return m_name.whole(); }
    // What shows beside the box.
    [[nodiscard]] QString shownText() const { return m_shown; }
    [[nodiscard]] bool isElided() const { return m_shown != fullText(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] QSize sizeShowing(const QString& shown) const;
    void elide();

    ElidedName m_name;
    QString m_shown;
};
