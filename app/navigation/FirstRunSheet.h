#pragma once

// The first-run sheet: welcome, and the choice of the keychain to start with. The choice applies at once;
// "Get Started" ends the first run.
#include "app/navigation/FirstRunChoice.h"
#include "app/navigation/PageContext.h"
#include "app/navigation/RequiredSheet.h"
#include "framework/ui/RadioButton.h"

#include <optional>

class FirstRunSheet : public RequiredSheet
{
    Q_OBJECT

public:
    FirstRunSheet(const PageContext& context, QWidget* parent = nullptr);

    [[nodiscard]] const FirstRunChoice& choice() const { return m_choice; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeRow(bool iCloud, const QString& label, const QString& description, const QString& shortcut);
    void choose(bool iCloud);
    void chooseByKey(bool iCloud);
    void showChoice();

    FirstRunChoice m_choice;
    RadioGroup<std::optional<bool>>* m_keychain;
    QWidget* m_cloudRow = nullptr;
    QWidget* m_localRow = nullptr;
    bool m_appeared = false;
};
