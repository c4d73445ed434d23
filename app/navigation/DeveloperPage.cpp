/*
 * Shows the cloud store's key-value entries as one selectable label each, above a form and two
 * buttons that go through DeveloperPageModel. One button writes a single entry and the other
 * removes every entry that is not reserved. Each button handler calls the model, sets or clears
 * the status label, then calls refresh(), which rebuilds the entry rows from scratch. The
 * constructor calls refresh() once, so the list is filled before the page is first shown.
 */
#include "app/navigation/DeveloperPage.h"

#include "framework/ui/FocusRing.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DeveloperPage::DeveloperPage(iCloudKVStore& store, QWidget* parent)
    : QWidget(parent), m_model(store), m_rows(new QVBoxLayout), m_key(new QLineEdit(this)),
      m_value(new QLineEdit(this)), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("developerPage"));
    setAccessibleName(tr("Key-value entries"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    m_rows->setSpacing(2);
    // m_rows is created without a parent in the initialiser list; adding it here gives it to the
    // page's layout, and the entry rows sit in it above the divider and the form.
    layout->addLayout(m_rows);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    auto* form = new QFormLayout;
    m_key->setObjectName(QStringLiteral("developerKey"));
    m_key->setPlaceholderText(tr("Key"));
    m_key->setAccessibleName(tr("Key"));
    m_value->setObjectName(QStringLiteral("developerValue"));
    m_value->setPlaceholderText(tr("Value"));
    m_value->setAccessibleName(tr("Value"));
    form->addRow(tr("key:"), m_key);
    form->addRow(tr("value:"), m_value);
    layout->addLayout(form);

    auto* add = new QPushButton(tr("add to cloud"), this);
    add->setObjectName(QStringLiteral("developerAdd"));
    add->setAccessibleName(add->text());
    auto* clear = new QPushButton(tr("remove all from cloud"), this);
    clear->setObjectName(QStringLiteral("developerRemoveAll"));
    clear->setAccessibleName(clear->text());
    for (QPushButton* button : {add, clear})
        FocusRing::attach(button, 3);
    layout->addWidget(add, 0, Qt::AlignLeft);
    layout->addWidget(clear, 0, Qt::AlignLeft);
    m_status->setObjectName(QStringLiteral("developerStatus"));
    m_status->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_status);
    layout->addStretch(1);

    connect(add, &QPushButton::clicked, this, &DeveloperPage::addToCloud);
    connect(clear, &QPushButton::clicked, this, &DeveloperPage::removeAllFromCloud);
    refresh();
}

void DeveloperPage::refresh()
{
    // Empties the row layout before filling it again: takeAt(0) returns null once no item remains,
    // and each row's label is deleted with its layout item so repeated refreshes do not pile up
    // widgets.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& [key, value] : m_model.entries()) {
        auto* row = new QLabel(key + QStringLiteral(": ") + value, this);
        // For example, the key "a" gives the label the object name "entry.a".
        row->setObjectName(QStringLiteral("entry.") + key);
        row->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_rows->addWidget(row);
    }
}

void DeveloperPage::addToCloud()
{
    // The fields are left as typed whatever the result, so a rejected key can be corrected in
    // place.
    switch (m_model.add(m_key->text(), m_value->text())) {
    case DeveloperPageModel::AddResult::added:
        m_status->clear();
        break;
    case DeveloperPageModel::AddResult::emptyKey:
        m_status->setText(tr("A key is needed."));
        break;
    case DeveloperPageModel::AddResult::reservedKey:
        m_status->setText(tr("The platforms' version entries cannot be changed here."));
        break;
    }
    // Runs on every result, re-reading the store so the list matches it after the attempt.
    refresh();
}

void DeveloperPage::removeAllFromCloud()
{
    // Reserved entries survive, so the list still shows them after the refresh below.
    m_model.removeAll();
    m_status->clear();
    refresh();
}
