/*
 * Builds the widgets and layouts that the add and edit pages share. Each name field is a FormField
 * bound to the one EmptyTokenModel through a getter and a setter lambda. `showNameNotes` refills
 * the fields' notes from TokenFormRules, and `answerKeys` sends KeyCache key presses through
 * `TokenFormRules::formKey` to the page's callbacks.
 */
#include "app/tokens/TokenFormParts.h"

#include "app/shell/KeyCache.h"
#include "app/tokens/AdvancedOptionsView.h"
#include "app/tokens/FormField.h"
#include "app/tokens/TokenFormRules.h"
#include "core/token/EmptyTokenModel.h"
#include "framework/ui/CustomTextField.h"
#include "framework/ui/StandardButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace TokenFormParts {

FormField* issuerField(EmptyTokenModel& form, QWidget* parent)
{
    // The first field: a form opened from the keyboard is typed into at once.
    auto* field = new FormField(
        QCoreApplication::translate("TokenFormParts", "Issuer"), [&form] { return form.Issuer(); },
        [&form](const QString& text) { form.setIssuer(text); }, {.claimFocus = true}, parent);
    field->edit()->setObjectName(QStringLiteral("issuerField"));
    field->note()->setObjectName(QStringLiteral("issuerNote"));
    return field;
}

FormField* usernameField(EmptyTokenModel& form, QWidget* parent)
{
    auto* field = new FormField(
        QCoreApplication::translate("TokenFormParts", "Username"), [&form] { return form.Username(); },
        [&form](const QString& text) { form.setUsername(text); }, {}, parent);
    field->edit()->setObjectName(QStringLiteral("usernameField"));
    field->note()->setObjectName(QStringLiteral("usernameNote"));
    return field;
}

void showNameNotes(const EmptyTokenModel& form, FormField* issuer, FormField* username)
{
    issuer->setNote(TokenFormRules::issuerNote(form));
    username->setNote(TokenFormRules::usernameNote(form));
}

QLayout* actions(AdvancedOptionsView* advanced, StandardButton* leading, StandardButton* submit)
{
    // The stretch between the two buttons pushes `leading` to the left edge and `submit` to the
    // right.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(leading);
    buttons->addStretch(1);
    buttons->addWidget(submit);
    auto* column = new QVBoxLayout;
    column->addWidget(advanced);
    column->addLayout(buttons);
    auto* indented = new QHBoxLayout;
    indented->addSpacing(entryIndent);
    // Stretch factor 1 gives the column all the width left after the fixed indent.
    indented->addLayout(column, 1);
    return indented;
}

QFont headingFont(const QFont& base, qreal pointSize)
{
    QFont font = base;
    // Families are tried in order: Overpass first, then the base family if Overpass is not
    // installed.
    font.setFamilies({QStringLiteral("Overpass"), base.family()});
    font.setWeight(QFont::Light);
    font.setPointSizeF(pointSize);
    return font;
}

void answerKeys(QWidget* page, KeyCache* keys, AdvancedOptionsView* advanced, std::function<void()> submit,
                std::function<void()> escape)
{
    // Without a KeyCache no connection is made, and the page answers no keys.
    if (!keys)
        return;
    // The page is the connection's context, so the handler goes away with the page. Each press is
    // checked again here, so a hidden page, or a page in another window, ignores keys that reach
    // the shared KeyCache.
    QObject::connect(keys, &KeyCache::keyPressed, page, [page, keys, advanced, submit, escape](Keycode key) {
        if (!page->isVisible() || !keys->isFor(page->window()))
            return;
        // The Ctrl state is read from the key record at the moment the key arrives.
        switch (TokenFormRules::formKey(key, keys->command())) {
        case TokenFormRules::FormKey::toggleAdvanced:
            advanced->toggle();
            break;
        case TokenFormRules::FormKey::submit:
            submit();
            break;
        case TokenFormRules::FormKey::escape:
            escape();
            break;
        case TokenFormRules::FormKey::none:
            break;
        }
    });
}

} // namespace TokenFormParts
