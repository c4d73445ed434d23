#pragma once

// The pieces the add and edit pages build alike: the name fields over the shared form, the advanced options above
// the page's two buttons, and the keys both pages answer.
#include <QFont>
#include <functional>

class AdvancedOptionsView;
class EmptyTokenModel;
class FormField;
class QKeyEvent;
class QLayout;
class QPushButton;
class QWidget;

namespace TokenFormParts {

[[nodiscard]] FormField* issuerField(EmptyTokenModel& form, QWidget* parent);
[[nodiscard]] FormField* usernameField(EmptyTokenModel& form, QWidget* parent);

// `leading` at the left, `submit` at the right, both under the advanced options and indented under the entry boxes.
[[nodiscard]] QLayout* actions(AdvancedOptionsView* advanced, QPushButton* leading, QPushButton* submit);

// The headings' light face at `pointSize`, falling back to `base`'s family.
[[nodiscard]] QFont headingFont(const QFont& base, qreal pointSize);

// Toggles the advanced options or runs `submit` or `escape`; false for a key the forms leave alone.
bool handleKey(const QKeyEvent& event, AdvancedOptionsView& advanced, const std::function<void()>& submit,
               const std::function<void()>& escape);

} // namespace TokenFormParts
