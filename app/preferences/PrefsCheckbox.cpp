/*
 * Builds a checkbox row whose ticked state always comes from the preferences model. A click goes
 * to the row's own setter or to the model property named by the key, and both the click handler
 * and the model's valueChanged signal end in refresh, which reads the stored value back. Once a
 * parent key is set, refresh also enables or greys the row from that parent setting. The
 * explanation and any subview sit in horizontal rows indented past the box.
 */
#include "app/preferences/PrefsCheckbox.h"

#include "app/preferences/PrefsExplanation.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/FocusRing.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The explanation lines up under the label, past the box.
constexpr int explainIndent = 19;
// The whole layout shifts right by this much for a setting that depends on a parent.
constexpr int parentIndent = 20;

} // namespace

PrefsCheckbox::PrefsCheckbox(PreferencesUIModel& prefs, const QString& key, const QString& title,
                             const QString& explain, QWidget* parent, Setter setter)
    : QWidget(parent), m_prefs(prefs), m_key(key), m_setter(std::move(setter)), m_layout(new QVBoxLayout(this)),
      m_checkbox(new QCheckBox(title, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_checkbox->setObjectName(key);
    m_checkbox->setAccessibleName(title);
    FocusRing::attach(m_checkbox, 3);
    m_layout->addWidget(m_checkbox);
    m_layout->addSpacing(2);

    if (!explain.isEmpty()) {
        m_explain = new PrefsExplanation(explain, this);
        m_explain->setObjectName(key + QStringLiteral("Explain"));
        // Room for the focus ring, which would otherwise cover the explanation's first line.
        m_layout->addSpacing(FocusRing::kMargin + FocusRing::kHalo - 2);
        auto* row = new QHBoxLayout;
        // The bottom margin of 8 separates this setting from the next row.
        row->setContentsMargins(explainIndent, 0, 0, 8);
        row->addWidget(m_explain, 1);
        m_layout->addLayout(row);
    }

    // QCheckBox emits clicked only on user action, not on setChecked, so the setChecked call in
    // refresh does not come back here.
    connect(m_checkbox, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_setter)
            m_setter(checked);
        else
            m_prefs.setProperty(m_key.toLatin1().constData(), checked);
        // A setter may refuse or wait for a login; the box shows what is stored.
        refresh();
    });
    // Only this key or the parent key triggers a refresh; changes to other settings are ignored.
    connect(&m_prefs, &PreferencesUIModel::valueChanged, this, [this](const QString& changed) {
        if (changed == m_key || (!m_parentKey.isEmpty() && changed == m_parentKey))
            refresh();
    });
    refresh();
}

void PrefsCheckbox::setParentKey(const QString& parentKey)
{
    m_parentKey = parentKey;
    m_layout->setContentsMargins(parentIndent, 0, 0, 0);
    refresh();
}

void PrefsCheckbox::setSubview(QWidget* subview)
{
    subview->setParent(this);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(explainIndent, 0, 0, 0);
    row->addWidget(subview, 1);
    m_layout->addLayout(row);
}

void PrefsCheckbox::setActive(bool active)
{
    m_isActive = active;
    m_checkbox->setEnabled(active);
    if (m_explain)
        m_explain->setActive(active);
}

// The box follows the stored value and not the clicked one, so a write the setter did not make
// leaves the box unchanged.
void PrefsCheckbox::refresh()
{
    m_checkbox->setChecked(m_prefs.items().get<bool>(m_key));
    if (!m_parentKey.isEmpty())
        setActive(m_prefs.items().get<bool>(m_parentKey));
}
