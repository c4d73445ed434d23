/*
 * Builds the preferences' rounded input box from a CustomTextField and one trailing tool button in
 * a row, with the box itself painted by this widget behind them. Every change of text goes through
 * setText, whether typed, set by a caller, or caused by a new default or uppercase setting.
 * setText applies InputFieldRules::afterChange, mirrors the result into the editor and m_text, and
 * emits textChanged only on a real difference. refreshButtons then matches the button's icon,
 * visibility and the layout's right margin to the kind and the default text. For a secret, the eye
 * button and clicks into the editor may start the login check instead of revealing.
 */
#include "framework/ui/InputField.h"

#include "core/common/StringExt.h"
#include "framework/ui/CustomTextField.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/InputFieldRules.h"
#include "framework/ui/Palette.h"
#include "framework/ui/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Margin between the box's left edge and the editor.
constexpr int kBoxLeftInset = 12;
// Gap between editor and button, and the right margin when no button place is reserved; the
// painted box stops half of it before the button.
constexpr int kBoxRightInset = 6;
constexpr int kButtonSize = 22;
} // namespace

InputField::InputField(QWidget* parent, Kind kind)
    : QWidget(parent), m_kind(kind), m_edit(new CustomTextField(this)), m_button(new QToolButton(this))
{
    m_edit->setObjectName(u"inputFieldEdit"_s);
    m_edit->setAccessibleName(kind == Kind::secret ? tr("Secret") : tr("Text"));
    m_edit->setSecure(kind == Kind::secret);
    // The filter lets eventFilter see clicks into the editor, for the login check, and its focus
    // changes, for the accent border.
    m_edit->installEventFilter(this);
    // textEdited fires only on typing, not on the editor's setText, so an edit passes through
    // setText once without looping back.
    connect(m_edit, &QLineEdit::textEdited, this, &InputField::edited);

    m_button->setAutoRaise(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFixedSize(kButtonSize, kButtonSize);
    m_button->setIconSize(QSize(16, 16));
    m_button->setFocusPolicy(Qt::TabFocus);
    // Half the button's side as radius makes the focus ring a circle round the 22-pixel button.
    FocusRing::attach(m_button, kButtonSize / 2.0);
    if (kind == Kind::secret) {
        m_button->setObjectName(u"inputFieldEye"_s);
        connect(m_button, &QToolButton::clicked, this, &InputField::pressEye);
    } else {
        m_button->setObjectName(u"inputFieldClear"_s);
        m_button->setAccessibleName(tr("Reset to default"));
        m_button->setToolTip(tr("Reset to default"));
        // An empty text lets afterChange put the default text back; with a blank default the field
        // simply empties.
        connect(m_button, &QToolButton::clicked, this, [this] { setText(QString()); });
    }

    auto* layout = new QHBoxLayout(this);
    // The box is painted by this widget behind the editor, so the editor sits inside its insets.
    layout->setContentsMargins(kBoxLeftInset, 0, 0, 0);
    layout->setSpacing(kBoxRightInset);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    // At least 24 pixels, otherwise the editor's height plus 3 above and below; an editor hint of
    // 20 gives 26.
    setFixedHeight(qMax(24, m_edit->sizeHint().height() + 6));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Sets the first icon and the clear button's state before the widget is ever shown.
    refreshButtons();
}

void InputField::setText(const QString& text)
{
    // With default "Linux", a text of "  " becomes "Linux"; with a blank default "  " is kept as
    // it is.
    const QString kept = InputFieldRules::afterChange(text, m_defaultText);
    // Uppercasing before the comparisons makes m_text hold exactly what the editor shows.
    const QString shown = m_edit->isUppercased() ? kept.toUpper() : kept;
    // Leaving an equal text alone keeps the editor's cursor where it is while typing.
    if (m_edit->text() != shown)
        m_edit->setText(shown);
    if (m_text != shown) {
        m_text = shown;
        Q_EMIT textChanged(m_text);
    }
    refreshButtons();
}

void InputField::setDefaultText(const QString& defaultText)
{
    m_defaultText = defaultText;
    // Reapplies the rules to the current text, so a field left blank takes the new default at
    // once.
    setText(m_text);
}

void InputField::setUppercase(bool uppercase)
{
    m_edit->setUppercased(uppercase);
    setText(m_text);
}

void InputField::setClaimFocus(bool claim)
{
    m_edit->setClaimFocus(claim);
}

void InputField::setPlaceholderText(const QString& text)
{
    m_edit->setPlaceholderText(text);
}

void InputField::setBorderColorName(const QString& colorName)
{
    m_borderColorName = colorName;
    update();
}

void InputField::setLoginCheck(LoginCheck check, const QString& reason)
{
    m_loginCheck = std::move(check);
    m_authReason = reason;
    // The login check counts as used exactly when an authenticate function was given.
    m_useBiometric = static_cast<bool>(m_loginCheck.authenticate);
}

void InputField::edited(const QString& text)
{
    setText(text);
}

void InputField::pressEye()
{
    // A missing isLoggedIn counts as logged out, so with authenticate set every press asks for the
    // login.
    const bool loggedIn = m_loginCheck.isLoggedIn && m_loginCheck.isLoggedIn();
    if (InputFieldRules::eyeAction(m_useBiometric, loggedIn) == InputFieldRules::EyeAction::authenticate) {
        // Asking for the login does not toggle; a later press toggles once isLoggedIn reports
        // true.
        m_loginCheck.authenticate(m_authReason);
        return;
    }
    m_isSecure = !m_isSecure;
    // Only the echo mode changes: revealing never moves the keyboard focus.
    m_edit->setSecure(m_isSecure);
    refreshButtons();
}

void InputField::refreshButtons()
{
    // Read on each refresh, so a palette change (see changeEvent) recolours the icons.
    const QColor tint = Palette::color(u"label.secondary", this);
    if (m_kind == Kind::secret) {
        m_button->setIcon(Symbols::icon(m_isSecure ? u"eye.slash" : u"eye", tint));
        m_button->setAccessibleName(m_isSecure ? tr("Show secret") : tr("Hide secret"));
        m_button->setToolTip(m_button->accessibleName());
        return;
    }
    m_button->setIcon(Symbols::icon(u"xmark.circle", tint));
    // Hidden but still holding its place, so the box does not change width as the text changes; without a default
    // text it never shows, and the box takes the whole width.
    QSizePolicy policy = m_button->sizePolicy();
    policy.setRetainSizeWhenHidden(reservesButton());
    m_button->setSizePolicy(policy);
    // With the button's place reserved, the spacing already separates editor and button; without
    // it, the editor still ends kBoxRightInset before the box's edge.
    layout()->setContentsMargins(kBoxLeftInset, 0, reservesButton() ? 0 : kBoxRightInset, 0);
    // Set after the size policy, so a reserved button keeps its place while hidden.
    m_button->setVisible(InputFieldRules::showsClearButton(m_text, m_defaultText));
}

bool InputField::reservesButton() const
{
    // A secret always has its eye button; a text field has a button only when a non-blank default
    // exists for it to bring back.
    return m_kind == Kind::secret || !StringExt::isBlank(m_defaultText);
}

bool InputField::eventFilter(QObject* watched, QEvent* event)
{
    // A press into a secret's editor while logged out starts the login check; the event still goes
    // on to the editor.
    if (watched == m_edit && event->type() == QEvent::MouseButtonPress &&
        InputFieldRules::clickAuthenticates(m_kind == Kind::secret, m_useBiometric)) {
        const bool loggedIn = m_loginCheck.isLoggedIn && m_loginCheck.isLoggedIn();
        if (!loggedIn)
            m_loginCheck.authenticate(m_authReason);
    }
    // The border follows the editor's focus, so each focus change repaints the box.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void InputField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The box ends before the trailing button, which sits beside it.
    QRectF box = QRectF(rect()).adjusted(0.55, 0.55, -0.55, -0.55);
    if (reservesButton())
        box.setRight(m_button->geometry().left() - kBoxRightInset / 2.0);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    p.fillPath(shape, Palette::color(u"token.background", this));
    QString border = m_borderColorName;
    // Focus overrides the set border colour, even an empty one.
    if (m_edit->hasFocus())
        border = u"accent"_s;
    if (!border.isEmpty()) {
        QPen pen(Palette::color(border, this), 1.1);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(shape);
    }
}

void InputField::changeEvent(QEvent* event)
{
    // The icons are tinted from the palette, so they are rebuilt after it changes.
    if (event->type() == QEvent::PaletteChange)
        refreshButtons();
    QWidget::changeEvent(event);
}
