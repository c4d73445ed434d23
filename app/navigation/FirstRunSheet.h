#pragma once

// The first-run sheet: welcome, and the choice of the keychain to start with. The choice applies at once;
// "Get Started" ends the first run.
#include "app/navigation/FirstRunChoice.h"
#include "app/navigation/PageContext.h"

#include <QDialog>

class QRadioButton;

class FirstRunSheet : public QDialog
{
    Q_OBJECT

public:
    FirstRunSheet(const PageContext& context, QWidget* parent = nullptr);

    [[nodiscard]] const FirstRunChoice& choice() const { return m_choice; }

    // The choice is required: Escape does not end the sheet, only "Get Started" does.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeRow(bool iCloud, QRadioButton* radio, const QString& label, const QString& description,
                     const QString& shortcut);
    void choose(bool iCloud);
    void showChoice();

    FirstRunChoice m_choice;
    QRadioButton* m_cloudRadio;
    QRadioButton* m_localRadio;
    QWidget* m_cloudRow = nullptr;
    QWidget* m_localRow = nullptr;
    bool m_appeared = false;
};
