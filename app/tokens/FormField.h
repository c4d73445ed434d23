#pragma once

// A labelled field of the token forms, bound to one text of the form model: the kit's input box under a label, with
// what only the forms need on top (the model binding, cleaning what is typed before it is stored, and a note under
// the box that says what keeps the text from being saved).
#include "framework/ui/CustomTextField.h"

#include <QWidget>
#include <functional>
#include <optional>

class InputField;
class QLabel;

class FormField : public QWidget
{
    Q_OBJECT

public:
    using Getter = std::function<QString()>;
    using Setter = std::function<void(const QString&)>;
    // Turns what was typed into what is stored (for the secret: no blanks).
    using Cleaner = std::function<QString(const QString&)>;

    struct Options
    {
        // Takes the keyboard focus once, when first shown.
        bool claimFocus = false;
        bool uppercase = false;
        Cleaner clean = {};
    };

    FormField(const QString& name, Getter get, Setter set, Options options, QWidget* parent = nullptr);

    [[nodiscard]] CustomTextField* edit() const;
    // Shows the model's value again (after a reset or a load).
    void pull();
    // Shown under the box; none hides it.
    void setNote(const std::optional<QString>& note);
    [[nodiscard]] QLabel* note() const { return m_note; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edited(const QString& text);

    QLabel* m_label;
    InputField* m_input;
    QLabel* m_note;
    Getter m_get;
    Setter m_set;
    Cleaner m_clean;
};
