#pragma once

// A setting's checkbox with its explanation below. It shows the stored value, writes through the model's property
// of the same name (or through a setter of its own, which may refuse), and follows every change of the setting. A
// checkbox with a parent setting is usable only while the parent is on.
#include <QString>
#include <QWidget>
#include <functional>

class PreferencesUIModel;
class QCheckBox;
class PrefsExplanation;
class QVBoxLayout;

class PrefsCheckbox : public QWidget
{
    Q_OBJECT

public:
    using Setter = std::function<void(bool)>;

    // The checkbox's objectName is `key`; an empty `explain` adds no row.
    PrefsCheckbox(PreferencesUIModel& prefs, const QString& key, const QString& title, const QString& explain,
                  QWidget* parent = nullptr, Setter setter = {});

    // Greys this one out while the setting `parentKey` is off, and indents it.
    void setParentKey(const QString& parentKey);
    // Extra content under the explanation (owned from then on).
    void setSubview(QWidget* subview);
    // Greyed out (and its explanation secondary) while false.
    void setActive(bool active);

    [[nodiscard]] bool isActive() const { return m_isActive; }
    [[nodiscard]] QCheckBox* checkbox() const { return m_checkbox; }
    [[nodiscard]] PrefsExplanation* explanation() const { return m_explain; }

private:
    void refresh();

    PreferencesUIModel& m_prefs;
    QString m_key;
    QString m_parentKey;
    Setter m_setter;
    bool m_isActive = true;
    QVBoxLayout* m_layout;
    QCheckBox* m_checkbox;
    PrefsExplanation* m_explain = nullptr;
};
