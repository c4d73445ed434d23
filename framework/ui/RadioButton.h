#pragma once

// Radio buttons bound to one value: each button stands for a choice, shows its dot while the value equals that
// choice, and makes it the value when clicked (clicking the chosen one changes nothing):
//
//     auto* group = new RadioGroup<bool>(iCloudEnabled, this);             // owned by `this`
//     auto* cloud = group->addButton(true, tr("Cloud Keychain"));
//     auto* local = group->addButton(false, tr("Local Keychain"));
//     group->onChange = [this](bool useCloud) { ... };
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

private:
    void refresh()
    {
        for (const auto& [button, selectedIf] : m_buttons)
            button->setChecked(RadioBinding<T>::state(m_value, selectedIf) == RadioButtonState::selected);
    }

    T m_value;
    std::vector<std::pair<RadioButton*, T>> m_buttons;
};
