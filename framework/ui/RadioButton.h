#pragma once

// Radio buttons bound to one value: each button stands for a choice, shows its dot while the value equals that
// choice, and makes it the value when clicked (clicking the chosen one changes nothing). As on Linux desktops, the
// group is one Tab stop, on the chosen button, and the arrows choose the button before or after it:
//
//     auto* group = new RadioGroup<bool>(iCloudEnabled, this);             // owned by `this`
//     auto* cloud = group->addButton(true, tr("Cloud Keychain"));
//     auto* local = group->addButton(false, tr("Local Keychain"));
//     group->onChange = [this](bool useCloud) { ... };
#include "framework/ui/ArrowKeys.h"

#include <QKeyEvent>
#include <QObject>
#include <QRadioButton>
#include <functional>
#include <utility>
#include <vector>

enum class RadioButtonState { selected, notSelected };

// The binding rule: the state shown for a value, and what choosing does to it.
template <typename T> struct RadioBinding
{
    [[nodiscard]] static RadioButtonState state(const T& value, const T& selectedIf)
    {
        return value == selectedIf ? RadioButtonState::selected : RadioButtonState::notSelected;
    }
    // Only choosing writes; "not selected" leaves the value alone.
    static void write(T& value, const T& selectedIf, RadioButtonState chosen)
    {
        if (chosen == RadioButtonState::selected)
            value = selectedIf;
    }
};

// One radio control whose dot is set by its binding, never by Qt's own exclusivity.
class RadioButton : public QRadioButton
{
    Q_OBJECT

public:
    RadioButton(const QString& text, std::function<void()> choose, QWidget* parent = nullptr);

protected:
    void nextCheckState() override;

private:
    std::function<void()> m_choose;
};

template <typename T> class RadioGroup : public QObject
{
public:
    RadioGroup(T value, QObject* parent) : QObject(parent), m_value(std::move(value)) {}

    RadioButton* addButton(T selectedIf, const QString& text = {}, QWidget* parent = nullptr)
    {
        auto* button = new RadioButton(text, {}, parent);
        ArrowKeys::answeredBy(button);
        button->installEventFilter(this);
        m_buttons.push_back({button, selectedIf});
        auto choose = [this, selectedIf] {
            const T before = m_value;
            RadioBinding<T>::write(m_value, selectedIf, RadioButtonState::selected);
            refresh();
            if (!(before == m_value) && onChange)
                onChange(m_value);
        };
        QObject::connect(button, &QAbstractButton::clicked, this, choose);
        refresh();
        return button;
    }

    [[nodiscard]] const T& value() const { return m_value; }
    void setValue(T value)
    {
        m_value = std::move(value);
        refresh();
    }

    std::function<void(const T&)> onChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        int from = -1;
        for (std::size_t i = 0; i < m_buttons.size(); ++i)
            if (m_buttons[i].first == watched)
                from = int(i);
        const int step = from < 0 ? 0 : ArrowKeys::step(key->key(), m_buttons[from].first->layoutDirection());
        if (step == 0 || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        // At either end the keyboard stays in the group.
        const int to = from + step;
        if (to >= 0 && to < int(m_buttons.size())) {
            RadioButton* next = m_buttons[to].first;
            next->setFocus(Qt::OtherFocusReason);
            next->click();
        }
        return true;
    }

private:
    void refresh()
    {
        bool anyChosen = false;
        for (const auto& [button, selectedIf] : m_buttons) {
            const bool chosen = RadioBinding<T>::state(m_value, selectedIf) == RadioButtonState::selected;
            button->setChecked(chosen);
            anyChosen = anyChosen || chosen;
        }
        for (const auto& [button, selectedIf] : m_buttons)
            button->setFocusPolicy(!anyChosen || button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }

    T m_value;
    std::vector<std::pair<RadioButton*, T>> m_buttons;
};
