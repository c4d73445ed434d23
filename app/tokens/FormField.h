#pragma once

// A labelled one-line text field bound to one text of the form model: it shows the model's value and writes
// every edit back, upper-cased or cleaned first when asked.
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

class FormField : public QWidget
{
    Q_OBJECT

public:
    using Getter = std::function<QString()>;
    using Setter = std::function<void(const QString&)>;
    // Turns what was typed into what is stored (for the secret: upper case, no blanks).
    using Cleaner = std::function<QString(const QString&)>;

    FormField(const QString& name, Getter get, Setter set, Cleaner clean = {}, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* edit() const { return m_edit; }
    // Shows the model's value again (after a reset or a load).
    void pull();

private:
    void edited(const QString& text);

    QLabel* m_label;
    QLineEdit* m_edit;
    Getter m_get;
    Setter m_set;
    Cleaner m_clean;
};
