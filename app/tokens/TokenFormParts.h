#pragma once

// The pieces the add and edit pages build alike: the name fields over the shared form, the advanced options above
// the page's two buttons, and the keys both pages answer.
#include <QFont>
#include <functional>

class AdvancedOptionsView;
class EmptyTokenModel;
class FormField;
class KeyCache;
class QLayout;
class StandardButton;
class QWidget;

namespace TokenFormParts {

// The issuer takes the keyboard focus when its page is first shown.
[[nodiscard]] FormField* issuerField(EmptyTokenModel& form, QWidget* parent);
[[nodiscard]] FormField* usernameField(EmptyTokenModel& form, QWidget* parent);
// Each name field says under it what keeps its name from being saved; the page calls this whenever the form changes.
void showNameNotes(const EmptyTokenModel& form, FormField* issuer, FormField* username);

// How far what stands under the entry boxes is indented, past the fields' labels.
constexpr int entryIndent = 76;

// `leading` at the left, `submit` at the right, both under the advanced options and indented under the entry boxes.
[[nodiscard]] QLayout* actions(AdvancedOptionsView* advanced, StandardButton* leading, StandardButton* submit);

// The headings' light face at `pointSize`, falling back to `base`'s family.
[[nodiscard]] QFont headingFont(const QFont& base, qreal pointSize);

// The keys both pages answer while `page` shows in the active window, wherever the focus is in it: Ctrl+Up or
// Ctrl+Down toggles the advanced options, Return runs `submit`, Escape runs `escape`. The program's key capture
// keeps Return and Escape from the text fields and announces them in `keys`; none without a key record.
void answerKeys(QWidget* page, KeyCache* keys, AdvancedOptionsView* advanced, std::function<void()> submit,
                std::function<void()> escape);

} // namespace TokenFormParts
